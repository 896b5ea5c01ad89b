// The match's picture on the main window: the drawing surface made on the
// window, the presentation (scene, cameras, overlay) wired to the shell's
// waits, sounds and messages, and the screenshots.
#include "app/Image.h"

#include <cstdio>

#include "app/Intro.h"
#include "app/Plateforme.h"
#include "app/Revoir.h"
#include "presentation/Presentation.h"
#include "presentation/platform/Surface.h"

struct TImage {
    TSurface Surface;  // DXDraw
    TPresentation Presentation;
    TImageRVBA DerniereImage;
};

namespace {

TImage& ImageDe(TIntro& intro) {
    if (intro.Image == nullptr) intro.Image = new TImage;
    return *intro.Image;
}

TIntro& IntroDe(void* contexte) { return *static_cast<TIntro*>(contexte); }

void AppelMessage(void* c, const std::string& texte) {
    TIntro& intro = IntroDe(c);
    MontreMessage(intro, texte);
    // A signal ended the box: the scene is not worth finishing.
    if (intro.Terminer) ImageDe(intro).Presentation.Abandon = true;
}
void AppelCause(void*, const std::string& texte, const std::string& cause) {
    std::fprintf(stderr, "Gazonne : %s : %s\n", texte.c_str(), cause.c_str());
}
void AppelAttendre(void* c, TMoteur&, int ms) {
    TIntro& intro = IntroDe(c);
    Attendre(intro, static_cast<std::uint32_t>(ms));
    // Closed meanwhile (a key, a signal): the scene's set-up draws nothing more.
    if (intro.Terminer) ImageDe(intro).Presentation.Abandon = true;
}
void AppelAttendreSansMessages(void*, int ms) { AttendreSansMessages(static_cast<std::uint32_t>(ms)); }
void AppelSon(void* c, const char* nom) { JoueSonNomme(IntroDe(c), nom); }
void AppelEtape(void*, const char* etape) { Trace(etape); }
void AppelHorloge(void*, const std::string& texte) { Trace("horloge " + texte); }

// Surface set-up: our renderer always filters textures linearly between mipmap
// levels and blends transparency, so there is nothing more to ask of it.
void DXDrawInitializeSurface(TIntro&) {}

// The surface is up: set-up, then the scene, the line-up picture and the whistle.
void SurfacePrete(void* c, TSurface&) {
    TIntro& intro = IntroDe(c);
    DXDrawInitializeSurface(intro);
    if (intro.Revoir != nullptr)
        ConstruitScene(ImageDe(intro).Presentation);  // the replay viewer: no line-up, no whistle
    else
        DXDrawInitialize(ImageDe(intro).Presentation, intro.Moteur);
}

// Secondary window k is monitor k + 2: its own fixed camera on the same match.
void CameraSecondaire(void* c, std::size_t k, TRepere& camera) {
    PlaceCameraEcran(camera, IntroDe(c).Moteur.Match, static_cast<int>(k) + 2);
}

}  // namespace

void PrepareImage(TIntro& intro) {
    TImage& im = ImageDe(intro);
    TPresentation& p = im.Presentation;
    p.Images = intro.Chemin.Images;
    p.Appels.Contexte = &intro;
    p.Appels.Message = AppelMessage;
    p.Appels.Cause = AppelCause;
    p.Appels.Attendre = AppelAttendre;
    p.Appels.AttendreSansMessages = AppelAttendreSansMessages;
    p.Appels.Son = AppelSon;
    p.Appels.Etape = AppelEtape;
    p.Appels.Horloge = AppelHorloge;
    InitialiseTaillesPolice(p, PixelsParPouce());
    p.CompteurVisible = !intro.Hote.Actif || intro.Hote.ImagesParSeconde;
    // Under a host every key ends the saver (the host's doing): no help for keys that do nothing.
    p.AideTouches = !intro.Hote.Actif;
}

