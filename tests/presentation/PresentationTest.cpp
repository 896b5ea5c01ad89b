// Placement, cameras, render qualities and the overlay's layout: values only, no display.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "lib/Erreur.h"
#include "presentation/Disposition.h"
#include "presentation/Presentation.h"
#include "strategies/Strategies.h"

namespace {

// A presentation over a surface that is never opened: frames and canvas only.
struct Banc : ::testing::Test {
    TSurface surface;
    TPresentation p;
    TMoteur moteur;
    TRepere reperes[13];
    TRepere balle;

    void SetUp() override {
        surface.Largeur = 800;
        surface.Hauteur = 600;
        p.Surface = &surface;
        p.RepereBalle = &balle;
        for (int i = 0; i < 13; ++i) p.Reperes[i] = &reperes[i];
        InitialiseTaillesPolice(p, 96);
        moteur.Match.Balle = {320, 240, 0, 0};
        moteur.Match.Strategie[1] = 0;
        moteur.Match.Strategie[2] = 3;
    }
    const TRepere& Camera() const { return surface.Scene.Camera; }
};

void PresDe(TVecteur v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
}

struct CasSuiveuse {
    double bx, by;
    float x, z;
};

TEST_F(Banc, CameraSuiveuseResteDuCoteOppose) {
    const CasSuiveuse cas[] = {
        {320, 240, 30, 120},    // centre spot: x not above 0 goes +30; |z| below 120
        {640, 480, 280, -240},  // 290 clamped to 280, z mirrored
        {320, 300, 30, 120},    // z = -60 pushed out to 120, the ball's side
        {0, 0, -280, 240},      // -320 + 30 = -290 clamped
        {500, 60, 150, 180},
    };
    moteur.Camera.ModeCamera = 6;
    for (const auto& c : cas) {
        moteur.Match.Balle.X = c.bx;
        moteur.Match.Balle.Y = c.by;
        PlaceCamera(p, moteur);
        SCOPED_TRACE(c.bx);
        PresDe(p.PositionCamera, c.x, 50, c.z);
        PresDe(Camera().Position, c.x, 50, c.z);
        TVecteur d = Normalise({static_cast<float>(c.bx - 320 - c.x), -50, static_cast<float>(c.by - 240 - c.z)});
        PresDe(Camera().Direction, d.X, d.Y, d.Z);
    }
}

TEST_F(Banc, CamerasFixesVisentLeBallon) {
    const TVecteur bases[] = {{0, 350, -300}, {0, 50, -200}, {0, 0, 0}, {-280, 50, -150}, {280, 50, -150}};
    moteur.Match.Balle.X = 400;
    moteur.Match.Balle.Y = 100;
    for (int mode : {1, 2, 4, 5}) {
        moteur.Camera.ModeCamera = mode;
        PlaceCamera(p, moteur);
        TVecteur c = bases[mode - 1];
        SCOPED_TRACE(mode);
        PresDe(Camera().Position, c.X, c.Y, c.Z);
        TVecteur d = Normalise({80 - c.X, -c.Y, -140 - c.Z});
        PresDe(Camera().Direction, d.X, d.Y, d.Z);
        EXPECT_GT(Camera().Haut.Y, 0.0f);  // upright
    }
}

TEST_F(Banc, CameraJoueurDerriereLeJoueurAHauteur20) {
    moteur.Camera.ModeCamera = 3;
    moteur.Camera.JoueurCamera = 1;
    moteur.Camera.EquipeCamera = 1;
    moteur.Match.Equipes[1][1].X = 20;
    moteur.Match.Equipes[1][1].Y = 240;
    PlaceCamera(p, moteur);
    PresDe(p.PositionCamera, -300, 20, 0);
    // d = (300, -18, 0) normalised: its x part is a little under 1, so a little less than 40 behind.
    const float dx = 300 / std::sqrt(300.0f * 300 + 18 * 18);
    PresDe(Camera().Position, -300 - 40 * dx, 20, 0);
    PresDe(Camera().Direction, 1, 0, 0);
    EXPECT_LT(40 * dx, 40.0f);
}

TEST_F(Banc, CameraJoueurZeroRevientAuDepartEtSuitLeBallon) {
    // Following player 1, then the '0' key: base point back to (0, 50, -200), no player.
    moteur.Camera.ModeCamera = 3;
    moteur.Camera.JoueurCamera = 1;
    moteur.Camera.EquipeCamera = 1;
    moteur.Match.Equipes[1][1].X = 20;
    moteur.Match.Equipes[1][1].Y = 240;
    PlaceCamera(p, moteur);
    p.PositionCamera = TVecteur{0, 50, -200};
    moteur.Camera.JoueurCamera = 0;
    for (const auto& [bx, by] : {std::pair{400.0, 100.0}, std::pair{100.0, 400.0}}) {
        moteur.Match.Balle.X = bx;
        moteur.Match.Balle.Y = by;
        PlaceCamera(p, moteur);
        SCOPED_TRACE(bx);
        PresDe(Camera().Position, 0, 50, -200);
        const TVecteur d = Normalise({static_cast<float>(bx - 320), -50, static_cast<float>(by - 240 + 200)});
        PresDe(Camera().Direction, d.X, d.Y, d.Z);
        PresDe(p.PositionCamera, 0, 50, -200);
    }
}

TEST_F(Banc, OrienteTeteTourneLeJoueurVersLeBallon) {
    // Ball straight ahead along +x: direction (0, 0, -1), the model's -x towards the ball.
    moteur.Match.Equipes[1][1].X = 100;
    moteur.Match.Equipes[1][1].Y = 240;
    moteur.Match.Balle = {300, 240, 0, 0};
    OrienteTete(p, moteur.Match);
    PresDe(reperes[1].Direction, 0, 0, -1, 1e-6f);
    // Ball towards +y: v = (0, 0, 1), direction (1, 0, 0).
    moteur.Match.Equipes[2][3].X = 300;
    moteur.Match.Equipes[2][3].Y = 100;
    OrienteTete(p, moteur.Match);
    PresDe(reperes[9].Direction, 1, 0, 0, 1e-6f);
    PresDe(reperes[9].Haut, 0, 1, 0, 1e-6f);
}

TEST_F(Banc, OrienteTeteBallonSurLeJoueurGardeSaFace) {
    moteur.Match.Equipes[1][2].X = 100;
    moteur.Match.Equipes[1][2].Y = 100;
    moteur.Match.Balle = {300, 100, 0, 0};
    OrienteTete(p, moteur.Match);
    const TVecteur avant = reperes[2].Direction;
    moteur.Match.Balle = {100, 100, 0, 0};
    OrienteTete(p, moteur.Match);
    PresDe(reperes[2].Direction, avant.X, avant.Y, avant.Z, 0);
}

TEST_F(Banc, PlaceBalleEtJoueurPositionsEtRotation) {
    moteur.Match.Equipes[2][1].X = 620;
    moteur.Match.Equipes[2][1].Y = 240;
    PlaceBalleEtJoueur(p, moteur.Match);
    PresDe(balle.Position, 0, 5, 0, 0);
    PresDe(reperes[7].Position, 300, 0, 0, 0);
    const TVecteur repos = balle.Direction;
    PlaceBalleEtJoueur(p, moteur.Match);
    PresDe(balle.Direction, repos.X, repos.Y, repos.Z, 0);

    struct Cas {
        double vx, vy;
        int depart, attendu;
    };
    const Cas cas[] = {
        {6, 4, 0, 2},      // 10 div 4
        {-6, -4, 0, -2},   // negative, not brought back
        {-6, -4, -50, -52},
        {12, 0, 359, 0},   // 359 + 3 is above 360: back to 0
        {4, 0, 360, 0},    // 360 + 1 is above 360
        {2, 0, 359, 359},  // nearest(2) div 4 = 0
        {2.5, 8, 358, 360},  // nearest(10.5) = 10 (halves to even), div 4 = 2; 360 is not above 360
        {1.5, 0.5, 358, 358},    // 2 div 4 = 0
    };
    for (const auto& c : cas) {
        p.AngleRotation = c.depart;
        moteur.Match.Balle.VX = c.vx;
        moteur.Match.Balle.VY = c.vy;
        PlaceBalleEtJoueur(p, moteur.Match);
        EXPECT_EQ(p.AngleRotation, c.attendu) << c.vx << " " << c.vy << " from " << c.depart;
    }
}

TEST_F(Banc, ChangeRenduParcourtLeCycle) {
    TMaillage terrain, joueur, ligne;
    p.MeshTerrain = &terrain;
    p.MeshJoueurs2[6] = &joueur;
    p.MeshLignes[1] = &ligne;
    const char* messages[] = {"Rendu phong", "Rendu File de fer", "Rendu plat", "Rendu plat éclairer",
                              "Rendu gouraud"};
    const int qualites[] = {138, 64, 128, 136, 137};
    for (int i = 0; i < 5; ++i) {
        ChangeRendu(p);
        EXPECT_EQ(p.QualiteRendu, qualites[i]);
        EXPECT_EQ(p.Messages, "||" + std::string(messages[i]) + "||");
        EXPECT_EQ(terrain.Qualite, qualites[i]);
        EXPECT_EQ(joueur.Qualite, qualites[i]);
    }
    EXPECT_EQ(ligne.Qualite, QualiteGouraud);  // lines keep their quality
    p.QualiteRendu = 5;
    p.Messages = "|||";
    ChangeRendu(p);
    EXPECT_EQ(p.QualiteRendu, 5);
    EXPECT_EQ(p.Messages, "|||");
    EXPECT_EQ(terrain.Qualite, 5);  // applied even when nothing changed
}

const TCommandeCanevas* Texte(const TCanevas& c, const std::string& chaine) {
    for (const auto& cmd : c.Commandes)
        if (cmd.Chaine == chaine) return &cmd;
    return nullptr;
}

TEST_F(Banc, AfficheScorePlaceLesTextes) {
    moteur.Match.Score[1] = 10;
    moteur.Match.Score[2] = 2;
    moteur.DebutMatch = 1000;
    moteur.Maintenant = 1000 + 3 * 60000 + 7000;
    moteur.MinutesEcoulees = 3;
    p.ImagesParSeconde = 57;
    AfficheScore(p, moteur, true);
    const TCanevas& c = surface.FondEcran;
    ASSERT_NE(Texte(c, "FPS: 57"), nullptr);
    ASSERT_NE(Texte(c, "10 - 2"), nullptr);
    EXPECT_EQ(Texte(c, "10 - 2")->X1, 340);
    EXPECT_EQ(Texte(c, "Orvin")->X1, 240);
    EXPECT_EQ(Texte(c, "Orvin")->Couleur.B, 255);
    EXPECT_EQ(Texte(c, "Dalbec")->X1, 480);
    ASSERT_NE(Texte(c, "3 : 7"), nullptr);
    EXPECT_EQ(Texte(c, "3 : 7")->X1, 800 - 5 - 40);
    EXPECT_EQ(c.Commandes.size(), 5u);  // no message while the countdown is 0

    VideCanevas(surface.FondEcran);
    moteur.MinutesEcoulees = 90;
    moteur.Maintenant = 1000 + 90 * 60000;
    AfficheScore(p, moteur, false);
    EXPECT_EQ(Texte(c, "FPS: 57"), nullptr);
    EXPECT_NE(Texte(c, "90 : 0"), nullptr);
}

TEST_F(Banc, UnMatchQuiCommenceMontreZeroZero) {
    // What the clock shows between the match start and its first frame (the kick-off's picture):
    // a fresh engine whose first tick is 5 s into the run, and a host's next match after one
    // that lasted its 90 minutes.
    struct TCas {
        std::uint32_t FinPrecedent;  // tick count of the last frame before, 0: none
        std::uint16_t MinutesPrecedent;
        std::uint32_t Debut;
    };
    for (const TCas& c : {TCas{0, 0, 5000}, TCas{5000 + 90 * 60000, 90, 5000 + 90 * 60000 + 40}}) {
        SCOPED_TRACE(c.Debut);
        TMoteur mo;
        CreeMoteur(mo, 4, &TableStrategies());
        TireMatchEcranDeVeille(mo);
        mo.Maintenant = c.FinPrecedent;
        mo.MinutesEcoulees = c.MinutesPrecedent;
        JoueMatch(mo, c.Debut);
        VideCanevas(surface.FondEcran);
        AfficheScore(p, mo, true);
        EXPECT_NE(Texte(surface.FondEcran, "0 : 0"), nullptr);
        ImageSuivante(mo, c.Debut + 3400);
        VideCanevas(surface.FondEcran);
        AfficheScore(p, mo, true);
        EXPECT_NE(Texte(surface.FondEcran, "0 : 3"), nullptr) << "then the time since the start";
    }
}

TEST_F(Banc, MessagesRestentEtPalissent) {
    ChangeMessage(p, 1, "Caméra auto");
    for (int i = 0; i < 50; ++i) AfficheScore(p, moteur, true);
    EXPECT_EQ(p.CompteurMessage, 150);
    ChangeMessage(p, 2, "VSync on");
    EXPECT_EQ(p.Messages, "Caméra auto|VSync on|||");
    VideCanevas(surface.FondEcran);
    AfficheScore(p, moteur, true);
    const TCommandeCanevas* m1 = Texte(surface.FondEcran, "Caméra auto");
    const TCommandeCanevas* m2 = Texte(surface.FondEcran, "VSync on");
    ASSERT_NE(m1, nullptr);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m1->X1, 200);
    EXPECT_EQ(m2->X1, 400);
    EXPECT_EQ(m1->Y1, 560);
    EXPECT_EQ(m1->Couleur.R, 199 / 2 + 127);  // first frame after a fresh message: (226, 226, 0)
    EXPECT_EQ(m1->Police.Style, StyleGras);
    for (int i = 0; i < 199; ++i) AfficheScore(p, moteur, true);
    EXPECT_EQ(p.CompteurMessage, 0);
    VideCanevas(surface.FondEcran);
    AfficheScore(p, moteur, true);
    EXPECT_EQ(Texte(surface.FondEcran, "Caméra auto"), nullptr);
}

