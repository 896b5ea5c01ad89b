// The screen saver under the Linux hosts: drawn in the host's window (named by
// $XSCREENSAVER_WINDOW, -window-id or the root), deaf to keys and buttons, ended
// by SIGTERM with a complete replay file; tiny and resized windows; the option
// switches; the installed tree; and the real xscreensaver when it can run here.
#include <gtest/gtest.h>

#include "Bac.h"
#include "match/Moteur.h"
#include "strategies/Strategies.h"

using namespace bac;

namespace {

// A seed whose match scores within the frames (0 when none of the first ones does).
std::uint32_t GraineAvecBut(long images) {
    for (std::uint32_t g = 1; g <= 40; ++g) {
        TMoteur mo;
        CreeMoteur(mo, g, &TableStrategies());
        TireMatchEcranDeVeille(mo);
        JoueMatch(mo, 0);
        for (long f = 1; f <= images; ++f) {
            ImageSuivante(mo, static_cast<std::uint32_t>(f * 20));
            if (mo.Match.Score[1] + mo.Match.Score[2] > 0) return g;
        }
    }
    return 0;
}

struct TCapture {
    int Largeur = 0, Hauteur = 0;
    std::string Pixels;  // RGB
    bool Vert(int x, int y) const {
        const auto* p = reinterpret_cast<const unsigned char*>(Pixels.data()) + 3 * (y * Largeur + x);
        return p[1] > p[0] + 20 && p[1] > p[2] + 20;
    }
    // The share of grass-green pixels in [x0, x1) x [y0, y1).
    double PartVerte(int x0, int y0, int x1, int y1) const {
        long verts = 0, tous = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++tous) verts += Vert(x, y);
        return tous > 0 ? static_cast<double>(verts) / static_cast<double>(tous) : 0;
    }
    double PartVerte() const { return PartVerte(0, 0, Largeur, Hauteur); }
};

// A screenshot of a window ("root" for the root) through ImageMagick's import (empty when it fails,
// import's reason on the test's output).
TCapture Capture(const std::string& fenetre, const fs::path& dossier) {
    const fs::path f = dossier / "capture.ppm";
    TCapture c;
    if (Commande("import -window " + fenetre + " -depth 8 ppm:" + f.string()) != 0) {
        ADD_FAILURE() << "import could not take the window " << fenetre;
        return c;
    }
    const std::string s = LitFichier(f);
    std::istringstream e(s);
    std::string magie;
    int max = 0;
    e >> magie >> c.Largeur >> c.Hauteur >> max;
    e.get();
    if (magie != "P6" || max != 255) return TCapture{};
    c.Pixels = s.substr(static_cast<std::size_t>(e.tellg()));
    if (c.Pixels.size() != static_cast<std::size_t>(c.Largeur) * static_cast<std::size_t>(c.Hauteur) * 3) return TCapture{};
    return c;
}

std::string Hexa(std::uint64_t n) {
    char t[32];
    std::snprintf(t, sizeof t, "0x%llx", static_cast<unsigned long long>(n));
    return t;
}

// A host's window of the given size, alive as long as this object.
struct THoteDeTest {
    TProcessus Processus;
    std::uint64_t Numero = 0;
    // profondeur "32": a 32-bit visual with alpha, as xscreensaver gives its GL hacks.
    THoteDeTest(const TBac& bac, int largeur, int hauteur, const std::string& profondeur = "") {
        std::vector<std::string> a{std::to_string(largeur), std::to_string(hauteur)};
        if (!profondeur.empty()) a.push_back(profondeur);
        bac.Lance(Processus, a, {}, HOTE_EXE);
        if (Processus.AttendTrace("\n", AttenteMs)) Numero = std::stoull(Processus.Lu, nullptr, 16);
    }
    std::string Id() const { return Hexa(Numero); }
};

std::size_t Lignes(const std::string& texte) { return static_cast<std::size_t>(std::count(texte.begin(), texte.end(), '\n')); }

