// The engine's drawing hooks and the construction's sequence: waits, stops,
// sounds and what ends up on the back surface. The surface is never opened, so
// the render steps and flips do nothing and the canvas keeps what was written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/Presentation.h"

namespace {

struct Journal {
    std::vector<std::string> appels;
    int arretLeveApres = -1;  // clears DemandeArret at this wait (-1: never)
    int attentes = 0;
};

struct Sorties : ::testing::Test {
    TSurface surface;
    TPresentation p;
    TMoteur moteur;
    Journal journal;
    TRepere reperes[13];
    TRepere balle;

    void SetUp() override {
        surface.Largeur = 800;
        surface.Hauteur = 600;
        p.Surface = &surface;
        p.RepereBalle = &balle;
        for (int i = 0; i < 13; ++i) p.Reperes[i] = &reperes[i];
        InitialiseTaillesPolice(p, 96);
        p.Appels.Contexte = &journal;
        p.Appels.Attendre = [](void* c, TMoteur& m, int ms) {
            auto& j = *static_cast<Journal*>(c);
            j.appels.push_back("Attendre " + std::to_string(ms));
            if (++j.attentes == j.arretLeveApres) m.DemandeArret = false;
        };
        p.Appels.AttendreSansMessages = [](void* c, int ms) {
            static_cast<Journal*>(c)->appels.push_back("AttendreSansMessages " + std::to_string(ms));
        };
        p.Appels.Son = [](void* c, const char* nom) { static_cast<Journal*>(c)->appels.push_back(nom); };
        moteur.Match.Balle = {320, 240, 0, 0};
    }
    int Attentes(const std::string& quoi) const {
        int n = 0;
        for (const auto& a : journal.appels) n += a == quoi;
        return n;
    }
};

const TCommandeCanevas* Texte(const TCanevas& c, const std::string& chaine) {
    for (const auto& cmd : c.Commandes)
        if (cmd.Chaine == chaine) return &cmd;
    return nullptr;
}

TEST_F(Sorties, ImageRalentiAttendEtMarqueLeR) {
    EXPECT_TRUE(SortieImageRalenti(&p, moteur, 1));
    EXPECT_EQ(journal.appels, std::vector<std::string>{"Attendre 50"});
    const TCommandeCanevas* r = Texte(surface.FondEcran, "R");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->X1, 10);
    EXPECT_EQ(r->Police.Points, 24);  // odd frames large
    VideCanevas(surface.FondEcran);
    SortieImageRalenti(&p, moteur, 2);
    EXPECT_EQ(Texte(surface.FondEcran, "R")->Police.Points, 12);
    EXPECT_EQ(Texte(surface.FondEcran, "FPS: 0"), nullptr);  // no frame rate during the replay
    EXPECT_FALSE(p.FondFenetre.Commandes.empty());           // the summary on the window's background
}

TEST_F(Sorties, ImageRalentiArreteeGeleePuisFinie) {
    moteur.DemandeArret = true;
    journal.arretLeveApres = 4;  // the button comes up during the fourth wait
    EXPECT_FALSE(SortieImageRalenti(&p, moteur, 7));
    EXPECT_EQ(Attentes("Attendre 50"), 4);
}

TEST_F(Sorties, ImageRalentiArretTenuNAttendPasSansFin) {
    moteur.DemandeArret = true;  // Escape: only a button coming up would withdraw it
    EXPECT_FALSE(SortieImageRalenti(&p, moteur, 1));
    EXPECT_EQ(Attentes("Attendre 50"), 201);
    EXPECT_TRUE(moteur.DemandeArret);  // still set: the frame loop's end test ends the run
}

TEST_F(Sorties, CelebrationSauteLEquipeQuiMarqueEtGardeLaLegende) {
    moteur.Match.Equipes[2][3].X = 500;
    moteur.Match.Equipes[2][3].Y = 100;
    SortieBut(&p, moteur);
    TTableau<std::int32_t, 6> hauteurs{};
    hauteurs[3] = 7;
    SortiePasseCelebration(&p, moteur, 2, hauteurs);
    EXPECT_EQ(reperes[9].Position.X, 180);
    EXPECT_EQ(reperes[9].Position.Y, 7);
    EXPECT_EQ(reperes[9].Position.Z, -140);
    EXPECT_EQ(reperes[3].Position.Y, 0);  // the other team stays on the grass
    const TCommandeCanevas* but = Texte(surface.FondEcran, "BUT !!!");
    ASSERT_NE(but, nullptr);
    EXPECT_EQ(but->X1, 320);
    EXPECT_EQ(but->Y1, 215);
    EXPECT_EQ(but->Police.Points, 28);
    EXPECT_EQ(Texte(surface.FondEcran, "FPS: 0"), nullptr);
    EXPECT_EQ(journal.appels, std::vector<std::string>{"Attendre 50"});

    moteur.DemandeArret = true;  // a stop only shortens the celebration: no wait
    SortiePasseCelebration(&p, moteur, 2, hauteurs);
    EXPECT_EQ(Attentes("Attendre 50"), 1);
}

TEST_F(Sorties, RelanceVingtAttentesSaufArret) {
    SortieAttenteRelance(&p, moteur);
    EXPECT_EQ(Attentes("Attendre 100"), 20);
    journal.appels.clear();
    journal.attentes = 0;
    moteur.DemandeArret = true;
    SortieAttenteRelance(&p, moteur);
    EXPECT_EQ(Attentes("Attendre 100"), 0);
    EXPECT_NE(Texte(surface.FondEcran, "FPS: 0"), nullptr);  // the still frame is drawn with the frame rate
}

TEST_F(Sorties, ConstructionAttendDessineSiffle) {
    p.Images = "/nonexistent/";
    DXDrawInitialize(p, moteur);
    std::vector<std::string> attendus = {"Attendre 2500", "AttendreSansMessages 500", "Sifflet"};
    EXPECT_EQ(journal.appels, attendus);
    EXPECT_EQ(moteur.Match.Balle.X, 320);  // the line-up puts the ball back on the centre line

    journal.appels.clear();
    moteur.JouerSon = 0;
    DXDrawInitialize(p, moteur);
    attendus.pop_back();
    EXPECT_EQ(journal.appels, attendus);
}

TEST_F(Sorties, CompositionRemetLesEquipes) {
    moteur.Match.Equipes[1][2].X = 123;
    moteur.Match.Equipes[2][6].Y = 456;
    MontreComposition(p, moteur);
    EXPECT_EQ(moteur.Match.Equipes[1][2].X, 123);
    EXPECT_EQ(moteur.Match.Equipes[2][6].Y, 456);
    EXPECT_EQ(reperes[2].Position.Z, 20);   // team 1's element 2 in the front row
    EXPECT_EQ(reperes[12].Position.Z, -60);
    EXPECT_EQ(surface.Scene.Camera.Position.X, -130);
    // Everyone faces the ball far away on -x: the model's front, its local -x, which is
    // (-Direction.Z, 0, Direction.X) in the scene, points towards the camera.
    for (int i = 1; i <= 12; ++i) EXPECT_LT(-reperes[i].Direction.Z, -0.8f) << i;
    EXPECT_NE(Texte(surface.FondEcran, "F10 : Change rendu"), nullptr);
}

}  // namespace
