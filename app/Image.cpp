// The match's picture on the main window: the drawing surface made on the
// window, the frame loop's own texts (the goal caption, the replay's "R"), the
// overlay's message slots, and the screenshots.
#include "app/Image.h"

#include <SDL.h>

#include "app/Intro.h"
#include "presentation/platform/Surface.h"

struct TImage {
    TSurface Surface;  // DXDraw
    std::string Messages = "|||";
    int CompteurMessage = 0;
    int Qualite = 137;
    TImageRVBA DerniereImage;
    bool CaptureDemandee = false;
};

namespace {

TImage& ImageDe(TIntro& intro) {
    if (intro.Image == nullptr) intro.Image = new TImage;
    return *intro.Image;
}

// Surface set-up: our renderer always filters textures linearly between mipmap
// levels and blends transparency, so there is nothing more to ask of it.
void DXDrawInitializeSurface(void*, TSurface&) {}

// The display mode asked for must exist (the closest mode at least as large).
bool ModeDisponible(const TIntro& intro, std::string& erreur) {
    SDL_DisplayMode voulu{SDL_PIXELFORMAT_UNKNOWN, intro.LargeurAffichage, intro.HauteurAffichage, 0, nullptr};
    SDL_DisplayMode proche{};
    if (SDL_GetClosestDisplayMode(0, &voulu, &proche) != nullptr) return true;
    erreur = "Display mode cannot be changed (" + std::to_string(intro.LargeurAffichage) + "x" +
             std::to_string(intro.HauteurAffichage) + " " + std::to_string(intro.BitsAffichage) + "bit)";
    return false;
}

void Texte(TSurface& s, int x, int y, const std::string& texte, int points) {
    TPolice police = s.FondEcran.Police;
    police.Points = points;
    police.Couleur = TCouleur{255, 255, 255};
    EcritTexte(s.FondEcran, x, y, texte, police);
}

// Shows the back surface, keeping its pixels when a screenshot is due.
void Montre(TIntro& intro) {
    TImage& im = ImageDe(intro);
    Flip(im.Surface, im.CaptureDemandee ? &im.DerniereImage : nullptr);
    im.CaptureDemandee = false;
}

void Rendu(TIntro& intro) {
    TImage& im = ImageDe(intro);
    EtapeRendu(im.Surface);
}

}  // namespace

bool InitialiseImage(TIntro& intro, std::string& erreur) {
    TImage& im = ImageDe(intro);
    if (!ModeDisponible(intro, erreur)) return false;
    TOptionsSurface& o = im.Surface.Options;
    o.Largeur = intro.LargeurAffichage;
    o.Hauteur = intro.HauteurAffichage;
    o.Bits = intro.BitsAffichage;
    o.PleinEcran = true;
    o.AttenteVBL = intro.AttenteVBL;
    o.Pilote = intro.Pilote;
    o.FenetreExistante = intro.Fenetre;
    im.Surface.Contexte = &intro;
    im.Surface.SurInitialisation = DXDrawInitializeSurface;
    if (!InitialiseSurface(im.Surface, &erreur)) return false;
    RemplirFond(im.Surface, TCouleur{0, 0, 0});
    RedessinerEcran(intro);
    return true;
}

void FinaliseImage(TIntro& intro) {
    if (intro.Image == nullptr) return;
    FinaliseSurface(intro.Image->Surface);
}

void LibereImage(TIntro& intro) {
    FinaliseImage(intro);
    delete intro.Image;
    intro.Image = nullptr;
}

void PlaceModeles(TIntro&) {}

void EcritBut(TIntro& intro) { Texte(ImageDe(intro).Surface, 320, 215, "BUT !!!", 28); }

void DessinePasseCelebration(TIntro& intro, int, const TTableau<std::int32_t, 6>&) {
    Rendu(intro);
    Montre(intro);
}

void DessineImageRalenti(TIntro& intro, int j) {
    TImage& im = ImageDe(intro);
    RemplirFond(im.Surface, TCouleur{0, 0, 0});
    PlaceModeles(intro);
    Rendu(intro);
    Texte(im.Surface, 10, 10, "R", j % 2 == 1 ? 24 : 12);
    Montre(intro);
}

void RedessinerEcran(TIntro& intro) {
    PlaceModeles(intro);
    Rendu(intro);
    Montre(intro);
}

void MontreImage(TIntro& intro) {
    TImage& im = ImageDe(intro);
    const TExtras& x = intro.Extras;
    im.CaptureDemandee = !x.DossierCaptures.empty() && x.Tous > 0 && (intro.ImagesJouees + 1) % x.Tous == 0;
    Rendu(intro);
    Montre(intro);
}

bool CaptureImage(TIntro& intro, const std::string& fichier, std::string& erreur) {
    TImage& im = ImageDe(intro);
    if (im.DerniereImage.Pixels.empty()) {
        erreur = "aucune image";
        return false;
    }
    return EcritPng(fichier, im.DerniereImage, &erreur);
}

void RemetPositionCamera(TIntro&) {}

std::string ChangeRendu(TIntro&) { return ""; }

void DefinitAttenteVBL(TIntro& intro, bool active) {
    if (intro.Image != nullptr && intro.Image->Surface.Initialisee) DefinitSyncVerticale(intro.Image->Surface, active);
}

void ChangeMessage(TIntro& intro, int slot, const std::string& texte) {
    TImage& im = ImageDe(intro);
    std::string nouveau, ancien = im.Messages;
    for (int i = 1; i <= 4; ++i) {
        std::size_t barre = ancien.find('|');
        std::string courant = ancien.substr(0, barre);
        ancien = barre == std::string::npos ? std::string() : ancien.substr(barre + 1);
        nouveau += (i == slot ? texte : courant) + "|";
    }
    im.Messages = nouveau;
    im.CompteurMessage = 200;
}

std::string TexteMessages(const TIntro& intro) { return intro.Image != nullptr ? intro.Image->Messages : "|||"; }

int QualiteRendu(const TIntro& intro) { return intro.Image != nullptr ? intro.Image->Qualite : 137; }
