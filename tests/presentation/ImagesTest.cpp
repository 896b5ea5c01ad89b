// Fixed scenes drawn under a virtual display and compared with reference
// pictures (tests/presentation/references/, 160 x 120). To draw the references
// again: scripts/update-references.sh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "presentation/Presentation.h"
#include "strategies/Strategies.h"

namespace {

namespace fs = std::filesystem;

constexpr int LargeurEcran = 640, HauteurEcran = 480, Reduction = 4;

// The picture reduced by averaging blocks of Reduction x Reduction pixels.
TImageRVBA Reduit(const TImageRVBA& image) {
    TImageRVBA r;
    r.Largeur = image.Largeur / Reduction;
    r.Hauteur = image.Hauteur / Reduction;
    r.Pixels.assign(static_cast<std::size_t>(r.Largeur) * r.Hauteur * 4, 255);
    for (int y = 0; y < r.Hauteur; ++y)
        for (int x = 0; x < r.Largeur; ++x)
            for (int k = 0; k < 3; ++k) {
                int somme = 0;
                for (int dy = 0; dy < Reduction; ++dy)
                    for (int dx = 0; dx < Reduction; ++dx)
                        somme += image.Pixels[(static_cast<std::size_t>(y * Reduction + dy) * image.Largeur +
                                               static_cast<std::size_t>(x * Reduction + dx)) * 4 + k];
                r.Pixels[(static_cast<std::size_t>(y) * r.Largeur + x) * 4 + k] =
                    static_cast<std::uint8_t>(somme / (Reduction * Reduction));
            }
    return r;
}

struct TEcart {
    double Moyen = 0;       // mean absolute difference per channel
    double PartFortes = 0;  // share of pixels where a channel differs by more than 64
};

TEcart Compare(const TImageRVBA& a, const TImageRVBA& b) {
    TEcart e;
    if (a.Largeur != b.Largeur || a.Hauteur != b.Hauteur) return {255, 1};
    long somme = 0, fortes = 0;
    const std::size_t n = static_cast<std::size_t>(a.Largeur) * a.Hauteur;
    for (std::size_t i = 0; i < n; ++i) {
        int pire = 0;
        for (int k = 0; k < 3; ++k) {
            int d = std::abs(a.Pixels[i * 4 + k] - b.Pixels[i * 4 + k]);
            somme += d;
            pire = std::max(pire, d);
        }
        if (pire > 64) ++fortes;
    }
    e.Moyen = static_cast<double>(somme) / static_cast<double>(n * 3);
    e.PartFortes = static_cast<double>(fortes) / static_cast<double>(n);
    return e;
}

bool MiseAJour() { return std::getenv("GAZONNE_UPDATE_REFERENCES") != nullptr; }

// Compares with the reference of this name, or writes it when updating (only a
// test's own reference: referencePropre false compares with another test's).
void VerifieImage(const std::string& nom, const TImageRVBA& image, bool referencePropre = true) {
    ASSERT_EQ(image.Largeur, LargeurEcran);
    const TImageRVBA reduite = Reduit(image);
    const fs::path reference = fs::path(GAZONNE_REFERENCES) / (nom + ".png");
    if (MiseAJour()) {
        if (!referencePropre) return;
        ASSERT_TRUE(EcritPng(reference.string(), reduite));
        return;
    }
    TImageRVBA attendue;
    std::string erreur;
    ASSERT_TRUE(LitPng(reference.string(), attendue, &erreur)) << erreur << " (scripts/update-references.sh)";
    const TEcart e = Compare(reduite, attendue);
    if (e.Moyen > 3 || e.PartFortes > 0.02) {
        EcritPng(fs::current_path() / (nom + "-obtenue.png"), image);
        ADD_FAILURE() << nom << ": mean difference " << e.Moyen << ", strongly different pixels "
                      << e.PartFortes * 100 << "% (picture written as " << nom << "-obtenue.png)";
    }
}

// The seeded screen-saver match of every reference picture, at its kick-off, watched
// from the fourth player of the first team.
void PrepareEngagement(TMoteur& moteur) {
    CreeMoteur(moteur, 7, &TableStrategies());
    TireMatchEcranDeVeille(moteur);
    moteur.Match.Strategie[1] = 0;
    moteur.Match.Strategie[2] = 3;
    JoueMatch(moteur, 0);
    moteur.Camera.JoueurCamera = 4;
    moteur.Camera.EquipeCamera = 1;
}

// One window and one scene for the whole suite.
struct Images : ::testing::Test {
    static inline std::unique_ptr<TSurface> surface;
    static inline std::unique_ptr<TPresentation> p;
    TMoteur moteur;