[[noreturn]] void Jette(const std::string& routine, const std::string& texte) {
    throw std::runtime_error(routine + ": " + texte);
}

TEST_F(Banc, StrDessinerChaineAligneEtRefuseLesValeursImpossibles) {
    TCanevas c;
    int w = 0, h = 0;
    TPolice police;
    police.Nom = "ARIAL";
    police.Points = p.TaillesPolice[10];
    police.Style = StyleGras;
    MesureTexte(police, "10 - 2", w, h);
    ASSERT_GT(w, 0);
    StrDessinerChaine(p, 320, 10, 10, "10 - 2", c, StyleGras, {255, 255, 255}, "ARIAL", 2);
    StrDessinerChaine(p, 320, 10, 10, "10 - 2", c, StyleGras, {255, 255, 255}, "ARIAL", 1);
    StrDessinerChaine(p, 320, 10, 10, "10 - 2", c, StyleGras, {255, 255, 255}, "ARIAL", 0);
    ASSERT_EQ(c.Commandes.size(), 3u);
    EXPECT_EQ(c.Commandes[0].X1, 320 - w / 2);
    EXPECT_EQ(c.Commandes[1].X1, 320 - w);
    EXPECT_EQ(c.Commandes[2].X1, 320);
    EXPECT_EQ(c.Commandes[0].Police.Points, 10);

    // StrDessinerChaine2 writes from x whatever the alignment says.
    StrDessinerChaine2(p, 320, 215, "BUT !!!", c, StyleGras, {255, 255, 255}, "ARIAL", 2, 28);
    EXPECT_EQ(c.Commandes.back().X1, 320);
    EXPECT_EQ(c.Commandes.back().Police.Points, 28);

    TRapportFatal avant = DefinitRapportFatal(Jette);
    EXPECT_THROW(StrDessinerChaine(p, 0, 0, 29, "x", c, 0, {}, "ARIAL", 0), std::runtime_error);
    EXPECT_THROW(StrDessinerChaine(p, 0, 0, 0, "x", c, 0, {}, "ARIAL", 0), std::runtime_error);
    EXPECT_THROW(StrDessinerChaine(p, 0, 0, 10, "x", c, 0, {}, "ARIAL", 3), std::runtime_error);
    DefinitRapportFatal(avant);
}

