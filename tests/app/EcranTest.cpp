// The screen saver run as a program under X: installation, modes, single
// instance, preview, a seeded match, keys, mouse and sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>

#include "Bac.h"
#include "app/FichierRalenti.h"
#include "match/Moteur.h"
#include "presentation/platform/Surface.h"
#include "strategies/Strategies.h"

using namespace bac;

namespace {

const char* const Programme = GAZONNE_EXE;
const char* const ProgrammeMatch = GAZONNE_MATCH_EXE;

// The match the screen saver plays for a seed, played here by the engine alone.
struct TMatchAttendu {
    TMoteur Moteur;
    std::string Ralenti;  // the replay file it writes
    int Buts = 0;
};

TMatchAttendu JoueSansImage(std::uint32_t graine, long images, const fs::path& fichier) {
    TMatchAttendu a;
    TMoteur& mo = a.Moteur;
    CreeMoteur(mo, graine, &TableStrategies());
    const std::string chemin = fichier.string();
    TAjouts ajouts(fichier);
    mo.DestinationRalenti = DestinationFichier(&ajouts);
    TireMatchEcranDeVeille(mo);
    JoueMatch(mo, 0);
    for (long f = 1; f <= images; ++f) {
        const int avant = mo.Match.Score[1] + mo.Match.Score[2];
        const bool suite = ImageSuivante(mo, static_cast<std::uint32_t>(f * 20));
        a.Buts += mo.Match.Score[1] + mo.Match.Score[2] - avant;
        if (!suite) break;
    }
    a.Ralenti = LitFichier(fichier);
    return a;
}

// A seed whose match scores within the frames, or 0 when none of the first ones does.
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

// The first top-level window with this caption, waiting up to ms.
Window TrouveFenetre(Display* d, const std::string& titre, int ms) {
    for (int t = 0; t < ms; t += 50) {
        Window racine, parent, *enfants = nullptr;
        unsigned n = 0;
        Window trouvee = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &n)) {
            for (unsigned i = 0; i < n; ++i) {
                char* nom = nullptr;
                XWindowAttributes a;
                if (XFetchName(d, enfants[i], &nom) && nom != nullptr) {
                    if (titre == nom && XGetWindowAttributes(d, enfants[i], &a) && a.map_state == IsViewable)
                        trouvee = enfants[i];
                    XFree(nom);
                }
            }
            if (enfants) XFree(enfants);
        }
        if (trouvee != 0) return trouvee;
        Pause(50);
    }
    return 0;
}

int IgnoreErreurX(Display*, XErrorEvent*) { return 0; }

// Windows of the program come and go: X errors on them are expected.
struct TAffichage {
    Display* D = (XSetErrorHandler(IgnoreErreurX), XOpenDisplay(nullptr));
    ~TAffichage() {
        if (D) XCloseDisplay(D);
    }
};

// The colour at (x, y) of a window, 0xRRGGBB.
unsigned long Pixel(Display* d, Window w, int x, int y) {
    XImage* i = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (i == nullptr) return 0xFFFFFFFF;
    unsigned long p = XGetPixel(i, 0, 0) & 0xFFFFFF;
    XDestroyImage(i);
    return p;
}

class Ecran : public ::testing::Test {
protected:
    TBac Bac{Programme};
    std::map<std::string, std::string> Etat() const { return LitEtat(Bac.Etat()); }
};

}  // namespace

// --- installation -------------------------------------------------------------------------

TEST_F(Ecran, InstallationParR) {
    EXPECT_EQ(Bac.Execute({"/R"}), 0);
    EXPECT_EQ(LitFichier(Bac.Systeme() / "registry.ini"),
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessival\\Gazonne]\r\nPath=" + Bac.Donnees().string() + "/\r\n");
    EXPECT_EQ(fs::file_size(Bac.Windows() / "gazonne"), fs::file_size(Bac.Donnees() / "gazonne"));
    EXPECT_EQ(LitFichier(Bac.Windows() / "system.ini"),
              "[boot]\r\nSCRNSAVE.EXE=" + (Bac.Windows() / "gazonne").string() + "\r\n");
    EXPECT_FALSE(fs::exists(Bac.Etat())) << "\"/R\" must show no window";
    EXPECT_FALSE(fs::exists(Bac.Donnees() / "Gazonne.ini"));
}

TEST_F(Ecran, LaCopieInstalleeNeSeReinstallePas) {
    ASSERT_EQ(Bac.Execute({"/R"}), 0);
    EcritFichier(Bac.Windows() / "system.ini", "[boot]\r\nSCRNSAVE.EXE=autre\r\n");
    const auto date = fs::last_write_time(Bac.Windows() / "gazonne");
    Pause(20);
    // The copy reads the data folder from the registry: the options land there.
    EXPECT_EQ(Bac.Execute({"/c"}, {}, AttenteMs, Bac.Windows() / "gazonne"), 0);
    EXPECT_EQ(LitFichier(Bac.Windows() / "system.ini"), "[boot]\r\nSCRNSAVE.EXE=autre\r\n");
    EXPECT_EQ(fs::last_write_time(Bac.Windows() / "gazonne"), date);
    EXPECT_TRUE(fs::exists(Bac.Donnees() / "Gazonne.ini"));
    EXPECT_FALSE(fs::exists(Bac.Windows() / "Gazonne.ini"));
    // "/R" from the Windows folder records only that folder.
    EXPECT_EQ(Bac.Execute({"/R"}, {}, AttenteMs, Bac.Windows() / "gazonne"), 0);
    EXPECT_EQ(LitFichier(Bac.Systeme() / "registry.ini"),
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessival\\Gazonne]\r\nPath=" + Bac.Windows().string() + "/\r\n");
    EXPECT_EQ(LitFichier(Bac.Windows() / "system.ini"), "[boot]\r\nSCRNSAVE.EXE=autre\r\n");
}

TEST_F(Ecran, RegistreIllisibleGardeLeDossierDuProgramme) {
    // The system root is a file: nothing can be installed or recorded, silently.
    EcritFichier(Bac.Racine / "bloque", "");
    TProcessus p;
    Bac.Lance(p, {"/c"}, {"GAZONNE_SYSTEM_ROOT=" + (Bac.Racine / "bloque").string()});
    ASSERT_TRUE(p.Attend(AttenteMs));
    EXPECT_EQ(p.Code, 0);
    EXPECT_TRUE(fs::exists(Bac.Donnees() / "Gazonne.ini"));
}

