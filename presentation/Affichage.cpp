// The score line, the messages and the text and line routines over the picture.
#include <algorithm>
#include <string>
#include <vector>

#include "lib/Arrondi.h"
#include "lib/Erreur.h"
#include "lib/Str.h"
#include "presentation/Disposition.h"
#include "presentation/Presentation.h"

namespace {

constexpr TCouleur Blanc{255, 255, 255};
constexpr TCouleur Jaune{255, 255, 0};
constexpr TCouleur Bleu{0, 0, 255};

// Sizes in points for size numbers 1..28: at 96 pixels per inch, and on other screens.
constexpr int Tailles96[NombreTaillesPolice] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15,
                                                16, 17, 18, 20, 22, 24, 26, 28, 30, 32, 36, 40, 48, 72};
constexpr int TaillesAutres[NombreTaillesPolice] = {1,  2,  3,  4,  5,  6,  6,  7,  7,  8,  9,  10, 11, 12,
                                                    13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 30, 32, 36, 48};

void DemandeRepeinte(TPresentation& p, TRectangle zone) {
    zone.Gauche += p.OrigineX;
    zone.Droite += p.OrigineX;
    zone.Haut += p.OrigineY;
    zone.Bas += p.OrigineY;
    if (p.Appels.Repeindre != nullptr) p.Appels.Repeindre(p.Appels.Contexte, zone, p.DrapeauxRedessin);
}

// The score text: "10 - 2".
std::string TexteScore(const TMatch& m) { return std::to_string(m.Score[1]) + " - " + std::to_string(m.Score[2]); }

TSurface& SurfaceDe(TPresentation& p) { return *p.Surface; }

}  // namespace

void InitialiseTaillesPolice(TPresentation& p, int pixelsParPouce) {
    for (int n = 1; n <= NombreTaillesPolice; ++n)
        p.TaillesPolice[n] = pixelsParPouce == 96 ? Tailles96[n - 1] : TaillesAutres[n - 1];
}

std::string NomEquipe(const TMatch& m, int t) {
    if (m.Externes[t] != nullptr) return m.Externes[t]->Nom;
    return StrMotN(NomsStrategies, '|', m.Strategie[t] + 1);
}

namespace {

// Minutes and seconds of play, "" when the clock is hidden; a change is told to the shell.
std::string TexteHorloge(TPresentation& p, const TMoteur& moteur) {
    if (!p.HorlogeVisible) return "";
    std::string texte = std::to_string(moteur.MinutesEcoulees) + " : " +
                        std::to_string(((moteur.Maintenant - moteur.DebutMatch) / 1000) % 60);
    if (texte != p.HorlogeDessinee) {
        p.HorlogeDessinee = texte;
        if (p.Appels.Horloge != nullptr) p.Appels.Horloge(p.Appels.Contexte, texte);
    }
    return texte;
}

// The score line and the messages in a picture smaller than 640 x 480: the same texts, at the
// reduced scale, moved apart where they would meet (presentation/Disposition.h).
void AfficheScoreReduit(TPresentation& p, TMoteur& moteur, bool avecImagesParSeconde, double echelle) {
    TSurface& s = SurfaceDe(p);
    TCanevas& c = s.FondEcran;
    const int w = s.Largeur;
    const int h = s.Hauteur;
    TPolice police = c.Police;
    police.Style = StyleNormal;
    police.Points = PointsOverlay(12, echelle);
    const std::string horloge = TexteHorloge(p, moteur);
    const std::string score = TexteScore(moteur.Match);
    const std::string textes[5] = {avecImagesParSeconde && p.CompteurVisible ? "FPS: " + std::to_string(p.ImagesParSeconde) : "",
                                   score, NomEquipe(moteur.Match, 1), NomEquipe(moteur.Match, 2), horloge};
    const int voulus[5] = {0, w / 2 - ReduitOverlay(10 * static_cast<int>(score.size()), echelle),
                           Arrondi(w * 30 / 100.0), Arrondi(w * 60 / 100.0),
                           w - ReduitOverlay(static_cast<int>(horloge.size()) + 40, echelle)};
    const TCouleur couleurs[5] = {Blanc, Blanc, Bleu, Jaune, Jaune};
    std::vector<TBoiteTexte> boites(5);
    for (int i = 0; i < 5; ++i) {
        boites[i].Voulu = voulus[i];
        if (!textes[i].empty()) MesureTexte(police, textes[i], boites[i].Largeur, boites[i].Hauteur);
    }
    DisposeLigneScore(boites, w);
    for (int i = 0; i < 5; ++i) {
        if (textes[i].empty() || !boites[i].Visible) continue;
        police.Couleur = couleurs[i];
        EcritTexte(c, boites[i].X, boites[i].Y, textes[i], police);
    }
    if (p.CompteurMessage <= 0) return;
    --p.CompteurMessage;
    const int v = p.CompteurMessage / 2 + 127;
    police.Couleur = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 0};
    police.Style = StyleGras;
    std::vector<TBoiteTexte> messages(4);
    for (int i = 1; i <= 4; ++i) {
        messages[i - 1].Voulu = i * (w / 4);
        const std::string texte = StrMotN(p.Messages, '|', i);
        if (!texte.empty()) MesureTexte(police, texte, messages[i - 1].Largeur, messages[i - 1].Hauteur);
    }
    int hauteurLigne = 0;
    for (const TBoiteTexte& m : messages) hauteurLigne = std::max(hauteurLigne, m.Hauteur);
    DisposeMessages(messages, w, std::min(h - ReduitOverlay(40, echelle), h - hauteurLigne));
    for (int i = 1; i <= 4; ++i)
        if (messages[i - 1].Largeur > 0)
            EcritTexte(c, messages[i - 1].X, messages[i - 1].Y, StrMotN(p.Messages, '|', i), police);
}

}  // namespace