    static void SetUpTestSuite() {
        if (!fs::exists(fs::path(GAZONNE_IMAGES) / "terrain.X")) return;
        surface = std::make_unique<TSurface>();
        surface->Options.Largeur = LargeurEcran;
        surface->Options.Hauteur = HauteurEcran;
        std::string erreur;
        if (!InitialiseSurface(*surface, &erreur)) {
            std::fprintf(stderr, "%s\n", erreur.c_str());
            surface.reset();
            return;
        }
        p = std::make_unique<TPresentation>();
        p->Surface = surface.get();
        p->Images = GAZONNE_IMAGES;
        InitialiseTaillesPolice(*p, 96);
        ConstruitScene(*p);
    }
    static void TearDownTestSuite() {
        p.reset();
        if (surface) FinaliseSurface(*surface);
        surface.reset();
    }

    void SetUp() override {
        if (!surface) GTEST_SKIP() << "no data files in " << GAZONNE_IMAGES << " or no display";
        // A seeded screen-saver match at its kick-off, clock at 0.
        PrepareEngagement(moteur);
        p->AngleRotation = 0;
        p->Messages = "|||";
        p->CompteurMessage = 0;
        p->ImagesParSeconde = 0;
        while (p->QualiteRendu != QualiteGouraud) ChangeRendu(*p);
        p->CompteurMessage = 0;
    }