// --- configuration mode ---------------------------------------------------------------------

TEST_F(Ecran, ModesDeConfiguration) {
    const std::vector<std::vector<std::string>> cas = {{"/c"}, {"/C"}, {"/c:1234"}, {}};
    for (const auto& arguments : cas) {
        fs::remove(Bac.Donnees() / "Gazonne.ini");
        fs::remove(Bac.Etat());
        EXPECT_EQ(Bac.Execute(arguments), 0);
        EXPECT_EQ(Etat()["Mode"], "configuration") << (arguments.empty() ? "(none)" : arguments[0]);
        EXPECT_EQ(Etat()["MatchLance"], "0");
        EXPECT_EQ(LitFichier(Bac.Donnees() / "Gazonne.ini"),
                  "[ECRAN]\r\nLARGEUR=800\r\nHAUTEUR=600\r\nBITCOUNT=16\r\nPILOTEAUTO=1\r\nPILOTE=\r\nVSYNC=1\r\n"
                  "[OPTIONS]\r\nLIMITERFPS=0\r\nJOUERSON=1\r\n");
    }
}

TEST_F(Ecran, OptionsNonEnregistrablesSignaleesEtLaSuiteContinue) {
    fs::create_directory(Bac.Donnees() / "Gazonne.ini");  // a folder where the file should be
    TProcessus p;
    Bac.Lance(p, {"/c"}, {"GAZONNE_TRACE="});
    ASSERT_TRUE(p.Attend(AttenteMs));
    EXPECT_EQ(p.Code, 1) << "the dialog ran, its options could not be kept: said, and the status says so";
    EXPECT_EQ(Etat()["Mode"], "configuration");
}

// --- full-screen run, preview, single instance ------------------------------------------------

// --- the command line ---------------------------------------------------------------------

struct CasLigne {
    std::vector<std::string> Arguments;
    std::vector<std::string> Reglages;
    int Code;
    const char* Sortie;  // in standard output
};

TEST_F(Ecran, LigneDeCommandeAvantToutLeReste) {
    const CasLigne cas[] = {
        {{"--help"}, {}, 0, "Usage : gazonne"},
        {{"-h"}, {}, 0, "Touches pendant le match"},
        {{"/s", "--help"}, {"DISPLAY="}, 0, "Usage : gazonne"},
        {{"--version"}, {}, 0, "gazonne "},
        {{"--seeed", "4"}, {}, 2, ""},
        {{"/s", "--fraems", "10"}, {}, 2, ""},
        {{"/r"}, {}, 2, ""},
        {{"/x"}, {}, 2, ""},
        {{"-x"}, {}, 2, ""},
        {{"/s", "--seed"}, {}, 2, ""},
        // No display: one line, exit status 1.
        {{"/s"}, {"DISPLAY=", "WAYLAND_DISPLAY="}, 1, ""},
        {{"/s", "--seed", "3"}, {"DISPLAY=:97531"}, 1, ""},
        {{"/s"}, {"SDL_VIDEODRIVER=dummy"}, 1, ""},
        {{"/s"}, {"SDL_VIDEODRIVER=offscreen"}, 1, ""},
    };
    for (const CasLigne& c : cas) {
        std::string nom;
        for (const std::string& a : c.Arguments) nom += a + " ";
        for (const std::string& r : c.Reglages) nom += r + " ";
        SCOPED_TRACE(nom);
        const fs::path erreurs = Bac.Racine / "erreurs.txt";
        std::vector<std::string> arguments{"-c", "exec \"$0\" \"$@\" 2>" + erreurs.string(),
                                           (Bac.Donnees() / "gazonne").string()};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        TProcessus p;
        Bac.Lance(p, arguments, c.Reglages, "/bin/sh");
        ASSERT_TRUE(p.Attend(AttenteMs)) << "ends by itself, showing nothing to wait on";
        EXPECT_EQ(p.Code, c.Code);
        EXPECT_NE(p.Lu.find(c.Sortie), std::string::npos) << p.Lu;
        const std::string e = LitFichier(erreurs);
        if (c.Code == 0)
            EXPECT_EQ(e, "");
        else
            EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << "one line: " << e;
        EXPECT_FALSE(fs::exists(Bac.Systeme() / "registry.ini")) << "nothing installed";
        EXPECT_FALSE(fs::exists(Bac.Windows()));
        EXPECT_FALSE(fs::exists(Bac.Etat())) << "no window";
        EXPECT_FALSE(fs::exists(Bac.Donnees() / "Gazonne.ini")) << "no file";
    }
}

TEST_F(Ecran, DirectEtMotsApresLeModeAcceptes) {
    for (const std::vector<std::string>& debut :
         {std::vector<std::string>{"/s", "/DIRECT"}, {"/DiReCt", "/s"}, {"/s", "/direct", "1234"}, {"/s", "autre"}}) {
        fs::remove(Bac.Etat());
        std::vector<std::string> a = debut;
        a.insert(a.end(), {"--seed", "5", "--frames", "20"});
        SCOPED_TRACE(debut[0] + " " + debut[1]);
        EXPECT_EQ(Bac.Execute(a, {"GAZONNE_ATTENTES_COURTES=1"}, RunEntierMs), 0);
        const auto etat = Etat();
        EXPECT_EQ(etat.at("Mode"), "ecran-de-veille");
        EXPECT_EQ(etat.at("Images"), "20");
        EXPECT_EQ(etat.at("Direct"), debut[1] == "autre" ? "0" : "1");
    }
}

TEST_F(Ecran, UneSecondeInstanceSArrete) {
    TAffichage x;
    ASSERT_NE(x.D, nullptr);
    TProcessus premiere;
    Bac.Lance(premiere, {"/s", "--seed", "5"});
    ASSERT_NE(TrouveFenetre(x.D, "Gazonne", AttenteMs), 0u);
    TProcessus seconde;
    Bac.Lance(seconde, {"/s", "--frames", "100000"});
    ASSERT_TRUE(seconde.Attend(AttenteMs));
    EXPECT_EQ(seconde.Code, 0);
    EXPECT_EQ(seconde.Lu.find("match"), std::string::npos);
    EXPECT_EQ(Etat()["MatchLance"], "0");
    premiere.Signal(SIGTERM);
    EXPECT_TRUE(premiere.Attend(FinMs));
}