TEST_F(Banc, LigneRendLaPlumeEtDemandeLaRepeinte) {
    struct Zones {
        std::vector<TRectangle> liste;
    } zones;
    p.Appels.Contexte = &zones;
    p.Appels.Repeindre = [](void* c, const TRectangle& z, std::uint32_t) { static_cast<Zones*>(c)->liste.push_back(z); };
    p.OrigineX = 80;
    p.OrigineY = 60;
    TCanevas c;
    c.CouleurPlume = {1, 2, 3};
    c.EpaisseurPlume = 1;
    StrDessinerLigne(p, 1, 291, 1, 189, 2, {255, 0, 0}, c);
    ASSERT_EQ(c.Commandes.size(), 1u);
    EXPECT_EQ(c.Commandes[0].Epaisseur, 2);
    EXPECT_EQ(c.Commandes[0].Couleur.R, 255);
    EXPECT_EQ(c.CouleurPlume.R, 1);
    EXPECT_EQ(c.EpaisseurPlume, 1);
    ASSERT_EQ(zones.liste.size(), 1u);
    EXPECT_EQ(zones.liste[0].Gauche, 1 - 2 + 80);
    EXPECT_EQ(zones.liste[0].Haut, 189 - 2 + 60);
    EXPECT_EQ(zones.liste[0].Bas, 291 + 2 + 60);
}