class Hotes : public ::testing::Test {
protected:
    TBac Bac{GAZONNE_EXE};
    void SetUp() override {
        // The real pictures and sounds beside the program.
        for (const char* dossier : {"IMAGES", "SONS"})
            fs::copy(fs::path(GAZONNE_DATA_DIR) / dossier, Bac.Donnees() / dossier,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    std::map<std::string, std::string> Etat() const { return LitEtat(Bac.Etat()); }
    bool RienInstalle() const {
        return !fs::exists(Bac.Systeme() / "registry.ini") && !fs::exists(Bac.Windows());
    }
};

// --- the host's window ------------------------------------------------------------------------

struct CasLancement {
    const char* Nom;
    bool Environnement;      // the window in $XSCREENSAVER_WINDOW
    const char* Switch;      // or named by this switch
    bool Decimal;            // the switch's number in decimal
};

void PrintTo(const CasLancement& c, std::ostream* os) { *os << c.Nom; }

class HoteLancement : public Hotes, public ::testing::WithParamInterface<CasLancement> {};

TEST_P(HoteLancement, LeMatchDansLaFenetreSourdAuxTouchesFiniParSigterm) {
    const CasLancement& c = GetParam();
    const long images = 2500;
    const std::uint32_t graine = GraineAvecBut(images);
    ASSERT_NE(graine, 0u) << "no seed scores within " << images << " frames";
    THoteDeTest hote(Bac, 320, 240);
    ASSERT_NE(hote.Numero, 0u);
    std::vector<std::string> arguments;
    std::vector<std::string> reglages{"GAZONNE_ATTENTES_COURTES=1", "XSCREENSAVER_WINDOW="};
    if (c.Environnement) reglages.back() += hote.Id();
    if (c.Switch != nullptr) {
        arguments.push_back(c.Switch);
        arguments.push_back(c.Decimal ? std::to_string(hote.Numero) : hote.Id());
    }
    arguments.insert(arguments.end(), {"--seed", std::to_string(graine)});
    TProcessus p;
    Bac.Lance(p, arguments, reglages);
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << p.Lu;

    const TCapture image = Capture(hote.Id(), Bac.Racine);
    ASSERT_EQ(image.Largeur, 320);
    EXPECT_GT(image.PartVerte(), 0.3) << "the pitch fills the host's window";

    // Keys and buttons belong to the host.
    Commande("xdotool key --window " + hote.Id() + " Escape F1 q space");
    Commande("xdotool mousemove --window " + hote.Id() + " 100 100 mousedown 1");
    EXPECT_FALSE(p.Attend(600)) << "a key or a button does not end a host's run";
    Commande("xdotool mouseup 1");

    // A goal, then the host's end in the middle of its celebration.
    ASSERT_TRUE(p.AttendTrace(" but", AttenteMs)) << "seed " << graine;
    p.Signal(SIGTERM);
    const auto debut = std::chrono::steady_clock::now();
    const bool fini = p.Attend(FinMs);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut).count();
    ASSERT_TRUE(fini) << "SIGTERM ends the run";
    EXPECT_EQ(p.Lu.find("ralenti 60\n"), std::string::npos) << "SIGTERM ends the run at once, not after the replay (" << ms
                                                            << " ms)";
    EXPECT_EQ(p.Code, 0);
    const auto etat = Etat();
    EXPECT_EQ(etat.at("Hote"), "1");
    const std::string score = etat.at("Score");
    const int buts = std::stoi(score.substr(0, score.find(';'))) + std::stoi(score.substr(score.find(';') + 1));
    EXPECT_GE(buts, 1);
    EXPECT_EQ(Lignes(LitFichier(Bac.Donnees() / "Ralenti.txt")), static_cast<std::size_t>(301 * buts))
        << "every goal's replay, whole";
    EXPECT_TRUE(RienInstalle()) << "a host's run installs nothing";
}

INSTANTIATE_TEST_SUITE_P(Fenetres, HoteLancement,
                         ::testing::Values(CasLancement{"Environnement", true, nullptr, false},
                                           CasLancement{"WindowIdDecimal", false, "--window-id", true},
                                           CasLancement{"WindowIdHexa", false, "-window-id", false}),
                         [](const auto& info) { return std::string(info.param.Nom); });

TEST_F(Hotes, FenetreAVisuel32BitsMontreLeTerrain) {
    // xscreensaver's GL hacks get a window with a 32-bit visual, not the screen's default one.
    THoteDeTest hote(Bac, 320, 240, "32");
    ASSERT_NE(hote.Numero, 0u) << "no 32-bit visual on this X server";
    const fs::path erreurs = Bac.Racine / "erreurs.txt";
    TProcessus p;
    Bac.Lance(p, {"-c", "exec \"$0\" \"$@\" 2>" + erreurs.string(), (Bac.Donnees() / "gazonne").string(), "--window-id",
                  hote.Id(), "--seed", "5"},
              {}, "/bin/sh");
    ASSERT_TRUE(p.AttendTrace(" images 50\n", AttenteMs)) << p.Lu << LitFichier(erreurs);
    TCapture image = Capture(hote.Id(), Bac.Racine);
    ASSERT_EQ(image.Largeur, 320);
    EXPECT_GT(image.PartVerte(), 0.3) << "the pitch fills the host's window";
    // The window follows its host's size.
    ASSERT_EQ(Commande("xdotool windowsize " + hote.Id() + " 480 360"), 0);
    Pause(1500);
    image = Capture(hote.Id(), Bac.Racine);
    ASSERT_EQ(image.Largeur, 480);
    EXPECT_GT(image.PartVerte(240, 240, 480, 360), 0.3) << "the picture follows the window's new size";
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(FinMs));
    EXPECT_EQ(p.Code, 0);
    EXPECT_LT(Lignes(LitFichier(erreurs)), 5u) << LitFichier(erreurs);
}