TEST_F(Ecran, ApercuDessineLeLogoEtFinitAvecSaFenetre) {
    TAffichage x;
    ASSERT_NE(x.D, nullptr);
    const int ecran = DefaultScreen(x.D);
    Window hote = XCreateSimpleWindow(x.D, DefaultRootWindow(x.D), 10, 10, 152, 112, 0, WhitePixel(x.D, ecran),
                                      WhitePixel(x.D, ecran));
    XMapWindow(x.D, hote);
    XSync(x.D, False);
    TProcessus p;
    Bac.Lance(p, {"/p", std::to_string(hote)});
    bool logo = false;
    for (int t = 0; t < 100 && !logo; ++t) {
        Pause(50);
        logo = Pixel(x.D, hote, 5, 5) == 0xC8280Au;
    }
    EXPECT_TRUE(logo) << "the logo's colour at (5, 5) of the host window";
    EXPECT_EQ(Pixel(x.D, hote, 100, 80), 0u) << "black beyond the logo";
    EXPECT_FALSE(p.Attend(200)) << "the preview stays while its window is there";
    XDestroyWindow(x.D, hote);
    XSync(x.D, False);
    ASSERT_TRUE(p.Attend(FinMs)) << "the preview ends with its host window";
    EXPECT_EQ(p.Code, 0);
}

TEST_F(Ecran, ApercuSansFenetreUtilisableFinitAussitot) {
    for (const char* numero : {"abc", "0", "", "-5", "4000000000"}) {
        TProcessus p;
        Bac.Lance(p, {"/p", numero});
        ASSERT_TRUE(p.Attend(AttenteMs)) << numero;
        EXPECT_EQ(p.Code, 0) << numero;
    }
    TProcessus p;
    Bac.Lance(p, {"/p"});
    ASSERT_TRUE(p.Attend(AttenteMs));
}

// --- a seeded match ---------------------------------------------------------------------------

TEST_F(Ecran, MatchGraineCommeLeMoteurSeul) {
    constexpr long Images = 3000;
    const std::uint32_t graineBut = GraineAvecBut(Images);
    const std::uint32_t graine = graineBut != 0 ? graineBut : 7;
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", std::to_string(graine), "--frames", std::to_string(Images)},
              {"GAZONNE_ATTENTES_COURTES=1"});
    ASSERT_TRUE(p.Attend(RunEntierMs));
    EXPECT_EQ(p.Code, 0);
    const TMatchAttendu a = JoueSansImage(graine, Images, Bac.Racine / "Attendu.txt");
    auto etat = Etat();
    EXPECT_EQ(etat["Images"], std::to_string(Images));
    EXPECT_EQ(etat["Score"], std::to_string(a.Moteur.Match.Score[1]) + ";" + std::to_string(a.Moteur.Match.Score[2]));
    EXPECT_EQ(etat["Buts"], std::to_string(a.Buts));
    EXPECT_EQ(LitFichier(Bac.Donnees() / "Ralenti.txt"), a.Ralenti);
    if (fs::exists(ProgrammeMatch)) {
        const fs::path ralenti = Bac.Racine / "RalentiMatch.txt";
        ASSERT_EQ(Commande(std::string(ProgrammeMatch) + " --seed " + std::to_string(graine) + " --frames " +
                           std::to_string(Images) + " --replay " + ralenti.string() + " > /dev/null"),
                  0);
        EXPECT_EQ(LitFichier(Bac.Donnees() / "Ralenti.txt"), LitFichier(ralenti));
    }
    if (graineBut == 0) GTEST_SKIP() << "no seed scores within " << Images << " frames: goals, replays and restarts unchecked";
    EXPECT_GE(a.Buts, 1);
    EXPECT_NE(p.Lu.find("ralenti 100"), std::string::npos);
    EXPECT_EQ(LitFichier(Bac.Donnees() / "Ralenti.txt").size() > 0, true);
}

TEST_F(Ecran, EchapPendantLeRalentiFinitLeRalentiEtLaPartie) {
    constexpr long Images = 3000;
    const std::uint32_t graine = GraineAvecBut(Images);
    if (graine == 0) GTEST_SKIP() << "no seed scores within " << Images << " frames";
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", std::to_string(graine), "--frames", std::to_string(Images)});
    ASSERT_TRUE(p.AttendTrace("ralenti 3\n", AttenteMs));
    ASSERT_EQ(Commande("xdotool key Escape"), 0);
    ASSERT_TRUE(p.Attend(FinMs)) << "Escape ends the replay and the run";
    EXPECT_EQ(p.Code, 0);
    EXPECT_EQ(p.Lu.find("ralenti 60\n"), std::string::npos);
    EXPECT_EQ(Etat()["DemandeArret"], "1");
}

TEST_F(Ecran, CapturesDUnMatchAvecSesDonnees) {
    for (const char* dossier : {"IMAGES", "SONS"})
        fs::copy(fs::path(GAZONNE_DATA_DIR) / dossier, Bac.Donnees() / dossier,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path captures = Bac.Racine / "captures";
    fs::create_directory(captures);
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", "4", "--frames", "30", "--screenshots", captures.string(), "--every", "10"},
              {"GAZONNE_ATTENTES_COURTES=1"});
    ASSERT_TRUE(p.Attend(RunEntierMs));
    EXPECT_EQ(p.Code, 0);
    EXPECT_NE(p.Lu.find("(seed 4, 30 frames)"), std::string::npos) << "the score line";
    for (const char* nom : {"gazonne-000010.png", "gazonne-000020.png", "gazonne-000030.png"}) {
        const std::string png = LitFichier(captures / nom);
        ASSERT_GT(png.size(), 20000u) << nom << ": a picture, not a blank screen";
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }
    EXPECT_FALSE(fs::exists(captures / "gazonne-000005.png"));
}

// The highest replay frame j in the trace.
int DernierRalenti(const std::string& trace) {
    auto p = trace.rfind(" ralenti ");
    return p == std::string::npos ? 0 : std::stoi(trace.substr(p + 9));
}

struct CasArretPendantLeBut {
    const char* Moment;  // the trace line the input waits for
    const char* Entree;  // xdotool's command
};

