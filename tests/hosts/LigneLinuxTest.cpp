// The command line as the Linux hosts and users give it: host switches,
// $XSCREENSAVER_WINDOW, the option keys' switches, and what is left for the
// Windows switches.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/Hotes.h"
#include "app/Intro.h"

namespace {

struct CasLigne {
    std::vector<std::string> Arguments;
    const char* Environnement;  // $XSCREENSAVER_WINDOW, nullptr when unset
    bool Accepte;
    bool Hote;
    std::uint64_t Fenetre;
    bool Racine;
    bool ImagesParSeconde;
    std::vector<std::string> Reste;
};

TEST(LigneLinux, HoteEtFenetre) {
    const CasLigne cas[] = {
        {{}, nullptr, true, false, 0, false, false, {}},
        // xsecurelock: no argument, the window in the environment.
        {{}, "0x1234", true, true, 0x1234, false, false, {"/s"}},
        {{"--seed", "5"}, "0x1234", true, true, 0x1234, false, false, {"/s", "--seed", "5"}},
        // A Windows switch wins over the environment.
        {{"/c"}, "0x1234", true, false, 0, false, false, {"/c"}},
        {{"/p", "77"}, "0x1234", true, false, 0, false, false, {"/p", "77"}},
        // -root: the environment's window (xscreensaver's virtual root), else the real root.
        {{"--root"}, nullptr, true, true, 0, true, false, {"/s"}},
        {{"-root"}, "77", true, true, 77, true, false, {"/s"}},
        // A named window wins over the environment's.
        {{"--window-id", "0x2a", "-fps"}, "99", true, true, 42, false, true, {"/s"}},
        {{"-window-id", "42", "--seed", "5"}, nullptr, true, true, 42, false, false, {"/s", "--seed", "5"}},
        {{"/s", "--root"}, nullptr, true, true, 0, true, false, {"/s"}},
        {{"/S", "--fps", "--root"}, nullptr, true, true, 0, true, true, {"/S"}},
        // --fps alone names no window.
        {{"/s", "--fps"}, nullptr, true, false, 0, false, true, {"/s"}},
        // Refused: another Windows switch with a host's, bad or missing window numbers.
        {{"/p", "5", "--root"}, nullptr, false, false, 0, false, false, {}},
        {{"/c", "--window-id", "5"}, nullptr, false, false, 0, false, false, {}},
        {{"--window-id", "abc"}, nullptr, false, false, 0, false, false, {}},
        {{"--window-id", "0"}, nullptr, false, false, 0, false, false, {}},
        {{"--window-id"}, nullptr, false, false, 0, false, false, {}},
        {{}, "junk", false, false, 0, false, false, {}},
        {{"--root"}, "-3", false, false, 0, false, false, {}},
    };
    for (const CasLigne& c : cas) {
        std::string trace;
        for (const std::string& a : c.Arguments) trace += a + " ";
        trace += c.Environnement != nullptr ? std::string("[XSCREENSAVER_WINDOW=") + c.Environnement + "]" : "";
        SCOPED_TRACE(trace);
        TLigneLinux l;
        std::string erreur;
        ASSERT_EQ(LitLigneLinux(c.Arguments, c.Environnement, l, erreur), c.Accepte) << erreur;
        if (!c.Accepte) {
            EXPECT_FALSE(erreur.empty());
            continue;
        }
        EXPECT_EQ(l.Hote.Actif, c.Hote);
        EXPECT_EQ(l.Hote.Fenetre, c.Fenetre);
        EXPECT_EQ(l.Hote.Racine, c.Racine);
        EXPECT_EQ(l.Hote.ImagesParSeconde, c.ImagesParSeconde);
        EXPECT_EQ(l.Arguments, c.Reste);
    }
}

struct CasOptions {
    std::vector<std::string> Arguments;
    bool Accepte;
    Toptions Attendu;  // the file's defaults with the switches put over them
    std::vector<std::string> Reste;
};

Toptions Avec(void (*change)(Toptions&)) {
    Toptions o;
    change(o);
    return o;
}

TEST(LigneLinux, SwitchesDesOptions) {
    const CasOptions cas[] = {
        {{"/s", "--sound", "0", "--limit-fps", "1"}, true, Avec([](Toptions& o) {
             o.JouerSon = 0;
             o.LimiterFPS = 1;
         }),
         {"/s"}},
        {{"/s", "--width", "1024", "--height", "768", "--bits", "32", "--vsync", "0", "--seed", "3"}, true,
         Avec([](Toptions& o) {
             o.Largeur = 1024;
             o.Hauteur = 768;
             o.BitCount = 32;
             o.VSync = 0;
         }),
         {"/s", "--seed", "3"}},
        // A driver named is meant to be used, unless --auto-driver says otherwise (in any order).
        {{"/s", "--driver", "x11"}, true, Avec([](Toptions& o) {
             o.Pilote = "x11";
             o.PiloteAuto = 0;
         }),
         {"/s"}},
        {{"--auto-driver", "1", "/s", "--driver", "x11"}, true, Avec([](Toptions& o) { o.Pilote = "x11"; }), {"/s"}},
        {{"/s", "--auto-driver", "0"}, true, Avec([](Toptions& o) { o.PiloteAuto = 0; }), {"/s"}},
        {{"/s"}, true, Toptions{}, {"/s"}},
        {{"/s", "--sound", "2"}, false, {}, {}},
        {{"/s", "--vsync", "on"}, false, {}, {}},
        {{"/s", "--width", "-5"}, false, {}, {}},
        {{"/s", "--height"}, false, {}, {}},
        {{"/s", "--driver"}, false, {}, {}},
    };
    for (const CasOptions& c : cas) {
        std::string trace;
        for (const std::string& a : c.Arguments) trace += a + " ";
        SCOPED_TRACE(trace);
        TLigneLinux l;
        std::string erreur;
        ASSERT_EQ(LitLigneLinux(c.Arguments, nullptr, l, erreur), c.Accepte) << erreur;
        if (!c.Accepte) continue;
        Toptions o;
        AppliqueSurcharges(o, l.Surcharges);
        EXPECT_EQ(o.Largeur, c.Attendu.Largeur);
        EXPECT_EQ(o.Hauteur, c.Attendu.Hauteur);
        EXPECT_EQ(o.BitCount, c.Attendu.BitCount);
        EXPECT_EQ(o.PiloteAuto, c.Attendu.PiloteAuto);
        EXPECT_EQ(o.Pilote, c.Attendu.Pilote);
        EXPECT_EQ(o.VSync, c.Attendu.VSync);
        EXPECT_EQ(o.LimiterFPS, c.Attendu.LimiterFPS);
        EXPECT_EQ(o.JouerSon, c.Attendu.JouerSon);
        EXPECT_EQ(l.Arguments, c.Reste);
    }
}

// Every switch xscreensaver's settings dialog can put on our command line from the
// descriptor is one the program takes.
TEST(LigneLinux, LeDescripteurNeDonneQueDesSwitchesConnus) {
    std::ifstream f(GAZONNE_XML);
    ASSERT_TRUE(f) << GAZONNE_XML;
    std::stringstream texte;
    texte << f.rdbuf();
    const std::string xml = texte.str();
    const std::regex attribut(R"re(\barg(-set|-unset)?="([^"]*)")re");
    std::vector<std::string> ligne;
    int trouves = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), attribut); it != std::sregex_iterator(); ++it) {
        std::string valeur = (*it)[2].str();
        for (std::size_t p = valeur.find('%'); p != std::string::npos; p = valeur.find('%')) valeur.replace(p, 1, "5");
        std::istringstream mots(valeur);
        for (std::string mot; mots >> mot;) ligne.push_back(mot);
        ++trouves;
    }
    ASSERT_GE(trouves, 6) << "the descriptor's switches were not found";
    TLigneLinux l;
    std::string erreur;
    ASSERT_TRUE(LitLigneLinux(ligne, nullptr, l, erreur)) << erreur;
    EXPECT_TRUE(l.Hote.Actif) << "the descriptor runs us under the host";
    TExtras extras;
    EXPECT_TRUE(LitExtras(l.Arguments, extras, erreur)) << erreur;
    EXPECT_EQ(extras.Minutes, 5);
    EXPECT_EQ(extras.Graine, 5u);
}

}  // namespace