// The share of the key help's yellow in [x0, x1) x [y0, y1) of a screenshot.
double PartJaune(const TCapture& c, int x0, int y0, int x1, int y1) {
    long jaunes = 0, tous = 0;
    for (int y = y0; y < y1 && y < c.Hauteur; ++y)
        for (int x = x0; x < x1 && x < c.Largeur; ++x, ++tous) {
            const auto* p = reinterpret_cast<const unsigned char*>(c.Pixels.data()) + 3 * (y * c.Largeur + x);
            jaunes += p[0] > 200 && p[1] > 200 && p[2] < 100;
        }
    return tous > 0 ? static_cast<double>(jaunes) / static_cast<double>(tous) : 0;
}

TEST_F(Hotes, AideDesTouchesSeulementHorsDUnHote) {
    // The line-up names the camera keys; under a host any key ends the saver (the host's
    // doing), so there the help is left out. The same picture full screen shows it.
    THoteDeTest hote(Bac, 640, 480);
    ASSERT_NE(hote.Numero, 0u);
    struct TCas {
        const char* Nom;
        std::vector<std::string> Arguments;
        std::string Fenetre;
        bool Aide;
    };
    const TCas cas[] = {
        {"--window-id", {"--window-id", hote.Id(), "--seed", "5"}, hote.Id(), false},
        {"/s", {"/s", "--seed", "5"}, "root", true},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The line-up stays 2.5 s: a screenshot taken after the match began proves nothing, and is taken again.
        bool vu = false;
        double jaune = 0;
        for (int essai = 0; essai < 3 && !vu; ++essai) {
            TProcessus p;
            Bac.Lance(p, c.Arguments);
            ASSERT_TRUE(p.AttendTrace(" composition\n", 30000)) << p.Lu;
            const TCapture image = Capture(c.Fenetre, Bac.Racine);
            p.Lis(0);
            vu = image.Largeur > 0 && p.Lu.find(" match\n") == std::string::npos;
            jaune = PartJaune(image, 0, 20, 240, 100);
            p.Signal(SIGTERM);
            ASSERT_TRUE(p.Attend(10000));
        }
        ASSERT_TRUE(vu) << "no screenshot of the line-up";
        if (c.Aide)
            EXPECT_GT(jaune, 0.01) << "the key help on the line-up";
        else
            EXPECT_EQ(jaune, 0) << "no key help under a host";
    }
}

TEST_F(Hotes, SigintAvantToutBut) {
    THoteDeTest hote(Bac, 200, 150);
    TProcessus p;
    Bac.Lance(p, {"--window-id", hote.Id(), "--seed", "5"});
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << p.Lu;
    p.Signal(SIGINT);
    ASSERT_TRUE(p.Attend(FinMs));
    EXPECT_EQ(p.Code, 0);
    EXPECT_FALSE(fs::exists(Bac.Donnees() / "Ralenti.txt")) << "no goal, no replay";
}

TEST_F(Hotes, LaFenetreDetruiteFinitLaPartie) {
    // The host may destroy its window before (or instead of) signalling us.
    auto hote = std::make_unique<THoteDeTest>(Bac, 200, 150);
    TProcessus p;
    Bac.Lance(p, {"--window-id", hote->Id(), "--seed", "5"});
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << p.Lu;
    hote.reset();  // the host's process ends, its window goes with it
    ASSERT_TRUE(p.Attend(FinMs)) << "a run without its window ends";
    EXPECT_EQ(p.Code, 0);
}