TEST_F(Ecran, EchapOuBoutonPendantLeButFinitLaPartieAussitot) {
    // The user touched the screen saver during a goal: the run ends at once, the goal's
    // replay block is still written whole.
    constexpr long Images = 3000;
    const std::uint32_t graine = GraineAvecBut(Images);
    if (graine == 0) GTEST_SKIP() << "no seed scores within " << Images << " frames";
    const CasArretPendantLeBut cas[] = {
        {" but\n", "key Escape"},
        {" but\n", "mousedown 1"},
        {" ralenti 3\n", "key Escape"},
        {" ralenti 3\n", "mousedown 1"},
        {" but\n", "click 1"},
        {" ralenti 3\n", "click 1"},
    };
    for (const CasArretPendantLeBut& c : cas) {
        SCOPED_TRACE(std::string(c.Moment) + c.Entree);
        fs::remove(Bac.Etat());
        TProcessus p;
        Bac.Lance(p, {"/s", "--seed", std::to_string(graine)});
        ASSERT_TRUE(p.AttendTrace(c.Moment, AttenteMs));
        const std::size_t avant = p.Lu.size();
        ASSERT_EQ(Commande(std::string("xdotool ") + c.Entree), 0);
        // The run ends (its last trace line) at its next frame, not after the replay; the program's own
        // shutdown follows.
        const bool finDuMatch = p.AttendTrace(" fin\n", FinMs, avant);
        const bool fini = p.Attend(FinMs);
        Commande("xdotool mouseup 1");
        ASSERT_TRUE(finDuMatch && fini) << "the run ends";
        EXPECT_EQ(p.Code, 0);
        EXPECT_EQ(p.Lu.find(" ralenti 60\n"), std::string::npos) << "no more of the replay";
        const int buts = std::stoi(Etat().at("Buts"));
        ASSERT_GE(buts, 1);
        const std::string ralenti = LitFichier(Bac.Donnees() / "Ralenti.txt");
        EXPECT_EQ(std::count(ralenti.begin(), ralenti.end(), '\n'), 301 * buts) << "every goal's replay block, whole";
    }
}

// --- keys and mouse -----------------------------------------------------------------------------

struct CasTouches {
    const char* Touches;  // xdotool key names, in order
    std::map<std::string, std::string> Attendu;
};

TEST_F(Ecran, ToucheParTouche) {
    const CasTouches cas[] = {
        {"F1", {{"ModeCamera", "1"}, {"CameraAuto", "0"}, {"Messages", "Caméra Grand Angle||||"}}},
        {"F2", {{"ModeCamera", "4"}, {"Messages", "Caméra But Bleu||||"}}},
        {"F3", {{"ModeCamera", "5"}, {"Messages", "Caméra but Jaune||||"}}},
        {"F4", {{"ModeCamera", "6"}, {"Messages", "Caméra suiveuse||||"}}},
        {"F5", {{"ModeCamera", "2"}, {"Messages", "Caméra milieu terrain||||"}}},
        {"0 F6 F6", {{"ModeCamera", "3"}, {"JoueurCamera", "2"}, {"Messages", "Caméra joueur 2||||"}}},
        {"6 F6", {{"ModeCamera", "3"}, {"JoueurCamera", "1"}}},
        {"F1 5 minus", {{"ModeCamera", "3"}, {"JoueurCamera", "5"}, {"EquipeCamera", "2"}}},
        {"F1 minus plus", {{"ModeCamera", "1"}, {"EquipeCamera", "1"}}},
        {"F2 0", {{"ModeCamera", "4"}, {"JoueurCamera", "0"}}},
        {"F1 F7", {{"ModeCamera", "1"}, {"CameraAuto", "1"}, {"Messages", "Caméra auto||||"}}},
        {"F7 Shift_L", {{"CameraAuto", "0"}}},
        {"F9", {{"VSync", "0"}, {"Messages", "|VSync off|||"}}},
        {"F9 F9", {{"VSync", "1"}, {"Messages", "|VSync on|||"}}},
        {"F10", {{"Qualite", "138"}, {"Messages", "||Rendu phong||"}}},
        {"F10 F10", {{"Qualite", "64"}, {"Messages", "||Rendu File de fer||"}}},
        {"F1 F9", {{"Messages", "Caméra Grand Angle|VSync off|||"}}},
        {"Escape", {{"CameraAuto", "0"}}},
        {"F1 F8", {{"ModeCamera", "1"}, {"CameraAuto", "0"}}},
    };
    for (const CasTouches& c : cas) {
        fs::remove(Bac.Etat());
        TProcessus p;
        Bac.Lance(p, {"/s", "--seed", "5"}, {"GAZONNE_ATTENTES_COURTES=1"});
        ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << c.Touches;
        // A mouse button ends the run: Escape, a key, would turn the automatic camera off.
        ASSERT_EQ(Commande(std::string("xdotool key --delay 30 ") + c.Touches + " mousedown 1"), 0);
        ASSERT_TRUE(p.Attend(FinMs)) << c.Touches;
        Commande("xdotool mouseup 1");
        EXPECT_EQ(p.Code, 0);
        auto etat = Etat();
        EXPECT_EQ(etat["DemandeArret"], "1") << c.Touches;
        for (const auto& [cle, valeur] : c.Attendu) EXPECT_EQ(etat[cle], valeur) << c.Touches << ": " << cle;
    }
}

TEST_F(Ecran, UnClicArreteMouvementNon) {
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", "5"});
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs));
    ASSERT_EQ(Commande("xdotool mousemove 10 10 mousemove 500 300 mousemove 20 400 mousemove 700 20"), 0);
    EXPECT_FALSE(p.Attend(500)) << "moving the mouse does not end the screen saver";
    // A click (press and release sent together, as a touchpad's tap) falls between two frames:
    // it ends the run all the same, at the end of the next frame.
    ASSERT_EQ(Commande("xdotool click 1"), 0);
    ASSERT_TRUE(p.Attend(FinMs)) << "a quick click ends the screen saver";
    EXPECT_EQ(p.Code, 0);
    EXPECT_EQ(Etat()["DemandeArret"], "1");
}

// The last "images N" line of the trace.
long DernieresImages(const std::string& trace) {
    auto p = trace.rfind(" images ");
    return p == std::string::npos ? 0 : std::stol(trace.substr(p + 8));
}