bool InitialiseImage(TIntro& intro, std::string& erreur) {
    TImage& im = ImageDe(intro);
    TOptionsSurface& o = im.Surface.Options;
    o.Largeur = intro.LargeurAffichage;
    o.Hauteur = intro.HauteurAffichage;
    o.Bits = intro.BitsAffichage;
    o.PleinEcran = true;
    o.AttenteVBL = intro.AttenteVBL;
    o.Pilote = intro.Pilote;
    o.FenetreExistante = intro.Fenetre;
    // The display mode is the picture's resolution, scaled to each monitor; the real
    // display keeps its own mode. A host's window is drawn at its own size.
    if (!intro.Hote.Actif) {
        o.LargeurImage = intro.LargeurAffichage;
        o.HauteurImage = intro.HauteurAffichage;
        o.FenetresSecondaires = intro.FenetresSecondaires;
        im.Surface.SurCameraSecondaire = CameraSecondaire;
    }
    im.Presentation.Surface = &im.Surface;
    im.Surface.Contexte = &intro;
    im.Surface.SurInitialisation = SurfacePrete;
    if (!InitialiseSurface(im.Surface, &erreur)) return false;
    if (!im.Surface.Avertissement.empty()) std::fprintf(stderr, "Gazonne : %s\n", im.Surface.Avertissement.c_str());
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

TSortieMoteur SortieImage(TIntro& intro) { return SortiePresentation(ImageDe(intro).Presentation); }

void MontreImage(TIntro& intro, bool capture) {
    TImage& im = ImageDe(intro);
    TPresentation& p = im.Presentation;
    p.ImagesParSeconde = intro.DXTimer1.ImagesParSeconde;
    if (!capture) {
        SortieMontreImage(&p, intro.Moteur);
        return;
    }
    p.LegendeBut = false;
    EtapeRendu(im.Surface);
    AfficheScore(p, intro.Moteur, true);
    Flip(im.Surface, &im.DerniereImage);
}

void MontreImageRalenti(TIntro& intro, int j, bool capture) {
    TImage& im = ImageDe(intro);
    DessineImageRalenti(im.Presentation, intro.Moteur, j, capture ? &im.DerniereImage : nullptr);
}

bool CaptureImage(TIntro& intro, const std::string& fichier, std::string& erreur) {
    TImage& im = ImageDe(intro);
    if (im.DerniereImage.Pixels.empty()) {
        erreur = "aucune image";
        return false;
    }
    return EcritPng(fichier, im.DerniereImage, &erreur);
}

void RemetPositionCamera(TIntro& intro) { ImageDe(intro).Presentation.PositionCamera = TVecteur{0, 50, -200}; }

void CacheHorloge(TIntro& intro) { ImageDe(intro).Presentation.HorlogeVisible = false; }

void ChangeRendu(TIntro& intro) { ChangeRendu(ImageDe(intro).Presentation); }

void DefinitAttenteVBL(TIntro& intro, bool active) {
    if (intro.Image != nullptr && intro.Image->Surface.Initialisee) DefinitSyncVerticale(intro.Image->Surface, active);
}

bool SyncVerticaleAcceptee(const TIntro& intro) {
    return intro.Image != nullptr && intro.Image->Surface.Initialisee && intro.Image->Surface.SyncVerticale;
}

int RafraichissementAffichage(const TIntro& intro) {
    return intro.Image != nullptr ? intro.Image->Surface.Rafraichissement : 0;
}

void ChangeMessage(TIntro& intro, int slot, const std::string& texte) {
    ChangeMessage(ImageDe(intro).Presentation, slot, texte);
}

std::string TexteMessages(const TIntro& intro) {
    return intro.Image != nullptr ? intro.Image->Presentation.Messages : "|||";
}

int QualiteRendu(const TIntro& intro) {
    return intro.Image != nullptr ? intro.Image->Presentation.QualiteRendu : QualiteGouraud;
}
