// The drawing surface under the virtual display: drivers and modes, vertical
// sync, its events, drawing into a window made elsewhere, the text cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "presentation/Presentation.h"

namespace {

// The root window's id and size from xwininfo (x11-utils; 0 when it cannot be asked, xwininfo's
// reason on the test's output).
unsigned long FenetreRacine(int& largeur, int& hauteur) {
    FILE* f = popen("xwininfo -root", "r");
    if (f == nullptr) return 0;
    unsigned long id = 0;
    char ligne[256];
    while (std::fgets(ligne, sizeof ligne, f) != nullptr) {
        std::string l = ligne;
        if (auto i = l.find("Window id: "); i != std::string::npos) id = std::strtoul(l.c_str() + i + 11, nullptr, 0);
        if (auto i = l.find("Width: "); i != std::string::npos) largeur = std::atoi(l.c_str() + i + 7);
        if (auto i = l.find("Height: "); i != std::string::npos) hauteur = std::atoi(l.c_str() + i + 8);
    }
    pclose(f);
    return id;
}

TEST(Surface, PilotesEtModes) {
    bool x11 = false;
    for (const auto& p : ListePilotes()) {
        EXPECT_FALSE(p.Description.empty());
        EXPECT_TRUE(PiloteVisible(p.Nom)) << p.Nom;
        x11 = x11 || p.Nom == "x11";
    }
    EXPECT_TRUE(x11);
    // Drivers that show no picture are never offered.
    for (const char* nom : {"offscreen", "dummy", "evdev"}) EXPECT_FALSE(PiloteVisible(nom)) << nom;
    const auto modes = ListeModes();
    ASSERT_FALSE(modes.empty());
    EXPECT_GT(modes[0].Largeur, 0);
    EXPECT_GT(modes[0].Bits, 0);
}

TEST(Surface, EvenementsSynchroEtCacheDesTextes) {
    struct Compte {
        int init = 0, fin = 0;
    } compte;
    TSurface s;
    s.Options.Largeur = 320;
    s.Options.Hauteur = 240;
    s.Options.AttenteVBL = true;
    s.Contexte = &compte;
    s.SurInitialisation = [](void* c, TSurface& surface) {
        ++static_cast<Compte*>(c)->init;
        EXPECT_TRUE(surface.Initialisee);
    };
    s.SurFinalisation = [](void* c, TSurface&) { ++static_cast<Compte*>(c)->fin; };
    std::string erreur;
    ASSERT_TRUE(InitialiseSurface(s, &erreur)) << erreur;
    EXPECT_EQ(compte.init, 1);
    // A driver without vertical sync says so: off, not an error.
    const bool sync = DefinitSyncVerticale(s, true);
    EXPECT_EQ(s.SyncVerticale, sync);

    TPresentation p;
    p.Surface = &s;
    TMoteur moteur;
    moteur.Match.Strategie[1] = 0;
    moteur.Match.Strategie[2] = 3;
    for (int i = 0; i < 3; ++i) {
        EtapeRendu(s);
        AfficheScore(p, moteur, true);
        Flip(s);
    }
    const auto apres3 = StatistiquesRendu(s).TextesRasterises;
    EXPECT_GT(apres3, 0u);
    for (int i = 0; i < 50; ++i) {
        EtapeRendu(s);
        AfficheScore(p, moteur, true);
        Flip(s);
    }
    EXPECT_EQ(StatistiquesRendu(s).TextesRasterises, apres3);  // unchanged strings are not rasterised again
    moteur.Match.Score[1] = 1;
    EtapeRendu(s);
    AfficheScore(p, moteur, true);
    Flip(s);
    EXPECT_EQ(StatistiquesRendu(s).TextesRasterises, apres3 + 1);  // only the new score

    FinaliseSurface(s);
    FinaliseSurface(s);
    EXPECT_EQ(compte.fin, 1);
}

TEST(Surface, DessineDansUneFenetreEtrangere) {
    int largeur = 0, hauteur = 0;
    const unsigned long racine = FenetreRacine(largeur, hauteur);
    ASSERT_NE(racine, 0u) << "xwininfo -root (x11-utils) gives the root window";
    TSurface s;
    s.Options.FenetreEtrangere = racine;
    std::string erreur;
    ASSERT_TRUE(InitialiseSurface(s, &erreur)) << erreur;
    EXPECT_EQ(s.Largeur, largeur);
    EXPECT_EQ(s.Hauteur, hauteur);
    RemplirFond(s, TCouleur{200, 30, 40});
    EtapeRendu(s);
    TImageRVBA image;
    Flip(s, &image);
    ASSERT_EQ(image.Largeur, largeur);
    const std::size_t milieu = (static_cast<std::size_t>(hauteur / 2) * largeur + largeur / 2) * 4;
    EXPECT_EQ(image.Pixels[milieu], 200);
    EXPECT_EQ(image.Pixels[milieu + 1], 30);
    FinaliseSurface(s);
    // The foreign window is not ours: it is still there.
    int l2 = 0, h2 = 0;
    EXPECT_EQ(FenetreRacine(l2, h2), racine);
}

}  // namespace

namespace {

TEST(Surface, PleinEcranModeDeLEcranOuRefus) {
    const auto modes = ListeModes();
    ASSERT_FALSE(modes.empty());
    TSurface s;
    s.Options.PleinEcran = true;
    s.Options.Largeur = modes[0].Largeur;
    s.Options.Hauteur = modes[0].Hauteur;
    std::string erreur;
    ASSERT_TRUE(InitialiseSurface(s, &erreur)) << erreur;
    EXPECT_EQ(s.Largeur, modes[0].Largeur);
    FinaliseSurface(s);

    TSurface impossible;
    impossible.Options.PleinEcran = true;
    impossible.Options.Largeur = modes[0].Largeur * 4;
    impossible.Options.Hauteur = modes[0].Hauteur * 4;
    EXPECT_FALSE(InitialiseSurface(impossible, &erreur));
    EXPECT_NE(erreur.find("display mode"), std::string::npos) << erreur;
    EXPECT_FALSE(impossible.Initialisee);
    EXPECT_EQ(impossible.Fenetre, nullptr);
}

}  // namespace