TEST_F(Ecran, ImagesSeulementQuandLaFenetreEstActive) {
    TAffichage x;
    ASSERT_NE(x.D, nullptr);
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", "5"}, {"GAZONNE_ATTENTES_COURTES=1"});
    ASSERT_TRUE(p.AttendTrace(" images 100\n", AttenteMs));
    Window gazonne = TrouveFenetre(x.D, "Gazonne", AttenteMs);
    ASSERT_NE(gazonne, 0u);
    // Another window takes the focus: the frame timer stops.
    Window autre = XCreateSimpleWindow(x.D, DefaultRootWindow(x.D), 0, 0, 50, 50, 0, 0, 0);
    XMapRaised(x.D, autre);
    XSync(x.D, False);
    Pause(200);
    XSetInputFocus(x.D, autre, RevertToParent, CurrentTime);
    XSync(x.D, False);
    Pause(500);
    p.Lis(50);
    const long arret = DernieresImages(p.Lu);
    Pause(1000);
    p.Lis(50);
    EXPECT_LE(DernieresImages(p.Lu), arret + 50) << "no frames while another window is active";
    // Back to the screen saver: the same match goes on, no new one starts.
    XSetInputFocus(x.D, gazonne, RevertToParent, CurrentTime);
    XSync(x.D, False);
    EXPECT_TRUE(p.AttendTrace(" images " + std::to_string(arret + 150) + "\n", AttenteMs));
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(FinMs));
    std::size_t matchs = 0;
    for (std::size_t i = p.Lu.find(" match\n"); i != std::string::npos; i = p.Lu.find(" match\n", i + 1)) ++matchs;
    EXPECT_EQ(matchs, 1u);
    XDestroyWindow(x.D, autre);
}

TEST_F(Ecran, SignalDeFinPendantLaPartie) {
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", "5"});
    ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs));
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(FinMs));
    EXPECT_EQ(p.Code, 0);
    EXPECT_EQ(Etat()["MatchLance"], "1");
}

TEST_F(Ecran, SignalDeFinPendantLaCelebration) {
    constexpr long Images = 3000;
    const std::uint32_t graine = GraineAvecBut(Images);
    if (graine == 0) GTEST_SKIP() << "no seed scores within " << Images << " frames";
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", std::to_string(graine)});
    ASSERT_TRUE(p.AttendTrace(" but\n", AttenteMs));
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(FinMs)) << "no celebration, replay or restart wait holds a closing request";
    EXPECT_EQ(p.Code, 0);
    EXPECT_EQ(p.Lu.find(" ralenti "), std::string::npos);
}

TEST_F(Ecran, LimiteDImagesEtModeManuel) {
    EcritFichier(Bac.Donnees() / "Gazonne.ini",
                 "[ECRAN]\nPILOTEAUTO=0\nLARGEUR=640\nHAUTEUR=480\nBITCOUNT=32\nVSYNC=0\n[OPTIONS]\nLIMITERFPS=1\n");
    EXPECT_EQ(Bac.Execute({"/s", "--seed", "2", "--frames", "10"}), 0);
    auto etat = Etat();
    EXPECT_EQ(etat["Intervalle"], "20");
    EXPECT_EQ(etat["Affichage"], "640x480x32");
    EXPECT_EQ(etat["VSync"], "0");
    // With the automatic driver the design values stay.
    EcritFichier(Bac.Donnees() / "Gazonne.ini", "[ECRAN]\nPILOTEAUTO=1\nLARGEUR=640\n[OPTIONS]\nLIMITERFPS=1\n");
    EXPECT_EQ(Bac.Execute({"/s", "--seed", "2", "--frames", "10"}), 0);
    etat = Etat();
    EXPECT_EQ(etat["Intervalle"], "0");
    EXPECT_EQ(etat["Affichage"], "800x600x16");
}

TEST_F(Ecran, LHorlogeNeMontreJamaisPlusQueLeTempsEcoule) {
    // The real clock: every text the clock shows (traced at each change, with the milliseconds since
    // the program started, which began before the match) is at most the time that has passed. The
    // first is the kick-off's, drawn under the line-up picture before the first frame: 0 : 0.
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", "5"});
    ASSERT_TRUE(p.AttendTrace(" images 100\n", 60000)) << p.Lu;
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.Attend(5000));
    std::istringstream lignes(p.Lu);
    std::string ligne;
    std::vector<std::string> horloges;
    while (std::getline(lignes, ligne)) {
        const auto k = ligne.find(" horloge ");
        if (k == std::string::npos) continue;
        const long ms = std::stol(ligne.substr(0, k));
        const std::string texte = ligne.substr(k + 9);
        const auto deuxPoints = texte.find(" : ");
        ASSERT_NE(deuxPoints, std::string::npos) << ligne;
        const long secondes = std::stol(texte.substr(0, deuxPoints)) * 60 + std::stol(texte.substr(deuxPoints + 3));
        EXPECT_LE(secondes * 1000, ms) << "\"" << texte << "\" shown " << ms << " ms after the start";
        horloges.push_back(texte);
    }
    ASSERT_GE(horloges.size(), 2u);
    EXPECT_EQ(horloges.front(), "0 : 0") << "the kick-off";
}

// The millisecond of the trace line "images N".
long TopImages(const std::string& trace, long n) {
    const std::string cle = " images " + std::to_string(n) + "\n";
    const auto p = trace.find(cle);
    if (p == std::string::npos) return -1;
    const auto debut = trace.rfind('\n', p);
    return std::stol(trace.substr(debut == std::string::npos ? 0 : debut + 1, p));
}

struct CasCadence {
    std::vector<std::string> Arguments;
    const char* Cadence;  // the state's Cadence: the display's pace the timer holds, 0: none
    double ImagesParSecondeMax;  // 0: not measured
};