    // Places everything for the current state and camera, renders, overlays, reads back.
    TImageRVBA Dessine() {
        PlaceBalleEtJoueur(*p, moteur.Match);
        OrienteTete(*p, moteur.Match);
        PlaceCamera(*p, moteur);
        EtapeRendu(*surface);
        AfficheScore(*p, moteur, true);
        TImageRVBA image;
        Flip(*surface, &image);
        return image;
    }
};

TEST_F(Images, EngagementSousLesSixCameras) {
    for (int c = 1; c <= 6; ++c) {
        moteur.Camera.ModeCamera = c;
        SCOPED_TRACE(c);
        VerifieImage("engagement-camera" + std::to_string(c), Dessine());
    }
}

TEST_F(Images, ChaqueRenduEtTousDifferents) {
    // Close to the ball and a player, where shading shows: the ball rolled next to team 1's goalkeeper.
    moteur.Match.Balle = {40, 230, 0, 0};
    moteur.Match.Equipes[1][1].X = 30;
    moteur.Match.Equipes[1][1].Y = 244;
    TImageRVBA rendus[5];
    for (int i = 0; i < 5; ++i) {
        ChangeRendu(*p);  // 138, 64, 128, 136, 137
        p->CompteurMessage = 0;
        PlaceBalleEtJoueur(*p, moteur.Match);
        OrienteTete(*p, moteur.Match);
        surface->Scene.Camera.SetPosition(-300, 14, -30);
        surface->Scene.Camera.SetOrientation({20, -9, 20}, {0, 1, 0});
        EtapeRendu(*surface);
        TImageRVBA image;
        Flip(*surface, &image);
        rendus[i] = Reduit(image);
        VerifieImage("rendu-" + std::to_string(p->QualiteRendu), image);
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) EXPECT_GT(Compare(rendus[i], rendus[j]).Moyen, 0.1) << i << " " << j;
}

// No colour clear precedes a frame: in wireframe, where the meshes cover least,
// nothing of the frame before may show through.
TEST_F(Images, RienDeLImagePrecedente) {
    TImageRVBA apres[2];
    for (int k = 0; k < 2; ++k) {
        while (p->QualiteRendu != QualiteGouraud) ChangeRendu(*p);
        moteur.Camera.ModeCamera = k == 0 ? 2 : 3;
        Dessine();
        while (p->QualiteRendu != QualiteFilDeFer) ChangeRendu(*p);
        p->CompteurMessage = 0;
        moteur.Camera.ModeCamera = 6;
        apres[k] = Dessine();
    }
    ASSERT_EQ(apres[0].Pixels.size(), apres[1].Pixels.size());
    EXPECT_TRUE(apres[0].Pixels == apres[1].Pixels);
}

TEST_F(Images, Composition) {
    TImageRVBA image;
    surface->Capture = &image;
    MontreComposition(*p, moteur);
    surface->Capture = nullptr;
    VerifieImage("composition", image);
}

// The display mode as the picture's resolution: drawn off screen at that size, then
// scaled to the window. The window's own size gives the very same picture as before.
TEST_F(Images, ModeALaTailleDeLaFenetreMemeImage) {
    moteur.Camera.ModeCamera = 2;
    const TImageRVBA direct = Dessine();
    surface->Options.LargeurImage = LargeurEcran;
    surface->Options.HauteurImage = HauteurEcran;
    const TImageRVBA mode = Dessine();
    surface->Options.LargeurImage = surface->Options.HauteurImage = 0;
    EXPECT_TRUE(direct.Pixels == mode.Pixels);
}

// The picture through the off-screen buffers at the window's own size (as for a window
// without depth buffer) is copied pixel for pixel, not shifted or blurred: it differs
// from the picture drawn straight only where the two framebuffers rasterise a
// triangle's edge differently (a few hundred channel values).
TEST_F(Images, CopieHorsEcranAuPixelPres) {
    moteur.Camera.ModeCamera = 2;
    const TImageRVBA direct = Dessine();
    surface->FenetreAvecProfondeur = false;
    const TImageRVBA copie = Dessine();
    surface->FenetreAvecProfondeur = true;
    ASSERT_EQ(direct.Pixels.size(), copie.Pixels.size());
    std::size_t differentes = 0;
    for (std::size_t i = 0; i < direct.Pixels.size(); ++i) differentes += direct.Pixels[i] != copie.Pixels[i];
    EXPECT_LT(differentes, direct.Pixels.size() / 1000);
}

TEST_F(Images, ModeMisALEchelleDeLaFenetre) {
    moteur.Camera.ModeCamera = 2;
    struct TCas {
        int L, H;
    };
    // Enlarged, reduced (a screen smaller than the mode): the same picture as drawn at the window's size.
    for (const TCas c : {TCas{320, 240}, TCas{1280, 960}}) {
        SCOPED_TRACE(std::to_string(c.L) + "x" + std::to_string(c.H));
        surface->Options.LargeurImage = c.L;
        surface->Options.HauteurImage = c.H;
        const TImageRVBA image = Dessine();
        VerifieImage("engagement-camera2", image, false);
    }
    // A square mode in a 4:3 window: black bars left and right, the picture between them.
    surface->Options.LargeurImage = 480;
    surface->Options.HauteurImage = 480;
    const TImageRVBA carre = Dessine();
    surface->Options.LargeurImage = surface->Options.HauteurImage = 0;
    const TCadre cadre = CadreImage(480, 480, LargeurEcran, HauteurEcran);
    EXPECT_EQ(cadre.X, 80);
    EXPECT_EQ(cadre.Largeur, 480);
    long noirs = 0, bandes = 0, image = 0, pixelsImage = 0;
    for (int y = 40; y < HauteurEcran - 40; ++y)  // the score line and the messages lie over the bars
        for (int x = 0; x < LargeurEcran; ++x) {
            const std::uint8_t* px = &carre.Pixels[(static_cast<std::size_t>(y) * LargeurEcran + x) * 4];
            const bool noir = px[0] == 0 && px[1] == 0 && px[2] == 0;
            if (x < cadre.X || x >= cadre.X + cadre.Largeur) {
                ++bandes;
                noirs += noir;
            } else {
                ++pixelsImage;
                image += !noir;
            }
        }
    EXPECT_EQ(noirs, bandes);
    EXPECT_GT(image, pixelsImage * 99 / 100);
    VerifieImage("mode-carre", carre);
}

// A window made for a scaled picture has no depth or stencil buffer. Should the picture
// later have the window's size, the scene still goes through the off-screen buffers:
// drawn straight into the window, the sky would cover everything.
TEST(FenetreSansProfondeur, LaSceneResteHorsEcran) {
    if (!fs::exists(fs::path(GAZONNE_IMAGES) / "terrain.X")) GTEST_SKIP() << "no data files in " << GAZONNE_IMAGES;
    TSurface surface;
    surface.Options.Largeur = LargeurEcran;
    surface.Options.Hauteur = HauteurEcran;
    surface.Options.LargeurImage = 320;
    surface.Options.HauteurImage = 240;
    std::string erreur;
    ASSERT_TRUE(InitialiseSurface(surface, &erreur)) << erreur;
    EXPECT_FALSE(surface.FenetreAvecProfondeur);
    surface.Options.LargeurImage = LargeurEcran;
    surface.Options.HauteurImage = HauteurEcran;
    TPresentation p;
    p.Surface = &surface;
    p.Images = GAZONNE_IMAGES;
    InitialiseTaillesPolice(p, 96);
    ConstruitScene(p);
    while (p.QualiteRendu != QualiteGouraud) ChangeRendu(p);
    p.CompteurMessage = 0;
    p.Messages = "|||";
    TMoteur moteur;
    PrepareEngagement(moteur);
    moteur.Camera.ModeCamera = 2;
    PlaceBalleEtJoueur(p, moteur.Match);
    OrienteTete(p, moteur.Match);
    PlaceCamera(p, moteur);
    EtapeRendu(surface);
    AfficheScore(p, moteur, true);
    TImageRVBA image;
    Flip(surface, &image);
    VerifieImage("engagement-camera2", image, false);
    FinaliseSurface(surface);
}

TEST(CadreImage, RapportGardeCentreBandes) {
    struct TCas {
        int L, H, FL, FH, X, Y, Largeur, Hauteur;
    };
    const TCas cas[] = {
        {800, 600, 1024, 768, 0, 0, 1024, 768},      // same ratio: no bar
        {800, 600, 1920, 1080, 240, 0, 1440, 1080},  // 4:3 on 16:9: bars left and right
        {800, 600, 640, 480, 0, 0, 640, 480},        // a smaller screen: reduced
        {1920, 1080, 1024, 768, 0, 96, 1024, 576},   // 16:9 on 4:3: bars above and below
        {640, 480, 1366, 768, 171, 0, 1024, 768},    // 1366 - 1024 = 342, an even split
        {800, 600, 1365, 768, 170, 0, 1024, 768},    // an odd remainder: the extra column on the right
        {0, 0, 800, 600, 0, 0, 800, 600},            // no mode: the whole window
    };
    for (const TCas& c : cas) {
        const TCadre r = CadreImage(c.L, c.H, c.FL, c.FH);
        EXPECT_EQ(r.X, c.X) << c.L << "x" << c.H << " in " << c.FL << "x" << c.FH;
        EXPECT_EQ(r.Y, c.Y) << c.L << "x" << c.H << " in " << c.FL << "x" << c.FH;
        EXPECT_EQ(r.Largeur, c.Largeur) << c.L << "x" << c.H << " in " << c.FL << "x" << c.FH;
        EXPECT_EQ(r.Hauteur, c.Hauteur) << c.L << "x" << c.H << " in " << c.FL << "x" << c.FH;
    }
}

TEST_F(Images, ScoreEtMessages) {
    moteur.Camera.ModeCamera = 1;
    moteur.Match.Score[1] = 10;
    moteur.Match.Score[2] = 2;
    moteur.DebutMatch = 0;
    moteur.Maintenant = 3 * 60000 + 7000;
    moteur.MinutesEcoulees = 3;
    p->ImagesParSeconde = 57;
    ChangeMessage(*p, 1, "Caméra Grand Angle");
    ChangeMessage(*p, 2, "VSync off");
    ChangeMessage(*p, 3, "Rendu phong");
    PlaceBalleEtJoueur(*p, moteur.Match);
    OrienteTete(*p, moteur.Match);
    PlaceCamera(*p, moteur);
    EtapeRendu(*surface);
    AfficheScore(*p, moteur, true);
    StrDessinerChaine2(*p, 320, 215, "BUT !!!", surface->FondEcran, StyleNormal, {255, 255, 255}, "", 2, 28);
    TImageRVBA image;
    Flip(*surface, &image);
    VerifieImage("score-messages", image);
}

}  // namespace
