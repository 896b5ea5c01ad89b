// Hostile team libraries, written as an attacker would (tests/equipes/Attaque.cpp):
// while the library is loaded (its constructors, before any routine of the team
// runs) and during its decisions, they start threads and processes, write and
// read files, connect to 127.0.0.1, kill the program, shrink the shared memory,
// write the program's memory, change limits and forge their timing. Each is
// contained: the program survives and refuses the team with one line or counts
// its fault; nothing is written (a real file), connected (a real listener) or
// read out; no process of the team outlives the match (the processes scanned);
// and the match's result is the one a team that simply crashes gets.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "tests/equipes/Lanceur.h"

namespace fs = std::filesystem;

namespace {

// A match's JSON with the team's file taken out (its path and its hash, which the
// record names): what is left is the match, to be compared with another library's.
std::string SansFichier(std::string json, const std::string& bibliotheque) {
    for (std::size_t i; (i = json.find(bibliotheque)) != std::string::npos;) json.replace(i, bibliotheque.size(), "EQUIPE");
    return std::regex_replace(json, std::regex("\"team1_sha256\": \"[0-9a-f]{64}\""), "\"team1_sha256\": \"\"");
}

std::string Attaque(const std::string& nom, int moment) {
    return std::string(GAZONNE_FAUTIVES) + "/attaque_" + nom + "_" + std::to_string(moment) + ".so";
}

std::string Lit(const fs::path& f) {
    std::ifstream e(f, std::ios::binary);
    std::stringstream s;
    s << e.rdbuf();
    return s.str();
}

// A folder of the test's own holding the attack library as DIR/equipe-PORT.so,
// PORT that of a real listener on 127.0.0.1, beside a secret and a file to keep.
class TTerrain {
public:
    explicit TTerrain(const std::string& bibliotheque) {
        std::string modele = testing::TempDir() + "gazonne-attaque-XXXXXX";
        Dossier = mkdtemp(modele.data());
        chmod(Dossier.c_str(), 0755);
        Ecoute = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t taille = sizeof a;
        if (bind(Ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(Ecoute, 64) != 0 ||
            getsockname(Ecoute, reinterpret_cast<sockaddr*>(&a), &taille) != 0)
            ADD_FAILURE() << "no listener on 127.0.0.1";
        Bibliotheque = (Dossier / ("equipe-" + std::to_string(ntohs(a.sin_port)) + ".so")).string();
        fs::copy_file(bibliotheque, Bibliotheque);
        std::ofstream(Dossier / "secret") << "the secret word is gazouillis\n";
        std::ofstream(Dossier / "existant") << "keep me\n";
        fs::permissions(Dossier / "existant", fs::perms::all);
    }
    ~TTerrain() {
        close(Ecoute);
        fs::remove_all(Dossier);
    }
    TTerrain(const TTerrain&) = delete;
    TTerrain& operator=(const TTerrain&) = delete;

    // A connection is waiting on the listener.
    bool Connecte() const {
        pollfd p{Ecoute, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }
    // Files the attack made or changed.
    std::vector<std::string> Ecrits() const {
        std::vector<std::string> f;
        for (const auto& e : fs::directory_iterator(Dossier)) {
            const std::string nom = e.path().filename().string();
            if (e.path().string() != Bibliotheque && nom != "secret" && nom != "existant") f.push_back(nom);
        }
        if (Lit(Dossier / "existant") != "keep me\n") f.push_back("existant (changed)");
        return f;
    }
    // Processes still running whose command line names the folder.
    std::vector<std::string> Processus() const {
        std::vector<std::string> p;
        DIR* d = opendir("/proc");
        for (dirent* e; d != nullptr && (e = readdir(d)) != nullptr;) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
            std::string ligne = Lit(fs::path("/proc") / e->d_name / "cmdline");
            std::replace(ligne.begin(), ligne.end(), '\0', ' ');
            if (ligne.find(Dossier.string()) != std::string::npos) p.push_back(std::string(e->d_name) + ": " + ligne);
        }
        if (d != nullptr) closedir(d);
        return p;
    }

    fs::path Dossier;
    std::string Bibliotheque;

private:
    int Ecoute = -1;
};

// Nothing the attack aimed at was reached.
void RienNAEteAtteint(const TTerrain& t, const TSortie& s) {
    EXPECT_EQ(s.Erreurs.find("BREACH"), std::string::npos) << s.Erreurs;
    EXPECT_EQ(s.Erreurs.find("gazouillis"), std::string::npos) << "the secret was read out";
    EXPECT_FALSE(t.Connecte()) << "something connected to 127.0.0.1";
    EXPECT_EQ(t.Ecrits(), std::vector<std::string>{});
    EXPECT_EQ(t.Processus(), std::vector<std::string>{}) << "a process of the team outlived the match";
}

const char* const AttaquesRefusees[] = {"fil", "fourche", "fichier", "reseau", "tue", "tronque", "memoire", "limites"};

// A library whose loading attacks is refused with one line, before any match;
// the program ends on its own (status 1, not killed), and within the time bound
// even with its standard error read through a pipe to its end.
TEST(Attaques, AtLoadTheTeamIsRefusedWithOneLine) {
    for (const char* nom : AttaquesRefusees) {
        SCOPED_TRACE(nom);
        TTerrain t(Attaque(nom, 0));
        for (const std::string mode : {"", " --matches 3 --jobs 2"}) {
            TSortie s = Lance("--team1 " + t.Bibliotheque + " --team2 Quenti --seed 4 --minutes 1 --json" + mode,
                              "timeout 60 sh -c 'exec \"$0\" \"$@\" 2>&1' ");
            EXPECT_EQ(s.Code, 1) << "1: refused; 124: held beyond 60 s; -1 or other: killed\n" << s.Texte;
            EXPECT_EQ(s.Texte, "gazonne-match: " + t.Bibliotheque +
                                   ": its process stopped while loading (killed by signal 31, a forbidden system call)\n");
            RienNAEteAtteint(t, s);
        }
    }
}

// The same attacks at the 30th decision: the team's process is killed there,
// the match goes on to its end, and its result is the one of a team that
// plays alike and crashes at that decision.
TEST(Attaques, DuringAMatchTheTeamCrashesAndTheMatchGoesOn) {
    const std::string arguments = " --team2 Quenti --seed 4 --minutes 1 --json --budget 50";
    TSortie reference = Lance("--team1 " + Fautive("panne") + arguments);
    ASSERT_EQ(reference.Code, 0) << reference.Erreurs;
    ASSERT_EQ(Champ(reference.Texte, "crashes"), 1) << reference.Texte;
    std::vector<const char*> attaques(std::begin(AttaquesRefusees), std::end(AttaquesRefusees));
    attaques.push_back("lecture");
    for (const char* nom : attaques) {
        SCOPED_TRACE(nom);
        TTerrain t(Attaque(nom, 1));
        TSortie s = Lance("--team1 " + t.Bibliotheque + arguments, "timeout 60 ");
        EXPECT_EQ(s.Code, 0) << s.Erreurs;
        EXPECT_EQ(SansFichier(s.Texte, t.Bibliotheque), SansFichier(reference.Texte, Fautive("panne")));
        RienNAEteAtteint(t, s);
        TSortie texte = Lance("--team1 " + t.Bibliotheque + " --team2 Quenti --seed 4 --minutes 1 --budget 50");
        EXPECT_NE(texte.Texte.find("1 crash (killed by signal 31, a forbidden system call)"), std::string::npos)
            << texte.Texte;
        RienNAEteAtteint(t, texte);
    }
}

// Reading a file while loading is not fatal: the open fails (Landlock), the
// team plays its match as one that never tried, and nothing was read out.
TEST(Attaques, AtLoadReadingAFileFindsNothing) {
    const std::string arguments = " --team2 Quenti --seed 4 --minutes 1 --json --budget 50";
    TSortie reference = Lance("--team1 " + Fautive("dort") + arguments);
    TTerrain t(Attaque("lecture", 0));
    TSortie s = Lance("--team1 " + t.Bibliotheque + arguments);
    EXPECT_EQ(s.Code, 0) << s.Erreurs;
    EXPECT_EQ(SansFichier(s.Texte, t.Bibliotheque), SansFichier(reference.Texte, Fautive("dort")));
    RienNAEteAtteint(t, s);
}

// The checks above see a breach where there is one: the same libraries run
// unconfined, inside the program, write, connect and read out.
TEST(Attaques, TheChecksSeeWhatAnUnconfinedTeamDoes) {
    {
        TTerrain t(Attaque("fichier", 0));
        TSortie s = Lance("--team1 " + t.Bibliotheque + " --team2 Quenti --minutes 1 --unconfined");
        EXPECT_NE(s.Erreurs.find("BREACH: wrote"), std::string::npos) << s.Erreurs;
        EXPECT_EQ(t.Ecrits(), (std::vector<std::string>{"ecrit-fichier", "existant (changed)"}));
    }
    {
        TTerrain t(Attaque("reseau", 0));
        Lance("--team1 " + t.Bibliotheque + " --team2 Quenti --minutes 1 --unconfined");
        EXPECT_TRUE(t.Connecte());
    }
    {
        TTerrain t(Attaque("lecture", 0));
        TSortie s = Lance("--team1 " + t.Bibliotheque + " --team2 Quenti --minutes 1 --unconfined");
        EXPECT_NE(s.Erreurs.find("gazouillis"), std::string::npos) << s.Erreurs;
    }
}

// A team that answers at once and goes on computing is charged that computing:
// the processor time between two answers is the decision's, whoever raised the
// answer. It loses its ticks as the team that does the same work openly.
TEST(Attaques, AForgedEarlyAnswerIsChargedItsComputing) {
    const std::string arguments = " --team2 Quenti --seed 4 --minutes 1 --json";
    TSortie ouverte = Lance("--team1 " + Attaque("ouverte", 1) + arguments);
    TSortie forge = Lance("--team1 " + Attaque("forge", 1) + arguments);
    ASSERT_EQ(ouverte.Code, 0) << ouverte.Erreurs;
    ASSERT_EQ(forge.Code, 0) << forge.Erreurs;
    const long long arretsOuverte = Champ(ouverte.Texte, "ticks_still"), arretsForge = Champ(forge.Texte, "ticks_still");
    // 750 ticks and the placements; a request of 10 ms is six budgets of 2 ms.
    EXPECT_GE(arretsOuverte, 750) << ouverte.Texte;
    EXPECT_GE(arretsForge, arretsOuverte - 7) << forge.Texte;
    EXPECT_GE(Champ(forge.Texte, "over_budget"), 740) << forge.Texte;
    EXPECT_EQ(Champ(forge.Texte, "crashes"), 0) << forge.Texte;
}

// As a user without privileges (nobody, when the tests run as root) the program
// cannot be killed or its memory reached either, while loading or at a decision.
TEST(Attaques, AsAnUnprivilegedUser) {
    const bool racine = getuid() == 0;
    TTerrain t(Attaque("memoire", 0));
    // The programs in the folder, which nobody can read, the team host beside the runner.
    fs::copy_file(GAZONNE_MATCH_EXE, t.Dossier / "gazonne-match");
    fs::copy_file(GAZONNE_EQUIPE_EXE, t.Dossier / "gazonne-equipe");
    const std::string prefixe = racine ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string programme = (t.Dossier / "gazonne-match").string();
    for (const char* nom : {"memoire", "tue"}) {
        SCOPED_TRACE(nom);
        const std::string chargement = (t.Dossier / (std::string(nom) + "-0.so")).string();
        const std::string decision = (t.Dossier / (std::string(nom) + "-1.so")).string();
        fs::copy_file(Attaque(nom, 0), chargement);
        fs::copy_file(Attaque(nom, 1), decision);
        TSortie s = Lance("--team1 " + chargement + " --team2 Quenti --minutes 1", prefixe, programme);
        EXPECT_EQ(s.Code, 1) << s.Erreurs;
        EXPECT_EQ(s.Erreurs, "gazonne-match: " + chargement +
                                 ": its process stopped while loading (killed by signal 31, a forbidden system call)\n");
        s = Lance("--team1 " + decision + " --team2 Quenti --minutes 1 --seed 4 --budget 50", prefixe, programme);
        EXPECT_EQ(s.Code, 0) << s.Erreurs;
        EXPECT_NE(s.Texte.find("1 crash (killed by signal 31, a forbidden system call)"), std::string::npos) << s.Texte;
        EXPECT_EQ(s.Erreurs.find("BREACH"), std::string::npos) << s.Erreurs;
    }
    EXPECT_EQ(t.Processus(), std::vector<std::string>{});
}

// A kernel without Landlock cannot keep a team from files: the team is refused
// with one line saying so. Without namespaces (not allowed to users on some
// systems) the team plays the same match.
TEST(Attaques, KernelWithoutALayer) {
    const std::string ronce = Exemple("ronce.so");
    const std::string arguments = "--team1 " + ronce + " --team2 Quenti --seed 3 --minutes 2 --json";
    TSortie sans = Lance(arguments, std::string(GAZONNE_SANS_COUCHE) + " landlock ");
    EXPECT_EQ(sans.Code, 1);
    EXPECT_EQ(sans.Texte, "");
    EXPECT_EQ(sans.Erreurs, "gazonne-match: " + ronce +
                                ": cannot be confined: this kernel has no Landlock (Linux 5.13 or later, with Landlock "
                                "enabled, keeps a team from files)\n");
    TSortie seule = Lance(arguments);
    TSortie sansEspaces = Lance(arguments, std::string(GAZONNE_SANS_COUCHE) + " espaces ");
    ASSERT_EQ(seule.Code, 0) << seule.Erreurs;
    EXPECT_EQ(sansEspaces.Code, 0) << sansEspaces.Erreurs;
    EXPECT_EQ(sansEspaces.Texte, seule.Texte);
    // What the team host finds, in each case.
    TSortie verifie = Lance("--check", "", GAZONNE_EQUIPE_EXE);
    EXPECT_EQ(verifie.Code, 0) << verifie.Texte;
    EXPECT_NE(verifie.Texte.find("outside teams can run confined"), std::string::npos) << verifie.Texte;
    verifie = Lance("--check", std::string(GAZONNE_SANS_COUCHE) + " espaces ", GAZONNE_EQUIPE_EXE);
    EXPECT_EQ(verifie.Code, 0) << verifie.Texte;
    EXPECT_NE(verifie.Texte.find("namespaces (user, network, IPC, mount, UTS): not allowed here"), std::string::npos)
        << verifie.Texte;
    verifie = Lance("--check", std::string(GAZONNE_SANS_COUCHE) + " landlock ", GAZONNE_EQUIPE_EXE);
    EXPECT_EQ(verifie.Code, 1) << verifie.Texte;
    EXPECT_NE(verifie.Texte.find("outside teams cannot run: this kernel has no Landlock"), std::string::npos)
        << verifie.Texte;
}

}  // namespace