TEST_F(Ecran, PasPlusViteQueLAffichage) {
    // Xvfb's GL (llvmpipe) takes vertical sync and does not wait: with it asked for (the default),
    // the frame timer holds the frames to the display, 60 a second (Xvfb names no refresh rate).
    // Upper bounds only: a loaded machine is slower, never faster.
    const CasCadence cas[] = {
        {{"/s", "--seed", "5"}, "60", 61},
        {{"/s", "--seed", "5", "--auto-driver", "0", "--limit-fps", "1"}, "60", 51},  // the limit still holds
        {{"/s", "--seed", "5", "--auto-driver", "0", "--vsync", "0"}, "0", 0},  // no sync: as fast as it goes
        {{"/s", "--seed", "5", "--frames", "250"}, "0", 0},  // a recorded run: its clock counts frames
    };
    for (const CasCadence& c : cas) {
        std::string nom;
        for (const std::string& a : c.Arguments) nom += a + " ";
        SCOPED_TRACE(nom);
        fs::remove(Bac.Etat());
        TProcessus p;
        Bac.Lance(p, c.Arguments, {"GAZONNE_ATTENTES_COURTES=1"});
        ASSERT_TRUE(p.AttendTrace(" images 250\n", 60000)) << p.Lu;
        p.Signal(SIGTERM);
        ASSERT_TRUE(p.Attend(5000));
        EXPECT_EQ(Etat()["Cadence"], c.Cadence);
        if (c.ImagesParSecondeMax <= 0) continue;
        // Frames 50 to 250: past the line-up picture, a goal's waits only slow them.
        const long debut = TopImages(p.Lu, 50), fin = TopImages(p.Lu, 250);
        ASSERT_GT(fin, debut);
        EXPECT_LE(200 * 1000.0 / static_cast<double>(fin - debut), c.ImagesParSecondeMax);
    }
}

TEST_F(Ecran, LaPartieFinitALHeure) {
    // One minute of synthetic clock is 3000 frames of 20 ms: the end test stops the run there.
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", "3", "--minutes", "1", "--frames", "5000"}, {"GAZONNE_ATTENTES_COURTES=1"});
    ASSERT_TRUE(p.Attend(RunEntierMs));
    EXPECT_EQ(p.Code, 0);
    EXPECT_EQ(Etat()["Images"], "3000");
    EXPECT_EQ(Etat()["DemandeArret"], "0");
}

// --- the display mode as the picture's resolution ----------------------------------------------

namespace {

// A private Xvfb with one screen of the given size ("1280x720x24"), for as long as the object lives.
struct TXvfb {
    pid_t Pid = -1;
    std::string Affichage;  // ":n", empty when it did not start

    explicit TXvfb(const std::string& ecran) {
        int tube[2];
        if (pipe(tube) != 0) return;
        const std::string fd = std::to_string(tube[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", ecran, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, tube[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&Pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(tube[1]);
        std::string numero;
        char c;
        while (Pid > 0 && read(tube[0], &c, 1) == 1 && c != '\n') numero += c;
        close(tube[0]);
        if (!numero.empty()) Affichage = ":" + numero;
    }
    ~TXvfb() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            int s;
            waitpid(Pid, &s, 0);
        }
    }
};

// The picture of frame 20 of seed 4 on a screen of this size with the options file given.
TImageRVBA CaptureSurEcran(TBac& bac, const std::string& ecran, const std::string& ini) {
    TImageRVBA image;
    TXvfb x(ecran);
    if (x.Affichage.empty()) {
        ADD_FAILURE() << "Xvfb " << ecran << " did not start";
        return image;
    }
    if (ini.empty())
        fs::remove(bac.Donnees() / "Gazonne.ini");
    else
        EcritFichier(bac.Donnees() / "Gazonne.ini", ini);
    const fs::path captures = bac.Racine / ("captures-" + ecran);
    fs::create_directory(captures);
    TProcessus p;
    bac.Lance(p, {"/s", "--seed", "4", "--frames", "20", "--screenshots", captures.string(), "--every", "20"},
              {"GAZONNE_ATTENTES_COURTES=1", "DISPLAY=" + x.Affichage});
    EXPECT_TRUE(p.Attend(RunEntierMs)) << ecran;
    EXPECT_EQ(p.Code, 0) << ecran << "\n" << p.Lu;
    std::string erreur;
    EXPECT_TRUE(LitPng((captures / "gazonne-000020.png").string(), image, &erreur)) << ecran << ": " << erreur;
    return image;
}

// The colour channel k at (x, y) of a picture scaled from `source` to l x h, bilinearly (pixel centres).
double Echantillon(const TImageRVBA& source, int l, int h, int x, int y, int k) {
    const double sx = (x + 0.5) * source.Largeur / l - 0.5, sy = (y + 0.5) * source.Hauteur / h - 0.5;
    const int x0 = std::clamp(static_cast<int>(std::floor(sx)), 0, source.Largeur - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, source.Hauteur - 1);
    const int x1 = std::min(x0 + 1, source.Largeur - 1), y1 = std::min(y0 + 1, source.Hauteur - 1);
    const double fx = std::clamp(sx - x0, 0.0, 1.0), fy = std::clamp(sy - y0, 0.0, 1.0);
    auto v = [&](int xx, int yy) {
        return static_cast<double>(source.Pixels[(static_cast<std::size_t>(yy) * source.Largeur + xx) * 4 + k]);
    };
    return (v(x0, y0) * (1 - fx) + v(x1, y0) * fx) * (1 - fy) + (v(x0, y1) * (1 - fx) + v(x1, y1) * fx) * fy;
}

// Mean difference per channel between the picture's frame `c` and the reference scaled into it,
// leaving out the score line at the top; and whether every pixel outside the frame is black.
void CompareCadre(const TImageRVBA& image, const TImageRVBA& reference, const TCadre& c, double& moyen,
                  bool& bandesNoires) {
    double somme = 0;
    long n = 0;
    bandesNoires = true;
    for (int y = 30; y < image.Hauteur; ++y)
        for (int x = 0; x < image.Largeur; ++x) {
            const std::uint8_t* px = &image.Pixels[(static_cast<std::size_t>(y) * image.Largeur + x) * 4];
            const bool dedans = x >= c.X && x < c.X + c.Largeur && y >= c.Y && y < c.Y + c.Hauteur;
            if (!dedans) {
                bandesNoires = bandesNoires && px[0] == 0 && px[1] == 0 && px[2] == 0;
                continue;
            }
            for (int k = 0; k < 3; ++k)
                somme += std::abs(px[k] - Echantillon(reference, c.Largeur, c.Hauteur, x - c.X, y - c.Y, k));
            n += 3;
        }
    moyen = n > 0 ? somme / static_cast<double>(n) : 255;
}

}  // namespace