TEST_F(Hotes, UnFichierManquantNeBloquePasSousUnHote) {
    // A missing mesh is told in a message box on the Windows-style runs; under a host nobody could
    // close it, so the run must go on (the box's variable unset, as a host's environment has it).
    fs::remove(Bac.Donnees() / "IMAGES" / "balle.x");
    THoteDeTest hote(Bac, 200, 150);
    TProcessus p;
    Bac.Lance(p, {"-u", "GAZONNE_SANS_BOITES", (Bac.Donnees() / "gazonne").string(), "--window-id", hote.Id()}, {},
              "/usr/bin/env");
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << "the run went on past the missing file";
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(FinMs));
    EXPECT_EQ(p.Code, 0);
}

TEST_F(Hotes, PetiteFenetrePuisAgrandie) {
    THoteDeTest hote(Bac, 160, 120);
    TProcessus p;
    Bac.Lance(p, {"--seed", "5"}, {"XSCREENSAVER_WINDOW=" + std::to_string(hote.Numero)});
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << p.Lu;
    TCapture image = Capture(hote.Id(), Bac.Racine);
    ASSERT_EQ(image.Largeur, 160);
    EXPECT_GT(image.PartVerte(), 0.25) << "a preview-sized window shows the pitch";

    ASSERT_EQ(Commande("xdotool windowsize " + hote.Id() + " 480 360"), 0);
    Pause(1500);
    image = Capture(hote.Id(), Bac.Racine);
    ASSERT_EQ(image.Largeur, 480);
    EXPECT_GT(image.PartVerte(240, 240, 480, 360), 0.3) << "the picture follows the window's new size";
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(FinMs));
    EXPECT_EQ(p.Code, 0);
}

TEST_F(Hotes, RacineOuFenetreDeLEnvironnement) {
    // -root alone: the root window.
    {
        TProcessus p;
        Bac.Lance(p, {"-root", "--seed", "5"}, {"XSCREENSAVER_WINDOW="});
        ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << p.Lu;
        const TCapture ecran = Capture("root", Bac.Racine);
        EXPECT_GT(ecran.PartVerte(), 0.3);
        p.Signal(SIGTERM);
        ASSERT_TRUE(p.Attend(FinMs));
        EXPECT_EQ(p.Code, 0);
    }
    // -root with the host's window in the environment: that window, not the root.
    ASSERT_EQ(Commande("xsetroot -solid black"), 0) << "xsetroot (x11-xserver-utils) paints the root black";
    THoteDeTest hote(Bac, 320, 240);
    TProcessus p;
    Bac.Lance(p, {"--root", "--seed", "5"}, {"XSCREENSAVER_WINDOW=" + hote.Id()});
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << p.Lu;
    EXPECT_GT(Capture(hote.Id(), Bac.Racine).PartVerte(), 0.3);
    const TCapture ecran = Capture("root", Bac.Racine);
    ASSERT_GT(ecran.Largeur, 400);
    EXPECT_LT(ecran.PartVerte(400, 300, ecran.Largeur, ecran.Hauteur), 0.05) << "the root outside the window stays as it was";
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(FinMs));
    EXPECT_EQ(p.Code, 0);
}

TEST_F(Hotes, UnNouveauMatchQuandLeTempsEstEcoule) {
    // One minute of synthetic clock is 3000 frames: the second match starts there.
    THoteDeTest hote(Bac, 160, 120);
    TProcessus p;
    Bac.Lance(p, {"--window-id", hote.Id(), "--seed", "5", "--minutes", "1", "--frames", "3100"},
              {"GAZONNE_ATTENTES_COURTES=1"});
    ASSERT_TRUE(p.Attend(RunEntierMs));
    EXPECT_EQ(p.Code, 0);
    std::size_t matchs = 0;
    for (std::size_t i = p.Lu.find(" match\n"); i != std::string::npos; i = p.Lu.find(" match\n", i + 1)) ++matchs;
    EXPECT_EQ(matchs, 2u) << p.Lu;
    EXPECT_EQ(Etat().at("Images"), "3100");
}

// --- switches for the options -----------------------------------------------------------------

