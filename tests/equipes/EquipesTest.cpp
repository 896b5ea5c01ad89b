// Outside teams as a user runs them: gazonne-match with a library for a team.
// The examples play and replay the same match for the same seed; a team that
// crashes, loops, answers NaN or out of range, or opens a file once confined
// costs its side that tick (or the rest of the match), is counted and reported,
// and the match goes on to its end; a file that is no usable team is refused
// with one message naming it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct TSortie {
    int Code = -1;
    std::string Texte;  // standard output
    std::string Erreurs;
};

// Runs gazonne-match with those arguments, after the prefix (a command such as "timeout 100 ").
TSortie Lance(const std::string& arguments, const std::string& prefixe = "") {
    // One file per test process: ctest runs the suite's tests side by side.
    const std::string erreurs = testing::TempDir() + "equipes-stderr-" + std::to_string(getpid()) + ".txt";
    const std::string commande = prefixe + std::string(GAZONNE_MATCH_EXE) + " " + arguments + " 2>" + erreurs;
    TSortie s;
    FILE* f = popen(commande.c_str(), "r");
    if (f == nullptr) return s;
    char tampon[4096];
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, f)) > 0;) s.Texte.append(tampon, n);
    int statut = pclose(f);
    s.Code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    if (FILE* e = std::fopen(erreurs.c_str(), "r")) {
        for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, e)) > 0;) s.Erreurs.append(tampon, n);
        std::fclose(e);
    }
    return s;
}

std::string Exemple(const char* nom) { return std::string(GAZONNE_EXEMPLES) + "/" + nom; }
std::string Fautive(const char* faute) { return std::string(GAZONNE_FAUTIVES) + "/fautive_" + faute + ".so"; }

// The whole number after "name": in a JSON text, -1 when absent.
long long Champ(const std::string& json, const std::string& nom, std::size_t depuis = 0) {
    std::size_t i = json.find("\"" + nom + "\": ", depuis);
    if (i == std::string::npos) return -1;
    return std::stoll(json.substr(i + nom.size() + 4));
}

// A budget no decision of these teams comes near, even on a loaded machine under the sanitizers.
const std::string BudgetLarge = " --budget 1000";
// 50 ms of processor time, and up to a second of real time for an answer: only
// the slow team (100 ms) and the looping one run over it, even on a loaded machine.
const std::string BudgetMoyen = " --budget 50";

TEST(Equipes, ExamplesPlayTheSameMatchForTheSameSeed) {
    const struct {
        std::string Equipe1, Equipe2;
    } cas[] = {
        {Exemple("ronce.so"), "Orvin"},
        {"Dalbec", Exemple("sauge.so")},
        {Exemple("sauge.so"), Exemple("ronce.so")},
    };
    for (const auto& c : cas) {
        const std::string arguments = "--team1 " + c.Equipe1 + " --team2 " + c.Equipe2 + " --seed 11 --minutes 2 --json" + BudgetLarge;
        TSortie a = Lance(arguments), b = Lance(arguments);
        ASSERT_EQ(a.Code, 0) << arguments << "\n" << a.Erreurs;
        EXPECT_EQ(a.Texte, b.Texte) << arguments;
        EXPECT_EQ(Champ(a.Texte, "frames"), 6000) << a.Texte;
        for (std::size_t i = a.Texte.find("faults"); i != std::string::npos; i = a.Texte.find("faults", i + 1))
            EXPECT_EQ(Champ(a.Texte, "ticks_still", i), 0) << a.Texte;
        // Another seed gives another match.
        TSortie autre = Lance("--team1 " + c.Equipe1 + " --team2 " + c.Equipe2 + " --seed 12 --minutes 2 --json" + BudgetLarge);
        EXPECT_NE(a.Texte, autre.Texte);
    }
    TSortie r = Lance("--team1 " + Exemple("ronce.so") + " --team2 Quenti --seed 3 --minutes 2" + BudgetLarge);
    EXPECT_EQ(r.Texte.rfind("Ronce ", 0), 0u) << r.Texte;
}