void AfficheScore(TPresentation& p, TMoteur& moteur, bool avecImagesParSeconde) {
    TSurface& s = SurfaceDe(p);
    TCanevas& c = s.FondEcran;
    const int w = s.Largeur;
    const int h = s.Hauteur;
    const double echelle = EchelleOverlay(w, h);
    if (echelle < 1.0) {
        AfficheScoreReduit(p, moteur, avecImagesParSeconde, echelle);
        return;
    }
    TPolice police = c.Police;
    police.Couleur = Blanc;
    police.Style = StyleNormal;
    police.Points = 12;
    if (avecImagesParSeconde && p.CompteurVisible) EcritTexte(c, 0, 0, "FPS: " + std::to_string(p.ImagesParSeconde), police);
    const std::string score = TexteScore(moteur.Match);
    EcritTexte(c, w / 2 - 10 * static_cast<int>(score.size()), 0, score, police);
    police.Couleur = Bleu;
    EcritTexte(c, Arrondi(w * 30 / 100.0), 0, NomEquipe(moteur.Match, 1), police);
    police.Couleur = Jaune;
    EcritTexte(c, Arrondi(w * 60 / 100.0), 0, NomEquipe(moteur.Match, 2), police);
    const std::string horloge = TexteHorloge(p, moteur);
    if (!horloge.empty()) EcritTexte(c, w - static_cast<int>(horloge.size()) - 40, 0, horloge, police);
    if (p.CompteurMessage > 0) {
        --p.CompteurMessage;
        const int v = p.CompteurMessage / 2 + 127;
        police.Couleur = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), 0};
        police.Style = StyleGras;
        for (int i = 1; i <= 4; ++i) EcritTexte(c, i * (w / 4), h - 40, StrMotN(p.Messages, '|', i), police);
    }
}

void ChangeMessage(TPresentation& p, int slot, const std::string& texte) {
    std::string nouveau;
    for (int i = 1; i <= 4; ++i) nouveau += (i == slot ? texte : StrMotN(p.Messages, '|', i)) + "|";
    p.Messages = nouveau;
    p.CompteurMessage = 200;
}

void StrDessinerChaine(TPresentation& p, int x, int y, int numeroTaille, const std::string& texte,
                       TCanevas& canevas, int style, TCouleur couleur, const std::string& nomPolice,
                       int alignement) {
    if (numeroTaille < 1 || numeroTaille > NombreTaillesPolice)
        ErreurFatale("StrDessinerChaine", "size number " + std::to_string(numeroTaille) + " out of range");
    TPolice police;
    police.Nom = nomPolice;
    police.Points = p.TaillesPolice[numeroTaille];
    police.Style = style;
    police.Couleur = couleur;
    canevas.Police = police;
    int w = 0, h = 0;
    MesureTexte(police, texte, w, h);
    int gauche = x;
    switch (alignement) {
        case 0: gauche = x; break;
        case 1: gauche = x - w; break;
        case 2: gauche = x - w / 2; break;
        default: ErreurFatale("StrDessinerChaine", "alignment " + std::to_string(alignement));
    }
    EcritTexte(canevas, gauche, y, texte, police);
    DemandeRepeinte(p, {gauche, y, gauche + w, y + h});
}

void StrDessinerChaine2(TPresentation&, int x, int y, const std::string& texte, TCanevas& canevas, int,
                        TCouleur couleur, const std::string&, int, int points) {
    TPolice police = canevas.Police;
    police.Couleur = couleur;
    police.Points = points;
    canevas.Police = police;
    EcritTexte(canevas, x, y, texte, police);
}

void StrDessinerLigne(TPresentation& p, int x1, int y1, int x2, int y2, int epaisseur, TCouleur couleur,
                      TCanevas& canevas) {
    const TCouleur couleurGardee = canevas.CouleurPlume;
    const int epaisseurGardee = canevas.EpaisseurPlume;
    canevas.CouleurPlume = couleur;
    canevas.EpaisseurPlume = epaisseur;
    TraceLigne(canevas, x1, y1, x2, y2);
    canevas.CouleurPlume = couleurGardee;
    canevas.EpaisseurPlume = epaisseurGardee;
    const int marge = epaisseur / 2 + 1;
    DemandeRepeinte(p, {std::min(x1, x2) - marge, std::min(y1, y2) - marge, std::max(x1, x2) + marge,
                        std::max(y1, y2) + marge});
}

void DessineButEtScore(TPresentation& p, const TMoteur& moteur) {
    const TMatch& m = moteur.Match;
    TCanevas& c = p.FondFenetre;
    // Each replay frame draws the same summary again: keep only the latest.
    VideCanevas(c);
    const TCouleur rouge{255, 0, 0};
    StrDessinerLigne(p, 1, 241 + m.Terrain.ButHaut, 1, 239 + m.Terrain.ButBas, 2, rouge, c);
    StrDessinerLigne(p, 639, 241 + m.Terrain.ButHaut, 639, 239 + m.Terrain.ButBas, 2, rouge, c);
    StrDessinerChaine(p, 320, 10, 10, TexteScore(m), c, StyleGras, Blanc, "ARIAL", 2);
    StrDessinerChaine(p, 250, 10, 12, NomEquipe(m, 1), c, StyleGras, TCouleur{0, 255, 255}, "ARIAL", 2);
    StrDessinerChaine(p, 390, 10, 12, NomEquipe(m, 2), c, StyleGras, Jaune, "ARIAL", 2);
}
