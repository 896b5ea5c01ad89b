// The configuration dialog's decisions, without a display: what it opens with
// and what "OK" writes back.
#include <gtest/gtest.h>

#include <algorithm>

#include <FL/Fl_Image.H>

#include "Bac.h"
#include "app/Config.h"

namespace {

const std::vector<TPiloteAffichage> Pilotes = {
    {"X Window System", "x11"}, {"Offscreen (no window)", "offscreen"}, {"Dummy (no picture)", "dummy"}};
const std::vector<TModeAffichage> Modes = {{1024, 768, 24}, {800, 600, 16}, {640, 480, 32}};

Toptions Options(int piloteAuto, const std::string& pilote, int l, int h, int b) {
    Toptions o;
    o.PiloteAuto = piloteAuto;
    o.Pilote = pilote;
    o.Largeur = l;
    o.Hauteur = h;
    o.BitCount = b;
    return o;
}

}  // namespace

TEST(ConfigEtat, TexteDuMode) {
    EXPECT_EQ(TexteMode(800, 600, 16), "800x600 16bit");
    EXPECT_EQ(TexteMode(1920, 1080, 32), "1920x1080 32bit");
    EXPECT_EQ(TexteMode(-1, 0, 8), "-1x0 8bit");
}

TEST(ConfigEtat, OuvertureSelonLesOptions) {
    struct TCas {
        const char* Nom;
        Toptions O;
        std::vector<TPiloteAffichage> P;
        bool Manuel;
        int Pilote, Mode;
    };
    const TCas cas[] = {
        {"automatique, pas de pilote : le premier", Options(1, "", 800, 600, 16), Pilotes, false, 0, 1},
        {"manuel, pilote et mode listés", Options(0, "dummy", 640, 480, 32), Pilotes, true, 2, 2},
        {"pilote inconnu : le premier", Options(0, "directx", 1024, 768, 24), Pilotes, true, 0, 0},
        {"mode non listé : aucun", Options(1, "x11", 800, 600, 24), Pilotes, false, 0, -1},
        {"PiloteAuto 2 n'est pas le manuel", Options(2, "offscreen", 800, 600, 16), Pilotes, false, 1, 1},
        {"aucun pilote : aucune sélection", Options(0, "x11", 800, 600, 16), {}, true, -1, 1},
        {"le dernier pilote du même nom", Options(0, "x11", 800, 600, 16), {{"A", "x11"}, {"B", "x11"}}, true, 1, 1},
    };
    for (const TCas& c : cas) {
        const TEtatConfig e = EtatInitial(c.O, c.P, Modes);
        EXPECT_EQ(e.Manuel, c.Manuel) << c.Nom;
        EXPECT_EQ(e.PiloteChoisi, c.Pilote) << c.Nom;
        EXPECT_EQ(e.ModeChoisi, c.Mode) << c.Nom;
        EXPECT_EQ(e.TextesModes, (std::vector<std::string>{"1024x768 24bit", "800x600 16bit", "640x480 32bit"})) << c.Nom;
    }
}

TEST(ConfigEtat, ModeEnDoubleLePremierChoisi) {
    // SDL gives one mode per refresh rate: the same text can come twice.
    const std::vector<TModeAffichage> modes = {{1024, 768, 24}, {800, 600, 16}, {800, 600, 16}};
    const TEtatConfig e = EtatInitial(Toptions{}, Pilotes, modes);
    EXPECT_EQ(e.TextesModes.size(), 3u);
    EXPECT_EQ(e.ModeChoisi, 1);
}

TEST(ConfigEtat, ModesProposesJusquALaTailleDeLEcran) {
    std::vector<std::string> textes;
    // Xvfb reports one mode, its own size at 24 bits.
    for (const TModeAffichage& m : ModesProposes({{1024, 768, 24}})) textes.push_back(TexteMode(m.Largeur, m.Hauteur, m.Bits));
    EXPECT_EQ(textes, (std::vector<std::string>{"640x480 16bit", "640x480 32bit", "800x600 16bit", "800x600 32bit",
                                                "1024x768 16bit", "1024x768 24bit", "1024x768 32bit"}));
    // The default options' mode is then listed and chosen.
    EXPECT_EQ(EtatInitial(Toptions{}, Pilotes, ModesProposes({{1024, 768, 24}})).ModeChoisi, 2);
    // A wide monitor: the common sizes that fit in both directions, each once; the system's own kept.
    const auto larges = ModesProposes({{1920, 1080, 32}, {1920, 1080, 32}, {1280, 720, 32}, {720, 400, 32}});
    EXPECT_EQ(std::count_if(larges.begin(), larges.end(), [](const TModeAffichage& m) { return m.Hauteur > 1080; }), 0);
    EXPECT_EQ(std::count_if(larges.begin(), larges.end(),
                            [](const TModeAffichage& m) { return m.Largeur == 1920 && m.Hauteur == 1080 && m.Bits == 32; }),
              1);
    EXPECT_EQ(std::count_if(larges.begin(), larges.end(), [](const TModeAffichage& m) { return m.Largeur == 720; }), 1);
    EXPECT_EQ(std::count_if(larges.begin(), larges.end(), [](const TModeAffichage& m) { return m.Largeur == 1280 && m.Hauteur == 1024; }), 2);
    EXPECT_EQ(larges.front().Largeur, 640);
    // A screen smaller than every common size: its own modes alone; none reported: an empty list.
    EXPECT_EQ(ModesProposes({{320, 240, 16}}).size(), 1u);
    EXPECT_TRUE(ModesProposes({}).empty());
}