TEST(Equipes, ConfinedAndInProcessPlayAlike) {
    const std::string arguments = "--team1 " + Exemple("ronce.so") + " --team2 Maelys --seed 5 --minutes 2 --json" + BudgetLarge;
    TSortie confinee = Lance(arguments), directe = Lance(arguments + " --unconfined");
    ASSERT_EQ(confinee.Code, 0) << confinee.Erreurs;
    // The same match: only the arguments that play it again tell how it was run.
    const std::size_t sans = directe.Texte.find(", \"--unconfined\"]");
    ASSERT_NE(sans, std::string::npos) << directe.Texte;
    EXPECT_EQ(confinee.Texte, directe.Texte.erase(sans, 16));
}

TEST(Equipes, MisbehavingTeamIsContainedCountedAndReported) {
    const struct {
        const char* Faute;
        bool Fin;            // the side stands still from tick 30 to the end of the match
        int Pannes;          // the child ended (a looping child is killed after a second, or at the end: -1 either)
        int HorsDelai;       // 1: at least one decision over budget, 0: none, -1: a looping child may be
                             // killed before its first decision is timed out; then its crash is what counts
        bool SortieInvalide;
    } cas[] = {
        {"panne", true, 1, false, false},   {"boucle", true, -1, -1, false}, {"ouvre", true, 1, false, false},
        {"nan", false, 0, false, true},     {"hors", false, 0, false, true},   {"lente", false, 0, true, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Faute);
        // Team 2 this time: the same containment on either side.
        TSortie s = Lance("--team1 Quenti --team2 " + Fautive(c.Faute) + " --seed 4 --minutes 1 --json" + BudgetMoyen);
        ASSERT_EQ(s.Code, 0) << s.Erreurs;
        EXPECT_EQ(Champ(s.Texte, "frames"), 3000) << "the match went on to its end: " << s.Texte;
        const std::size_t fautes = s.Texte.find("\"faults2\"");
        ASSERT_NE(fautes, std::string::npos) << s.Texte;
        if (c.Pannes >= 0) {
            EXPECT_EQ(Champ(s.Texte, "crashes", fautes), c.Pannes);
        }
        if (c.HorsDelai >= 0)
            EXPECT_EQ(Champ(s.Texte, "over_budget", fautes) > 0, c.HorsDelai == 1);
        else
            EXPECT_GT(Champ(s.Texte, "over_budget", fautes) + Champ(s.Texte, "crashes", fautes), 0) << "the fault was counted";
        EXPECT_EQ(Champ(s.Texte, "bad_outputs", fautes) > 0, c.SortieInvalide);
        const long long arrets = Champ(s.Texte, "ticks_still", fautes);
        if (c.Fin)
            EXPECT_GT(arrets, 700) << "from tick 30 to the end of 750";
        else
            EXPECT_GE(arrets, 1);
    }
    // The text report says what happened.
    TSortie t = Lance("--team1 " + Fautive("ouvre") + " --team2 Orvin --seed 4 --minutes 1" + BudgetMoyen);
    EXPECT_NE(t.Texte.find("Fautive (team 1): 0 decisions over budget, 1 crash (killed by signal 31, a forbidden system call)"),
              std::string::npos)
        << t.Texte;
}

// A child that dies is seen at once, not at the end of the wait for its answer:
// with a budget of 10 s that wait would be 200 s of real time, far beyond the bound.
TEST(Equipes, CrashSeenAtOnceWhateverTheBudget) {
    TSortie s = Lance("--team1 " + Fautive("premiere") + " --team2 Quenti --seed 4 --minutes 1 --json --budget 10000",
                      "timeout 100 ");
    ASSERT_EQ(s.Code, 0) << "124: the match did not end within 100 s\n" << s.Erreurs;
    EXPECT_EQ(Champ(s.Texte, "frames"), 3000) << "the match went on to its end: " << s.Texte;
    const std::size_t fautes = s.Texte.find("\"faults1\"");
    ASSERT_NE(fautes, std::string::npos) << s.Texte;
    EXPECT_EQ(Champ(s.Texte, "crashes", fautes), 1);
    EXPECT_EQ(Champ(s.Texte, "over_budget", fautes), 0);
    EXPECT_GE(Champ(s.Texte, "ticks_still", fautes), 750) << "stood still from the first tick to the last";
}

