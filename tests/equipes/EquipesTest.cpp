// Outside teams as a user runs them: gazonne-match with a library for a team.
// The examples play and replay the same match for the same seed; a team that
// crashes, loops, answers NaN or out of range, or opens a file once confined
// costs its side that tick (or the rest of the match), is counted and reported,
// and the match goes on to its end; a file that is no usable team is refused
// with one message naming it.
#include <signal.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/equipes/Lanceur.h"

namespace {

// A budget no decision of these teams comes near, even under the sanitizers.
const std::string BudgetLarge = " --budget 1000";
// 50 ms of processor time: only the slow team (100 ms) and the looping one run over it.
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
        bool Fin;         // the side stands still from tick 30 to the end of the match
        int Pannes;       // the child ended (crashed, or killed for looping)
        int HorsDelai;    // ticks lost to processor time: one per budget a decision took
        bool SortieInvalide;
    } cas[] = {
        {"panne", true, 1, 0, false},
        // Killed once its decision has used 20 budgets (1 s) of processor time.
        {"boucle", true, 1, 20, false},
        {"ouvre", true, 1, 0, false},
        {"nan", false, 0, 0, true},
        {"hors", false, 0, 0, true},
        // 100 ms of processor time: three budgets of 50 ms, three ticks.
        {"lente", false, 0, 3, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Faute);
        // Team 2 this time: the same containment on either side.
        TSortie s = Lance("--team1 Quenti --team2 " + Fautive(c.Faute) + " --seed 4 --minutes 1 --json" + BudgetMoyen);
        ASSERT_EQ(s.Code, 0) << s.Erreurs;
        EXPECT_EQ(Champ(s.Texte, "frames"), 3000) << "the match went on to its end: " << s.Texte;
        const std::size_t fautes = s.Texte.find("\"faults2\"");
        ASSERT_NE(fautes, std::string::npos) << s.Texte;
        EXPECT_EQ(Champ(s.Texte, "crashes", fautes), c.Pannes);
        EXPECT_EQ(Champ(s.Texte, "over_budget", fautes), c.HorsDelai);
        EXPECT_EQ(Champ(s.Texte, "bad_outputs", fautes) > 0, c.SortieInvalide);
        const long long arrets = Champ(s.Texte, "ticks_still", fautes);
        if (c.Fin)
            EXPECT_GT(arrets, 700) << "from tick 30 to the end of 750";
        else
            EXPECT_EQ(arrets, c.HorsDelai > 0 ? c.HorsDelai : std::max(arrets, 1ll));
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

// A decision that sleeps for an hour uses no processor time: the program waits
// for it 10 s of real time (its bound for one more budget of processor time),
// then kills it and the match goes on without it.
TEST(Equipes, SleepingTeamKilledAfterTheBoundOfRealTime) {
    TSortie s = Lance("--team1 " + Fautive("endormie") + " --team2 Quenti --seed 4 --minutes 1" + BudgetMoyen,
                      "timeout 100 ");
    ASSERT_EQ(s.Code, 0) << "124: the match did not end within 100 s\n" << s.Erreurs;
    EXPECT_NE(s.Texte.find("Fautive (team 1): 0 decisions over budget, 1 crash (killed after 10 s of real time without "
                           "an answer or a budget of processor time used), 0 bad outputs: stood still 7"),
              std::string::npos)
        << s.Texte;
}

// Busy loops on every processor, for as long as the object lives.
class TMachineOccupee {
public:
    TMachineOccupee() {
        const long n = std::max(1l, sysconf(_SC_NPROCESSORS_ONLN));
        for (long i = 0; i < n; ++i) {
            const pid_t p = fork();
            if (p == 0) {
                // Never beyond the test, whatever ends it.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                alarm(900);
                for (std::atomic<unsigned long> k = 0;; k.fetch_add(1, std::memory_order_relaxed)) {
                }
            }
            if (p > 0) Boucles.push_back(p);
        }
    }
    ~TMachineOccupee() {
        for (pid_t p : Boucles) kill(p, SIGKILL);
        for (pid_t p : Boucles) waitpid(p, nullptr, 0);
    }
    TMachineOccupee(const TMachineOccupee&) = delete;
    TMachineOccupee& operator=(const TMachineOccupee&) = delete;

private:
    std::vector<pid_t> Boucles;
};

// A budget that the examples' decisions (microseconds) keep within even on a
// busy virtual machine, where the kernel at times counts a few milliseconds
// more to a process than it ran (docs/teams.md).
const std::string BudgetCharge = " --budget 20";

// The same seed gives the same match, the machine idle or busy: the program
// waits for every answer and only the team's processor time decides what
// counts, so even a team that runs over its budget (100 ms on 50, three ticks)
// or loops (killed after 20 budgets) loses the same ticks.
TEST(Equipes, TheSameMatchOnABusyMachine) {
    const std::string series[] = {
        "--team1 " + Exemple("ronce.so") + " --team2 Quenti --seed 1 --matches 2 --jobs 1 --json" + BudgetCharge,
        "--team1 Orvin --team2 " + Exemple("sauge.so") + " --seed 2 --minutes 10 --json" + BudgetCharge,
        "--team1 " + Fautive("lente") + " --team2 " + Fautive("boucle") + " --seed 4 --minutes 1 --json" + BudgetMoyen,
    };
    std::vector<TSortie> libre;
    for (const std::string& a : series) libre.push_back(Lance(a));
    TMachineOccupee occupee;
    for (std::size_t i = 0; i < std::size(series); ++i) {
        SCOPED_TRACE(series[i]);
        ASSERT_EQ(libre[i].Code, 0) << libre[i].Erreurs;
        TSortie s = Lance(series[i]);
        EXPECT_EQ(s.Code, 0) << s.Erreurs;
        EXPECT_EQ(s.Texte, libre[i].Texte);
    }
}

// The team's process of that library, or -1 (the runner names the library too: the host is the one started as gazonne-equipe).
pid_t ProcessusEquipe(const std::string& bibliotheque) {
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string nom = e.path().filename().string();
        if (nom.empty() || nom[0] < '0' || nom[0] > '9') continue;
        std::ifstream f(e.path() / "cmdline", std::ios::binary);
        std::string programme, premier;
        std::getline(f, programme, '\0');
        std::getline(f, premier, '\0');
        if (programme.size() >= 14 && programme.compare(programme.size() - 14, 14, "gazonne-equipe") == 0 &&
            premier == bibliotheque)
            return static_cast<pid_t>(std::stol(nom));
    }
    return -1;
}

