// The shell's texts without a display: the lines of a message box, the usage, "/DIRECT".
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Intro.h"

namespace {

TEST(CoupeEnLignes, LignesCourtesAuxEspaces) {
    // The screen-too-small message on a 400-pixel screen: 37 characters a line.
    const std::string message =
        "L'écran ne peut pas être initialisé (800x600 16 bits) : Display mode cannot be changed (800x600 16bit)";
    const std::string coupe = CoupeEnLignes(message, 37);
    std::istringstream lignes(coupe);
    std::string ligne, recolle;
    while (std::getline(lignes, ligne)) {
        std::size_t caracteres = 0;
        for (char c : ligne) caracteres += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LE(caracteres, 37u) << ligne;
        recolle += (recolle.empty() ? "" : " ") + ligne;
    }
    EXPECT_EQ(recolle, message) << "only spaces became line ends";
    EXPECT_EQ(CoupeEnLignes("court", 37), "court");
    EXPECT_EQ(CoupeEnLignes("un\ndeux", 37), "un\ndeux");
    EXPECT_EQ(CoupeEnLignes("motbeaucouptroplong x", 5), "motbeaucouptroplong\nx");
}

TEST(LigneDeCommande, DirectRetireQuelleQueSoitLaCasse) {
    std::vector<std::string> a{"/DIRECT", "/s", "/direct", "/DiReCt", "/DIRECTE", "--seed", "3"};
    EXPECT_TRUE(RetireDirect(a));
    EXPECT_EQ(a, (std::vector<std::string>{"/s", "/DIRECTE", "--seed", "3"}));
    EXPECT_FALSE(RetireDirect(a));
}

TEST(LigneDeCommande, LesMotsApresLeModePassentLesOptionsInconnuesNon) {
    TExtras x;
    std::string erreur;
    EXPECT_TRUE(LitExtras({"/s", "1234", "--seed", "7", "/x"}, x, erreur)) << erreur;
    EXPECT_EQ(x.Graine, 7u);
    EXPECT_FALSE(LitExtras({"/s", "--graine", "7"}, x, erreur));
    EXPECT_NE(erreur.find("--graine"), std::string::npos);
    EXPECT_FALSE(LitExtras({"/s", "-v"}, x, erreur));
}

TEST(LigneDeCommande, LAideNommeLesModesLesOptionsEtLesTouches) {
    const std::string aide = TexteAide();
    for (const char* mot : {"/s", "/p", "/c", "/R", "--root", "--window-id", "--seed", "--driver", "--help",
                            "--version", "--idle", "F1", "F10", "Échap", "\n  0 "})
        EXPECT_NE(aide.find(mot), std::string::npos) << mot;
}

}  // namespace

namespace {

// The frame timer fires frame after frame at the given lateness (ms after each one is due): the
// times they fire.
std::vector<std::uint32_t> Tirs(TMinuterie& t, std::uint32_t debut, const std::vector<std::uint32_t>& retards) {
    std::vector<std::uint32_t> tirs;
    std::uint32_t due = debut;
    for (std::uint32_t retard : retards) {
        tirs.push_back(due + retard);
        due = ProchaineImage(t, due + retard);
    }
    return tirs;
}

}  // namespace

TEST(Cadence, SoixanteImagesParSecondeAuPlusSansRattrapage) {
    // Held to a 60 Hz display: frame n of a run is due n x 1000 / 60 ms after its start (16 or 17 ms
    // apart on the millisecond clock), so on time the run makes exactly 60 frames a second.
    TMinuterie t;
    t.Cadence = 60;
    t.DebutCadence = 1000;
    const std::vector<std::uint32_t> tirs = Tirs(t, 1000, std::vector<std::uint32_t>(61, 0));
    EXPECT_EQ(tirs.back(), 2000u);
    for (std::size_t i = 1; i < tirs.size(); ++i) EXPECT_TRUE(tirs[i] - tirs[i - 1] == 16 || tirs[i] - tirs[i - 1] == 17);
    // A frame a little late keeps the run's times; one more than a frame late (a goal's waits)
    // starts a new run from then: no burst of frames to catch up.
    TMinuterie u;
    u.Cadence = 60;
    u.DebutCadence = 0;
    EXPECT_EQ(ProchaineImage(u, 0), 16u);
    EXPECT_EQ(ProchaineImage(u, 16 + 10), 33u);
    EXPECT_EQ(ProchaineImage(u, 33 + 500), 533u + 16);
    // The frame limit's 20 ms, slower than the display, wins; without a display's pace the limit alone.
    TMinuterie v;
    v.Cadence = 60;
    v.Intervalle = 20;
    EXPECT_EQ(ProchaineImage(v, 100), 120u);
    TMinuterie w;
    w.Intervalle = 20;
    EXPECT_EQ(ProchaineImage(w, 100), 120u);
    w.Intervalle = 0;
    EXPECT_EQ(ProchaineImage(w, 100), 100u);
}