TEST(ConfigEtat, CasesCocheesSeulementSurUn) {
    for (int valeur : {0, 1, 2, -1}) {
        Toptions o;
        o.JouerSon = valeur;
        o.LimiterFPS = valeur;
        const TEtatConfig e = EtatInitial(o, Pilotes, Modes);
        EXPECT_EQ(e.JouerSons, valeur == 1) << valeur;
        EXPECT_EQ(e.LimiterFPS, valeur == 1) << valeur;
    }
}

TEST(ConfigEtat, OkAutomatiqueGardeLePiloteEtLeMode) {
    Toptions o = Options(0, "dummy", 640, 480, 32);
    TEtatConfig e = EtatInitial(o, Pilotes, Modes);
    e.Manuel = false;
    e.PiloteChoisi = 0;
    e.ModeChoisi = 0;
    TOptionsSurface s;
    s.Pilote = "avant";
    ValideEtat(e, o, &s);
    EXPECT_EQ(o.PiloteAuto, 1);
    EXPECT_EQ(o.Pilote, "dummy");
    EXPECT_EQ(o.Largeur, 640);
    EXPECT_EQ(o.Hauteur, 480);
    EXPECT_EQ(o.BitCount, 32);
    EXPECT_EQ(s.Pilote, "avant");
    EXPECT_EQ(s.Largeur, 800);
}

TEST(ConfigEtat, OkManuelEcritLaSelectionOuGardeLAncienne) {
    struct TCas {
        const char* Nom;
        int Pilote, Mode;
        std::string PiloteAttendu;
        int L, H, B;
    };
    // The options start with "x11" at 320x200x8, the surface with "avant" at 800x600x32.
    const TCas cas[] = {
        {"les deux choisis", 1, 2, "offscreen", 640, 480, 32},
        {"pas de mode", 2, -1, "dummy", 320, 200, 8},
        {"pas de pilote", -1, 0, "x11", 1024, 768, 24},
        {"ni l'un ni l'autre", -1, -1, "x11", 320, 200, 8},
    };
    for (const TCas& c : cas) {
        Toptions o = Options(1, "x11", 320, 200, 8);
        TEtatConfig e = EtatInitial(o, Pilotes, Modes);
        e.Manuel = true;
        e.PiloteChoisi = c.Pilote;
        e.ModeChoisi = c.Mode;
        TOptionsSurface s;
        s.Pilote = "avant";
        ValideEtat(e, o, &s);
        EXPECT_EQ(o.PiloteAuto, 0) << c.Nom;
        EXPECT_EQ(o.Pilote, c.PiloteAttendu) << c.Nom;
        EXPECT_EQ(o.Largeur, c.L) << c.Nom;
        EXPECT_EQ(o.Hauteur, c.H) << c.Nom;
        EXPECT_EQ(o.BitCount, c.B) << c.Nom;
        EXPECT_EQ(s.Pilote, c.Pilote >= 0 ? c.PiloteAttendu : "avant") << c.Nom;
        EXPECT_EQ(s.Largeur, c.Mode >= 0 ? c.L : 800) << c.Nom;
        EXPECT_EQ(s.Hauteur, c.Mode >= 0 ? c.H : 600) << c.Nom;
        EXPECT_EQ(s.Bits, c.Mode >= 0 ? c.B : 32) << c.Nom;
    }
}

TEST(ConfigEtat, OkEcritLesCasesEnZeroOuUn) {
    for (bool sons : {false, true})
        for (bool fps : {false, true}) {
            Toptions o;
            o.JouerSon = 2;
            o.LimiterFPS = 7;
            TEtatConfig e = EtatInitial(o, Pilotes, Modes);
            e.JouerSons = sons;
            e.LimiterFPS = fps;
            ValideEtat(e, o, nullptr);
            EXPECT_EQ(o.JouerSon, sons ? 1 : 0);
            EXPECT_EQ(o.LimiterFPS, fps ? 1 : 0);
        }
}

TEST(ConfigEtat, LogoLuOuRefuse) {
    bac::TBac bac{"/bin/true"};
    const auto dossier = bac.Donnees() / "IMAGES";
    bac::EcritBmp(dossier / "petit.bmp", 3, 2, 200, 40, 10);
    auto image = ChargeImageBmp((dossier / "petit.bmp").string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w(), 3);
    EXPECT_EQ(image->h(), 2);
    ASSERT_EQ(image->d(), 3);
    const auto* p = reinterpret_cast<const unsigned char*>(image->data()[0]);
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 40);
    EXPECT_EQ(p[2], 10);
    bac::EcritFichier(dossier / "faux.bmp", "BM pas une image");
    EXPECT_EQ(ChargeImageBmp((dossier / "faux.bmp").string()), nullptr);
    EXPECT_EQ(ChargeImageBmp((dossier / "absent.bmp").string()), nullptr);
}

// Damaged and unusual BMP files of other makers: read or refused, never a crash.
TEST(ConfigEtat, LogoFichiersBmpDeTest) {
    const bac::fs::path dossier = GAZONNE_TESTDATA "/bmp";
    if (!bac::fs::is_directory(dossier)) GTEST_SKIP() << dossier << " is missing";
    int lus = 0;
    for (const auto& f : bac::fs::recursive_directory_iterator(dossier))
        if (f.is_regular_file() && f.path().extension() == ".bmp" && ChargeImageBmp(f.path().string()) != nullptr) ++lus;
    EXPECT_GT(lus, 0);
}