TEST(Repere, SetOrientationGardeUnRepereOrthonorme) {
    TRepere r;
    r.SetOrientation({3, -1, 2}, {0, 1, 0});
    const TVecteur z = r.Direction, y = r.Haut;
    EXPECT_NEAR(z.X * z.X + z.Y * z.Y + z.Z * z.Z, 1, 1e-5);
    EXPECT_NEAR(y.X * y.X + y.Y * y.Y + y.Z * y.Z, 1, 1e-5);
    EXPECT_NEAR(z.X * y.X + z.Y * y.Y + z.Z * y.Z, 0, 1e-5);
    const TRepere avant = r;
    r.SetOrientation({0, 0, 0}, {0, 1, 0});  // zero direction: unchanged
    EXPECT_EQ(r.Direction.X, avant.Direction.X);
    r.SetOrientation({0, 5, 0}, {0, 1, 0});  // along the up vector: unchanged
    EXPECT_EQ(r.Direction.Z, avant.Direction.Z);
}

TEST(Maillage, CouleurAuDessusDeUnDevientBlanc) {
    TMaillage m;
    m.SetColorRGB(255, 0.5f, -3);
    EXPECT_EQ(m.Couleur.R, 1);
    EXPECT_EQ(m.Couleur.G, 0.5f);
    EXPECT_EQ(m.Couleur.B, 0);
}

}  // namespace