TEST_F(Ecran, LeModeEstLaResolutionDeLImage) {
    for (const char* dossier : {"IMAGES", "SONS"})
        fs::copy(fs::path(GAZONNE_DATA_DIR) / dossier, Bac.Donnees() / dossier,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The reference: the default mode, 800 x 600, on a screen of that size.
    const TImageRVBA reference = CaptureSurEcran(Bac, "800x600x24", "");
    ASSERT_EQ(reference.Largeur, 800);
    ASSERT_EQ(reference.Hauteur, 600);
    struct TCas {
        const char* Ecran;
        const char* Ini;
        int L, H;       // the screen
        int ModeL, ModeH;
    };
    const TCas cas[] = {
        {"1024x768x24", "[ECRAN]\nPILOTEAUTO=0\nPILOTE=x11\nLARGEUR=800\nHAUTEUR=600\nBITCOUNT=16\n", 1024, 768, 800, 600},
        {"1280x720x24", "", 1280, 720, 800, 600},  // wider than 4:3: bars left and right
        {"640x480x24", "", 640, 480, 800, 600},    // smaller than the mode: reduced, no refusal
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Ecran);
        const TImageRVBA image = CaptureSurEcran(Bac, c.Ecran, c.Ini);
        ASSERT_EQ(image.Largeur, c.L);
        ASSERT_EQ(image.Hauteur, c.H);
        EXPECT_EQ(Etat()["Affichage"], std::to_string(c.ModeL) + "x" + std::to_string(c.ModeH) + "x16");
        const TCadre cadre = CadreImage(c.ModeL, c.ModeH, c.L, c.H);
        double moyen = 0;
        bool bandesNoires = false;
        CompareCadre(image, reference, cadre, moyen, bandesNoires);
        EXPECT_LT(moyen, 8) << "the picture is the mode's, scaled to the screen";
        EXPECT_TRUE(bandesNoires);
    }
}

TEST_F(Ecran, ModeDAffichageRefuseUnMessageEtLaFin) {
    EcritFichier(Bac.Donnees() / "Gazonne.ini", "[ECRAN]\nPILOTEAUTO=0\nLARGEUR=20000\nHAUTEUR=15000\n");
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", "2", "--frames", "10"}, {"GAZONNE_TRACE="});
    ASSERT_TRUE(p.Attend(AttenteMs)) << "the program ends";
    EXPECT_EQ(p.Code, 1);
    EXPECT_EQ(Etat()["Images"], "0");
}

// --- display drivers ----------------------------------------------------------------------------