// A decision that sleeps 60 ms uses far less than a 50 ms budget of processor
// time, however long it takes by the clock: nothing is dropped.
TEST(Equipes, BudgetCountsProcessorTimeNotTheClock) {
    TSortie s = Lance("--team1 " + Fautive("dort") + " --team2 Quenti --seed 4 --minutes 1 --json" + BudgetMoyen);
    ASSERT_EQ(s.Code, 0) << s.Erreurs;
    const std::size_t fautes = s.Texte.find("\"faults1\"");
    ASSERT_NE(fautes, std::string::npos) << s.Texte;
    EXPECT_EQ(Champ(s.Texte, "over_budget", fautes), 0) << s.Texte;
    EXPECT_EQ(Champ(s.Texte, "ticks_still", fautes), 0) << s.Texte;
}

// A team that allocates without end is refused memory beyond its cap: here its
// unchecked allocation then writes through NULL, and that crash is contained,
// counted and reported like any other.
TEST(Equipes, TeamAllocatingWithoutEndIsCapped) {
#ifdef GAZONNE_SANS_PLAFOND
    GTEST_SKIP() << "no memory cap under AddressSanitizer";
#endif
    TSortie s = Lance("--team1 " + Fautive("memoire") + " --team2 Quenti --seed 4 --minutes 1" + BudgetMoyen);
    ASSERT_EQ(s.Code, 0) << s.Erreurs;
    EXPECT_EQ(s.Texte.rfind("Fautive ", 0), 0u) << s.Texte;
    EXPECT_NE(s.Texte.find("1 crash (killed by signal 11"), std::string::npos) << s.Texte;
    TSortie j = Lance("--team1 " + Fautive("memoire") + " --team2 Quenti --seed 4 --minutes 1 --json" + BudgetMoyen);
    EXPECT_EQ(Champ(j.Texte, "frames"), 3000) << "the match went on to its end: " << j.Texte;
    EXPECT_GT(Champ(j.Texte, "ticks_still", j.Texte.find("\"faults1\"")), 700) << j.Texte;
}

TEST(Equipes, UnusableFileRefusedWithOneMessage) {
    const std::string texte = testing::TempDir() + "pas-une-equipe.so";
    if (FILE* f = std::fopen(texte.c_str(), "w")) {
        std::fputs("not a library\n", f);
        std::fclose(f);
    }
    const struct {
        std::string Fichier;
        std::string Message;
    } cas[] = {
        {"/nonexistent/my_team.so", "gazonne-match: /nonexistent/my_team.so: No such file or directory\n"},
        {Fautive("abi"), "gazonne-match: " + Fautive("abi") +
                             ": was built for team interface version 99, this program uses version 1\n"},
        {Fautive("vide"), "gazonne-match: " + Fautive("vide") +
                              ": is not a Gazonne team: it has no function GazonneDescriptionEquipe\n"},
        {texte, "gazonne-match: " + texte + ": cannot be loaded: "},
    };
    for (const auto& c : cas) {
        for (const char* mode : {"", " --unconfined"}) {
            TSortie s = Lance("--team1 " + c.Fichier + " --team2 Orvin --minutes 1" + mode);
            EXPECT_EQ(s.Code, 1) << c.Fichier;
            EXPECT_EQ(s.Erreurs.substr(0, c.Message.size()), c.Message) << mode;
            EXPECT_EQ(std::count(s.Erreurs.begin(), s.Erreurs.end(), '\n'), 1) << s.Erreurs;
            EXPECT_EQ(s.Texte, "");
        }
    }
}

}  // namespace
