// Stand-in picture until the renderer lands: the window cleared to the pitch's green.
#include "app/Image.h"

#include <SDL.h>

#include "app/Intro.h"

struct TImage {
    SDL_Renderer* Rendu = nullptr;
    std::string Messages = "|||";
    int CompteurMessage = 0;
    int Qualite = 137;
};

namespace {
TImage ImageUnique;
}

bool InitialiseImage(TIntro& intro, std::string& erreur) {
    intro.Image = &ImageUnique;
    intro.Image->Rendu = SDL_CreateRenderer(intro.Fenetre, -1, 0);
    if (intro.Image->Rendu == nullptr) {
        erreur = SDL_GetError();
        return false;
    }
    return true;
}

void FinaliseImage(TIntro& intro) {
    if (intro.Image != nullptr && intro.Image->Rendu != nullptr) SDL_DestroyRenderer(intro.Image->Rendu);
    if (intro.Image != nullptr) intro.Image->Rendu = nullptr;
}

namespace {
void Montre(TIntro& intro) {
    if (intro.Image == nullptr || intro.Image->Rendu == nullptr) return;
    SDL_SetRenderDrawColor(intro.Image->Rendu, 20, 110, 30, 255);
    SDL_RenderClear(intro.Image->Rendu);
    SDL_RenderPresent(intro.Image->Rendu);
}
}  // namespace

void PlaceModeles(TIntro&) {}
void EcritBut(TIntro&) {}
void DessinePasseCelebration(TIntro& intro, int, const TTableau<std::int32_t, 6>&) { Montre(intro); }
void DessineImageRalenti(TIntro& intro, int) { Montre(intro); }
void RedessinerEcran(TIntro& intro) { Montre(intro); }
void MontreImage(TIntro& intro) { Montre(intro); }
bool CaptureImage(TIntro&, const std::string&, std::string& erreur) {
    erreur = "pas encore";
    return false;
}
void RemetPositionCamera(TIntro&) {}
std::string ChangeRendu(TIntro&) { return ""; }
void DefinitAttenteVBL(TIntro&, bool) {}

void ChangeMessage(TIntro&, int slot, const std::string& texte) {
    std::string nouveau, ancien = ImageUnique.Messages;
    for (int i = 1; i <= 4; ++i) {
        std::size_t barre = ancien.find('|');
        std::string courant = ancien.substr(0, barre);
        ancien = barre == std::string::npos ? std::string() : ancien.substr(barre + 1);
        nouveau += (i == slot ? texte : courant) + "|";
    }
    ImageUnique.Messages = nouveau;
    ImageUnique.CompteurMessage = 200;
}
std::string TexteMessages(const TIntro&) { return ImageUnique.Messages; }
int QualiteRendu(const TIntro&) { return ImageUnique.Qualite; }