TEST_F(Ecran, ChaquePiloteMontreLeMatchOuNEstPasOffert) {
    // Every driver SDL may carry: one the session can show through runs the match where it is
    // seen; the others are never offered, and a name that is not offered leaves the choice to
    // the running driver. No run is ever invisible.
    TAffichage x;
    ASSERT_NE(x.D, nullptr);
    for (const char* pilote : {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"}) {
        SCOPED_TRACE(pilote);
        fs::remove(Bac.Etat());
        TProcessus p;
        Bac.Lance(p, {"/s", "--driver", pilote, "--seed", "5"}, {"GAZONNE_ATTENTES_COURTES=1"});
        ASSERT_TRUE(p.AttendTrace("premiere-image", AttenteMs)) << p.Lu;
        const Window w = TrouveFenetre(x.D, "Gazonne", AttenteMs);
        ASSERT_NE(w, 0u) << "the match is in a window of this display";
        XWindowAttributes a;
        ASSERT_TRUE(XGetWindowAttributes(x.D, w, &a));
        EXPECT_EQ(a.width, DisplayWidth(x.D, DefaultScreen(x.D)));
        p.Signal(SIGTERM);
        ASSERT_TRUE(p.Attend(FinMs));
        EXPECT_EQ(p.Code, 0);
    }
}

// --- message boxes ------------------------------------------------------------------------------

struct CasBoite {
    const char* Manquant;  // the file whose absence brings a box
    int Signal;
};

TEST_F(Ecran, SignalPendantUneBoiteFinitLeProgramme) {
    for (const char* dossier : {"IMAGES", "SONS"})
        fs::copy(fs::path(GAZONNE_DATA_DIR) / dossier, Bac.Donnees() / dossier,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const CasBoite cas[] = {{"IMAGES/Bouton.bmp", SIGTERM}, {"IMAGES/balle.x", SIGINT}};
    for (const CasBoite& c : cas) {
        SCOPED_TRACE(c.Manquant);
        const fs::path manquant = Bac.Donnees() / c.Manquant;
        const fs::path garde = Bac.Racine / "garde";
        fs::rename(manquant, garde);
        TProcessus p;
        Bac.Lance(p, {"-u", "GAZONNE_SANS_BOITES", (Bac.Donnees() / "gazonne").string(), "/s", "--seed", "5"}, {},
                  "/usr/bin/env");
        ASSERT_TRUE(p.AttendTrace(" boite\n", AttenteMs)) << p.Lu;
        // The box: a window with the caption and no class (the main window has one).
        const std::string boite = "xwininfo -root -tree | grep -q '\"Gazonne\": ()'";
        bool montree = false;
        for (int i = 0; i < 100 && !montree; ++i) {
            montree = Commande(boite) == 0;
            if (!montree) Pause(100);
        }
        ASSERT_TRUE(montree) << "the box is shown";
        p.Signal(c.Signal);
        ASSERT_TRUE(p.Attend(FinMs)) << "the signal ends the program, box and all";
        Pause(300);
        EXPECT_NE(Commande(boite), 0) << "no box left";
        fs::rename(garde, manquant);
    }
}

TEST_F(Ecran, LaBoiteTientSurUnPetitEcran) {
    // A 400 x 300 screen: the display mode (800 x 600) cannot be set, and the box that says so fits.
    const fs::path fenetres = Bac.Racine / "fenetres.txt";
    const std::string script =
        "\"$0\" /s --seed 5 & p=$!; for i in $(seq 100); do xwininfo -root -tree | grep -q '\"Gazonne\": ()' && break; "
        "sleep 0.1; done; xwininfo -root -tree | grep '\"Gazonne\"' > " + fenetres.string() +
        "; kill -TERM $p; wait $p";
    TProcessus p;
    Bac.Lance(p, {"-u", "GAZONNE_SANS_BOITES", "GAZONNE_XVFB_ECRAN=400x300x24", "bash", AVEC_XVFB, "sh", "-c", script,
                  (Bac.Donnees() / "gazonne").string()},
              {}, "/usr/bin/env");
    ASSERT_TRUE(p.Attend(AttenteMs));
    // The box has a caption and no class; the main window has both.
    const std::string lignes = LitFichier(fenetres);
    const auto boite = lignes.find("\"Gazonne\": ()");
    ASSERT_NE(boite, std::string::npos) << "no box: " << lignes;
    const int largeur = std::stoi(lignes.substr(boite + 13));
    EXPECT_GT(largeur, 100) << lignes;
    EXPECT_LE(largeur, 400) << lignes;
}

// --- sounds -------------------------------------------------------------------------------------

namespace {

// How many output samples have each sound's value (the waves are constant, one value per sound).
std::map<std::int16_t, long> CompteEchantillons(const fs::path& sortie) {
    const std::string brut = LitFichier(sortie);
    std::map<std::int16_t, long> n;
    for (std::size_t i = 0; i + 1 < brut.size(); i += 2) {
        auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(brut[i]) | (static_cast<std::uint8_t>(brut[i + 1]) << 8));
        if (v != 0) n[v] += 1;
    }
    return n;
}

}  // namespace

TEST_F(Ecran, SonsJouesSelonJouerSon) {
    constexpr long Images = 300;
    // One constant per sound: Arbitre 1000, bleu 2000 ... Sifflet 7000.
    int k = 1;
    for (const char* f : {"Arbitre.Wav", "bleu.Wav", "jaune.Wav", "foule.Wav", "klaxon.Wav", "Goal.Wav", "Sifflet.Wav"})
        EcritWav(Bac.Donnees() / "SONS" / f, static_cast<std::int16_t>(1000 * k++), 0.1);
    const std::uint32_t graineBut = GraineAvecBut(Images);
    const std::uint32_t graine = graineBut != 0 ? graineBut : 5;
    for (int jouer : {1, 0}) {
        // 20 ms frames, so that the run outlasts its sounds.
        EcritFichier(Bac.Donnees() / "Gazonne.ini",
                     "[ECRAN]\nPILOTEAUTO=0\nLARGEUR=640\nHAUTEUR=480\n[OPTIONS]\nLIMITERFPS=1\nJOUERSON=" +
                         std::to_string(jouer) + "\n");
        const fs::path sortie = Bac.Racine / ("sortie" + std::to_string(jouer) + ".raw");
        EXPECT_EQ(Bac.Execute({"/s", "--seed", std::to_string(graine), "--frames", std::to_string(Images)},
                              {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sortie.string(),
                               "GAZONNE_ATTENTES_COURTES=1"},
                              RunEntierMs),
                  0);
        const auto n = CompteEchantillons(sortie);
        const std::string sons = Etat()["Sons"];
        if (jouer == 0) {
            EXPECT_TRUE(n.empty()) << "nothing is heard with JOUERSON=0";
            EXPECT_EQ(sons, "");
            continue;
        }
        ASSERT_FALSE(sons.empty()) << "the seeded match plays some sound";
        k = 1;
        for (const char* nom : {"Arbitre", "bleu", "jaune", "foule", "klaxon", "Goal", "Sifflet"}) {
            const bool joue = sons.find(nom) != std::string::npos;
            const long echantillons = n.count(static_cast<std::int16_t>(1000 * k)) ? n.at(static_cast<std::int16_t>(1000 * k)) : 0;
            if (joue) {
                EXPECT_GT(echantillons, 1000) << nom << " reaches the output";
            }
            ++k;
        }
        if (graineBut != 0) {
            EXPECT_NE(sons.find("Goal"), std::string::npos);
            EXPECT_NE(sons.find("Sifflet"), std::string::npos);
        }
    }
}

TEST_F(Ecran, SonAbsentSauteSansBruit) {
    EcritWav(Bac.Donnees() / "SONS" / "foule.Wav", 3000, 0.1);  // the only wave: the others are missing
    TProcessus p;
    Bac.Lance(p, {"/s", "--seed", "5", "--frames", "2000"}, {"GAZONNE_ATTENTES_COURTES=1"});
    ASSERT_TRUE(p.Attend(RunEntierMs));
    EXPECT_EQ(p.Code, 0);
    EXPECT_EQ(Etat()["Images"], "2000");
}

// --- an outside team --------------------------------------------------------------------------

#ifdef GAZONNE_EQUIPE_EXE
// The options' outside team goes through the same confinement as gazonne-match's
// (tests/equipes): a library that writes a file while it is loaded is refused and
// the built-in teams play; one that behaves plays team 2 under its own name.
TEST_F(Ecran, EquipeExterneConfineeAvantSonChargement) {
    fs::copy_file(GAZONNE_EQUIPE_EXE, Bac.Donnees() / "gazonne-equipe");
    const fs::path attaque = Bac.Racine / "equipe-1.so", ronce = Bac.Racine / "ronce.so";
    fs::copy_file(GAZONNE_ATTAQUE_FICHIER, attaque);
    fs::copy_file(GAZONNE_RONCE, ronce);
    EcritFichier(Bac.Racine / "existant", "keep me\n");
    for (const fs::path& equipe : {attaque, ronce}) {
        SCOPED_TRACE(equipe.string());
        EcritFichier(Bac.Donnees() / "Gazonne.ini", "[EQUIPES]\nJOUER=1\nFICHIERS=" + equipe.string() + "\n");
        TProcessus p;
        Bac.Lance(p, {"/s", "--seed", "5", "--frames", "400"}, {"GAZONNE_ATTENTES_COURTES=1"});
        ASSERT_TRUE(p.Attend(120000));
        EXPECT_EQ(p.Code, 0);
        EXPECT_EQ(Etat()["Images"], "400");
        // The measured run's last line names both teams.
        const bool joue = p.Lu.find(" Ronce  (seed 5, 400 frames)") != std::string::npos;
        EXPECT_EQ(joue, equipe == ronce) << p.Lu;
        EXPECT_EQ(p.Lu.find("Fautive"), std::string::npos) << p.Lu;
    }
    EXPECT_FALSE(fs::exists(Bac.Racine / "ecrit-fichier"));
    EXPECT_EQ(LitFichier(Bac.Racine / "existant"), "keep me\n");
}
#endif