// A team's process that the machine does not run for a while (stopped here,
// 600 ms at a time, as a very busy machine may leave a process) plays the same
// match: the program waits for its answers instead of playing on without them.
TEST(Equipes, TheSameMatchWhenTheTeamIsNotRunForAWhile) {
    std::string modele = testing::TempDir() + "gazonne-arret-XXXXXX";
    const std::filesystem::path dossier = mkdtemp(modele.data());
    const std::string copie = (dossier / "ronce.so").string();  // a path no other test runs
    std::filesystem::copy_file(Exemple("ronce.so"), copie);
    const std::string arguments = "--team1 " + copie + " --team2 Quenti --seed 1 --json" + BudgetCharge;
    const TSortie libre = Lance(arguments);
    ASSERT_EQ(libre.Code, 0) << libre.Erreurs;
    TSortie arrete;
    std::atomic<bool> fini = false;
    std::thread match([&] {
        arrete = Lance(arguments);
        fini = true;
    });
    int arrets = 0;
    while (!fini && arrets < 3) {
        const pid_t p = ProcessusEquipe(copie);
        if (p > 0 && kill(p, SIGSTOP) == 0) {
            usleep(600000);
            kill(p, SIGCONT);
            ++arrets;
        }
        usleep(20000);
    }
    match.join();
    std::filesystem::remove_all(dossier);
    ASSERT_GE(arrets, 1) << "the match ended before its team could be stopped";
    EXPECT_EQ(arrete.Code, 0) << arrete.Erreurs;
    EXPECT_EQ(arrete.Texte, libre.Texte);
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