// Fonts opened by the tests are closed at the end, so the leak checker sees a clean exit.
struct FermeLesPolices : ::testing::Environment {
    void TearDown() override { LibereTextes(); }
};
const ::testing::Environment* const Fermeture = ::testing::AddGlobalTestEnvironment(new FermeLesPolices);

namespace {

// Every text the overlay recorded, with its box as the font measures it.
std::vector<std::pair<std::string, TBoiteTexte>> BoitesDesTextes(const TCanevas& c) {
    std::vector<std::pair<std::string, TBoiteTexte>> boites;
    for (const TCommandeCanevas& cmd : c.Commandes) {
        if (cmd.Genre != TCommandeCanevas::Texte) continue;
        TBoiteTexte b;
        b.X = cmd.X1;
        b.Y = cmd.Y1;
        MesureTexte(cmd.Police, cmd.Chaine, b.Largeur, b.Hauteur);
        boites.emplace_back(cmd.Chaine, b);
    }
    return boites;
}

}  // namespace

TEST_F(Banc, OverlayReduitSansTextesQuiSeRencontrent) {
    // The longest texts a match shows: a two-digit score, a clock at 88 : 59, three messages,
    // and "BUT !!!" over a celebration pass.
    moteur.Match.Score[1] = 10;
    moteur.Match.Score[2] = 10;
    moteur.Match.Strategie[1] = 3;
    moteur.Match.Strategie[2] = 2;
    moteur.DebutMatch = 0;
    moteur.Maintenant = 88 * 60000 + 59000;
    moteur.MinutesEcoulees = 88;
    moteur.DemandeArret = true;
    p.ImagesParSeconde = 144;
    int l = 0, h = 0;
    MesureTexte(TPolice{}, "Dalbec", l, h);
    if (l == 0) GTEST_SKIP() << "no font to measure with";
    for (const auto& [largeur, hauteur] : {std::pair{160, 120}, std::pair{200, 150}, std::pair{320, 240},
                                           std::pair{400, 300}, std::pair{480, 360}, std::pair{639, 479}}) {
        SCOPED_TRACE(std::to_string(largeur) + "x" + std::to_string(hauteur));
        surface.Largeur = largeur;
        surface.Hauteur = hauteur;
        VideCanevas(surface.FondEcran);
        ChangeMessage(p, 1, "Caméra milieu terrain");
        ChangeMessage(p, 2, "VSync off");
        ChangeMessage(p, 3, "Rendu plat éclairer");
        p.LegendeBut = true;
        SortiePasseCelebration(&p, moteur, 1, TTableau<std::int32_t, 6>{});
        const auto boites = BoitesDesTextes(surface.FondEcran);
        for (const char* texte : {"10 - 10", "Dalbec", "Quenti", "88 : 59", "BUT !!!", "Caméra milieu terrain"}) {
            bool present = false;
            for (const auto& b : boites) present = present || b.first == texte;
            EXPECT_TRUE(present) << texte;
        }
        for (std::size_t i = 0; i < boites.size(); ++i) {
            const TBoiteTexte& a = boites[i].second;
            EXPECT_GE(a.X, 0) << boites[i].first;
            EXPECT_GE(a.Y, 0) << boites[i].first;
            EXPECT_LE(a.X + a.Largeur, largeur) << boites[i].first;
            EXPECT_LE(a.Y + a.Hauteur, hauteur) << boites[i].first;
            EXPECT_GE(a.Hauteur, 8) << boites[i].first << ": still readable";
            for (std::size_t j = i + 1; j < boites.size(); ++j)
                EXPECT_FALSE(SeRencontrent(a, boites[j].second)) << boites[i].first << " / " << boites[j].first;
        }
    }
}

TEST(Disposition, LaDispositionUsuelleDes640PixelsVaut) {
    EXPECT_EQ(EchelleOverlay(640, 480), 1.0);
    EXPECT_EQ(EchelleOverlay(800, 600), 1.0);
    EXPECT_EQ(EchelleOverlay(1920, 400), 400 / 480.0);
    EXPECT_EQ(EchelleOverlay(320, 480), 0.5);
    EXPECT_EQ(PointsOverlay(12, 1.0), 12);
    EXPECT_EQ(PointsOverlay(28, 0.5), 14);
    EXPECT_EQ(PointsOverlay(12, 0.25), PointsMinOverlay);
    EXPECT_EQ(PointsOverlay(5, 0.25), 5) << "never larger than the usual size";
    // Boxes already apart keep their usual places.
    std::vector<TBoiteTexte> b(5);
    const int voulus[5] = {0, 100, 200, 300, 400};
    for (int i = 0; i < 5; ++i) b[i] = {voulus[i], 50, 10};
    DisposeLigneScore(b, 640);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b[i].X, voulus[i]);
        EXPECT_TRUE(b[i].Visible);
    }
}