TEST_F(Hotes, SwitchesPassentSurLeFichierSansLEcrire) {
    const std::string fichier = "[ECRAN]\r\nVSYNC=1\r\n[OPTIONS]\r\nLIMITERFPS=0\r\nJOUERSON=1\r\n";
    EcritFichier(Bac.Donnees() / "Gazonne.ini", fichier);
    THoteDeTest hote(Bac, 160, 120);
    struct Cas {
        std::vector<std::string> Arguments;
        std::map<std::string, std::string> Attendu;
    };
    const Cas cas[] = {
        // Under a host the frame limit and the sync apply as asked.
        {{"--window-id", hote.Id(), "--sound", "0", "--limit-fps", "1", "--vsync", "0"},
         {{"JouerSon", "0"}, {"Intervalle", "20"}, {"VSync", "0"}, {"Sons", ""}, {"Hote", "1"}}},
        {{"--window-id", hote.Id()}, {{"JouerSon", "1"}, {"Intervalle", "0"}, {"VSync", "1"}}},
        // The Windows screen saver takes them too (the frame limit with a chosen driver and mode).
        {{"/s", "--sound", "0", "--auto-driver", "0", "--width", "640", "--height", "480", "--limit-fps", "1"},
         {{"JouerSon", "0"}, {"Intervalle", "20"}, {"Affichage", "640x480x16"}, {"Sons", ""}, {"Hote", "0"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Arguments.front() + " " + c.Arguments.back());
        std::vector<std::string> a = c.Arguments;
        a.insert(a.end(), {"--seed", "5", "--frames", "300"});
        ASSERT_EQ(Bac.Execute(a, {"GAZONNE_ATTENTES_COURTES=1"}, RunEntierMs), 0);
        const auto etat = Etat();
        for (const auto& [cle, valeur] : c.Attendu) EXPECT_EQ(etat.at(cle), valeur) << cle;
        EXPECT_EQ(LitFichier(Bac.Donnees() / "Gazonne.ini"), fichier) << "the switches are not written";
    }
    EXPECT_EQ(Bac.Execute({"--window-id", hote.Id(), "--sound", "2"}), 2);
    EXPECT_EQ(Bac.Execute({"--window-id", "0x7fffffe"}), 1) << "a window that does not exist";
}

// --- the installed tree -----------------------------------------------------------------------

TEST_F(Hotes, InstalleSousUnPrefixeEtLanceDeLa) {
    const fs::path prefixe = Bac.Racine / "prefixe";
    ASSERT_EQ(Commande(std::string(CMAKE_EXE) + " --install " + GAZONNE_BUILD_DIR + " --prefix " + prefixe.string() +
                       " > " + (Bac.Racine / "install.txt").string()),
              0)
        << LitFichier(Bac.Racine / "install.txt");
    for (const char* f : {"bin/gazonne", "bin/gazonne-match", "lib/gazonne/IMAGES/terrain.X", "lib/gazonne/SONS/Goal.Wav",
                          "share/man/man6/gazonne.6", "share/xscreensaver/config/gazonne.xml"})
        EXPECT_TRUE(fs::exists(prefixe / f)) << f;
    // The idle watcher's systemd user unit (where a user manager looks under a prefix of one's own, as
    // ~/.local/share/systemd/user) and its autostart entry start the installed program.
    const std::string programme = (prefixe / "bin" / "gazonne").string();
    EXPECT_NE(LitFichier(prefixe / "share/systemd/user/gazonne-idle.service").find("ExecStart=" + programme + " --idle\n"),
              std::string::npos);
    const fs::path entree = prefixe / "share/gazonne/gazonne-idle.desktop";
    EXPECT_NE(LitFichier(entree).find("Exec=" + programme + " --idle\n"), std::string::npos);
    EXPECT_EQ(Commande("desktop-file-validate " + entree.string()), 0) << "a valid desktop entry";
    THoteDeTest hote(Bac, 320, 240);
    TProcessus p;
    Bac.Lance(p, {"--window-id", hote.Id(), "--seed", "5"}, {}, prefixe / "bin" / "gazonne");
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << p.Lu;
    EXPECT_GT(Capture(hote.Id(), Bac.Racine).PartVerte(), 0.3) << "the installed program finds its data";
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(FinMs));
    EXPECT_EQ(p.Code, 0);
    // The Windows-style run of the installed program still shows the match on the whole screen.
    TProcessus s;
    Bac.Lance(s, {"/s", "--seed", "5"}, {}, prefixe / "bin" / "gazonne");
    ASSERT_TRUE(s.AttendTrace("premiere-image", AttenteMs)) << s.Lu;
    EXPECT_GT(Capture("root", Bac.Racine).PartVerte(), 0.3);
    s.Signal(SIGTERM);
    ASSERT_TRUE(s.Attend(FinMs));
    EXPECT_EQ(s.Code, 0);
}

// --- the real xscreensaver --------------------------------------------------------------------

class HoteXscreensaver : public Hotes, public ::testing::WithParamInterface<const char*> {};

// The programs line as docs/linux.md gives it ("GL:": xscreensaver picks a GL visual, 32-bit with
// alpha on Xvfb), and without it.
TEST_P(HoteXscreensaver, MontreLeMatch) {
    const std::string prefixe = GetParam();
    ASSERT_EQ(Commande("command -v xscreensaver >/dev/null && command -v xscreensaver-command >/dev/null"), 0)
        << "xscreensaver is not installed (Debian package xscreensaver)";
    // xscreensaver runs no hack as root: run it as nobody then.
    std::string comme;
    if (geteuid() == 0) {
        if (Commande("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "running as root without setpriv";
        comme = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        Commande("chown -R 65534:65534 " + Bac.Racine.string());
        Commande("chmod o+rx " + Bac.Racine.string());
    }
    const fs::path maison = Bac.Racine / "maison";
    const fs::path journal = Bac.Racine / "hack.txt";
    fs::create_directories(maison);
    EcritFichier(maison / ".xscreensaver",
                 "mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\nsplash: False\n"
                 "timeout: 0:30:00\nprograms: " + prefixe +
                     (Bac.Donnees() / "gazonne").string() + " --root --seed 5 >> " + journal.string() + " 2>&1\n");
    if (geteuid() == 0) Commande("chown -R 65534:65534 " + Bac.Racine.string());
    const std::string env = "env HOME=" + maison.string() + " GAZONNE_SYSTEM_ROOT=" + Bac.Systeme().string() +
                            " GAZONNE_TRACE=1 SDL_AUDIODRIVER=dummy ";
    const std::string xss = comme + env;
    const fs::path sortie = Bac.Racine / "xscreensaver.txt";
    const fs::path pid = Bac.Racine / "xscreensaver.pid";
    Commande(xss + "timeout 600 xscreensaver -no-splash > " + sortie.string() + " 2>&1 & echo $! > " + pid.string());
    const std::string vivant = "kill -0 " + LitFichier(pid) + " 2>/dev/null";
    bool repond = false;
    for (int i = 0; i < AttenteMs / 200 && !repond; ++i) {
        repond = Commande(xss + "xscreensaver-command -version > /dev/null 2>&1") == 0;
        if (repond) break;
        if (Commande(vivant) != 0) GTEST_SKIP() << "xscreensaver cannot start here: " << LitFichier(sortie);
        Pause(200);
    }
    ASSERT_TRUE(repond) << "xscreensaver does not answer: " << LitFichier(sortie);
    EXPECT_EQ(Commande(xss + "xscreensaver-command -activate > /dev/null"), 0);
    bool dessine = false;
    // On a loaded machine the scene and the line-up picture alone can take a minute.
    for (int i = 0; i < AttenteMs / 200 && !dessine; ++i) {
        dessine = LitFichier(journal).find("premiere-image") != std::string::npos;
        if (!dessine) Pause(200);
    }
    const TCapture ecran = Capture("root", Bac.Racine);
    EXPECT_EQ(Commande(xss + "xscreensaver-command -exit > /dev/null"), 0);
    for (int i = 0; i < 50 && Commande("pgrep -f 'xscreensaver -no-splash' > /dev/null") == 0; ++i) Pause(100);
    ASSERT_TRUE(dessine) << "our hack never drew: " << LitFichier(journal) << LitFichier(sortie);
    EXPECT_GT(ecran.PartVerte(), 0.3) << "xscreensaver shows the match";
    const std::string j = LitFichier(journal);
    EXPECT_EQ(j.find("erreur X"), std::string::npos) << j;
}

INSTANTIATE_TEST_SUITE_P(Lignes, HoteXscreensaver, ::testing::Values("GL: ", ""),
                         [](const auto& info) { return std::string(*info.param != '\0' ? "GL" : "SansGL"); });

}  // namespace
