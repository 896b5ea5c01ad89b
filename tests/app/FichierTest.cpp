// The file layer: what stands in place of a file of ours is never followed,
// waited on, truncated or deleted; an unreadable file is never rewritten; a
// write is whole or absent; what a killed run left behind goes at the next start.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/Fichier.h"
#include "app/FichierRalenti.h"
#include "app/Options.h"
#include "app/Profil.h"

namespace fs = std::filesystem;

namespace {

struct Bac {
    fs::path Chemin;
    Bac() {
        char modele[] = "/tmp/gazonne-fichier-XXXXXX";
        Chemin = mkdtemp(modele);
        chmod(Chemin.c_str(), 0777);  // a child running as another user works here too
    }
    ~Bac() {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(Chemin, ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::remove_all(Chemin, ec);
    }
    std::string operator/(const std::string& nom) const { return (Chemin / nom).string(); }
};

void Ecrit(const std::string& fichier, const std::string& texte) { std::ofstream(fichier, std::ios::binary) << texte; }

std::string Lit(const std::string& fichier) {
    std::ifstream f(fichier, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// What a path is, as lstat sees it, and its content when it is a regular file.
std::string Empreinte(const std::string& chemin) {
    struct stat s;
    if (lstat(chemin.c_str(), &s) != 0) return "absent";
    std::string e = std::to_string(s.st_mode);
    if (S_ISREG(s.st_mode)) e += ":" + Lit(chemin);
    if (S_ISLNK(s.st_mode)) e += ":" + fs::read_symlink(chemin).string();
    return e;
}

// The kinds of thing that may stand where a file of ours should be.
struct TCasChemin {
    const char* Nom;
    std::function<bool(const std::string& chemin, const std::string& dehors)> Pose;  // false: cannot be made here
};

const TCasChemin CasChemins[] = {
    {"dossier", [](const std::string& c, const std::string&) { return mkdir(c.c_str(), 0755) == 0; }},
    {"fifo", [](const std::string& c, const std::string&) { return mkfifo(c.c_str(), 0644) == 0; }},
    {"lien vers un fichier dehors", [](const std::string& c, const std::string& d) { return symlink(d.c_str(), c.c_str()) == 0; }},
    {"lien casse", [](const std::string& c, const std::string& d) { return symlink((d + ".nulle-part").c_str(), c.c_str()) == 0; }},
    {"peripherique", [](const std::string& c, const std::string&) { return mknod(c.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
};

// Every operation the programs do on one of their files, each expected to refuse.
struct TOperation {
    const char* Nom;
    std::function<bool(const std::string& dossier, const std::string& fichier, std::string& erreur)> Fait;
};

const TOperation Operations[] = {
    {"lecture", [](const std::string&, const std::string& f, std::string& e) {
         std::string contenu;
         return LitFichier(f, contenu, e) != TEtatFichier::Illisible;
     }},
    {"remplacement", [](const std::string&, const std::string& f, std::string& e) { return RemplaceFichier(f, "x", e); }},
    {"ajout d'un bloc", [](const std::string&, const std::string& f, std::string& e) { return AjouteAuFichier(f, "x", e); }},
    {"suppression au debut du match", [](const std::string&, const std::string& f, std::string& e) {
         TAjouts ajouts(f);
         return CommenceAjouts(ajouts, e);
     }},
    {"ajout d'un bloc de ralenti", [](const std::string&, const std::string& f, std::string& e) {
         TAjouts ajouts(f);
         return AjouteBloc(ajouts, "Score=1;0\r\n", e);
     }},
    {"--replay", [](const std::string&, const std::string& f, std::string& e) { return CheminRalentiUtilisable(f, e); }},
    {"profil (registry.ini, system.ini)", [](const std::string&, const std::string& f, std::string& e) {
         return EcritProfil(f, "boot", "SCRNSAVE.EXE", "x", &e);
     }},
    {"lecture des options", [](const std::string& d, const std::string&, std::string& e) {
         TEtatFichier etat;
         LireOptions(d, &etat, &e);
         return etat != TEtatFichier::Illisible;
     }},
    {"ecriture des options", [](const std::string& d, const std::string&, std::string& e) {
         return EcrireOptions(d, Toptions{}, &e);
     }},
};

}  // namespace

TEST(Fichier, RienALaPlaceDUnFichierNEstSuiviTronqueNiEfface) {
    for (const TCasChemin& cas : CasChemins) {
        for (const TOperation& op : Operations) {
            Bac bac;
            const std::string fichier = bac / "Gazonne.ini";  // the options' name: the same path for every operation
            const std::string dehors = bac / "dehors.txt";
            Ecrit(dehors, "le fichier de l'utilisateur\n");
            if (!cas.Pose(fichier, dehors)) {
                ASSERT_NE(getuid(), 0u) << cas.Nom;  // only a device needs root
                continue;
            }
            const std::string avant = Empreinte(fichier);
            std::string erreur;
            EXPECT_FALSE(op.Fait(bac.Chemin.string() + "/", fichier, erreur)) << cas.Nom << ", " << op.Nom;
            EXPECT_NE(erreur.find("Gazonne.ini"), std::string::npos) << cas.Nom << ", " << op.Nom << ": " << erreur;
            EXPECT_EQ(Empreinte(fichier), avant) << cas.Nom << ", " << op.Nom;
            EXPECT_EQ(Lit(dehors), "le fichier de l'utilisateur\n") << cas.Nom << ", " << op.Nom;
            int entrees = 0;
            for ([[maybe_unused]] auto& e : fs::directory_iterator(bac.Chemin)) ++entrees;
            EXPECT_EQ(entrees, 2) << cas.Nom << ", " << op.Nom << ": a temporary was left";
        }
    }
}

namespace {

// Runs f as an ordinary user (nobody when we are root) in a child; its result.
bool CommeUtilisateur(const std::function<bool()>& f) {
    pid_t pid = fork();
    if (pid == 0) {
        if (getuid() == 0) {
            const passwd* p = getpwnam("nobody");
            if (p == nullptr || setgid(p->pw_gid) != 0 || setuid(p->pw_uid) != 0) _exit(3);
        }
        _exit(f() ? 0 : 1);
    }
    int statut = 0;
    waitpid(pid, &statut, 0);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) <= 1) << "the child could not become an ordinary user";
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

}  // namespace

TEST(Fichier, UnFichierIllisibleNEstJamaisReecrit) {
    for (const TOperation& op : Operations) {
        Bac bac;
        const std::string fichier = bac / "Gazonne.ini";
        Ecrit(fichier, "[ECRAN]\r\nLARGEUR=1024\r\n[AUTRE]\r\nX=1\r\n");
        chmod(fichier.c_str(), 0);
        const std::string avant = Empreinte(fichier);
        const std::string dossier = bac.Chemin.string() + "/";
        EXPECT_FALSE(CommeUtilisateur([&] {
            std::string erreur;
            const bool fait = op.Fait(dossier, fichier, erreur);
            return fait || erreur.find("Gazonne.ini") == std::string::npos;
        })) << op.Nom;
        EXPECT_EQ(Empreinte(fichier), avant) << op.Nom;
    }
}

TEST(Fichier, DossierEnLectureSeule) {
    Bac bac;
    const std::string fichier = bac / "Ralenti.txt";
    Ecrit(fichier, "Score=1;0\r\n");
    chmod(bac.Chemin.c_str(), 0555);
    EXPECT_FALSE(CommeUtilisateur([&] {
        std::string erreur;
        return AjouteAuFichier(fichier, "bloc", erreur) || RemplaceFichier(bac / "Gazonne.ini", "x", erreur) ||
               EcritProfil(bac / "registry.ini", "S", "K", "V", &erreur);
    }));
    EXPECT_EQ(Lit(fichier), "Score=1;0\r\n");
    int entrees = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(bac.Chemin)) ++entrees;
    EXPECT_EQ(entrees, 1);
}

TEST(Fichier, LeModeDUnFichierReecritEstGarde) {
    Bac bac;
    const std::string fichier = bac / "registry.ini";
    Ecrit(fichier, "[AUTRE]\nX=1\n");
    chmod(fichier.c_str(), 0640);
    ASSERT_TRUE(EcritProfil(fichier, "CLE", "Path", "/jeux/"));
    struct stat s;
    ASSERT_EQ(stat(fichier.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0640u);
    EXPECT_EQ(Lit(fichier), "[AUTRE]\r\nX=1\r\n[CLE]\r\nPath=/jeux/\r\n");
}

TEST(Fichier, AjoutEntierEtALaSuite) {
    Bac bac;
    const std::string fichier = bac / "Ralenti.txt";
    std::string attendu;
    std::string erreur;
    for (int i = 0; i < 40; ++i) {
        const std::string bloc = "Score=" + std::to_string(i) + ";0\r\n" + std::string(100000 + i, 'a' + i % 26);
        ASSERT_TRUE(AjouteAuFichier(fichier, bloc, erreur)) << erreur;
        attendu += bloc;
    }
    EXPECT_EQ(Lit(fichier), attendu);
    int entrees = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(bac.Chemin)) ++entrees;
    EXPECT_EQ(entrees, 1);
}

TEST(Fichier, BlocsAjoutesSansRecopierLeFichier) {
    Bac bac;
    const std::string fichier = bac / "Ralenti.txt";
    Ecrit(fichier, "Score=1;0\r\n");  // a file already there is kept and added to
    std::string attendu = "Score=1;0\r\n", erreur;
    {
        TAjouts ajouts(fichier);
        for (int i = 0; i < 7; ++i) {
            const std::string bloc = "Score=" + std::to_string(i) + ";0\r\n" + std::string(5000 + i, 'a' + i);
            ASSERT_TRUE(AjouteBloc(ajouts, bloc, erreur)) << erreur;
            attendu += bloc;
            EXPECT_EQ(Lit(fichier), attendu) << "after block " << i;
        }
        ASSERT_TRUE(CommenceAjouts(ajouts, erreur)) << erreur;  // a new match: the file goes
        EXPECT_FALSE(fs::exists(fichier));
        ASSERT_TRUE(AjouteBloc(ajouts, "Score=0;1\r\n", erreur));
        EXPECT_EQ(Lit(fichier), "Score=0;1\r\n");
    }
    int entrees = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(bac.Chemin)) ++entrees;
    EXPECT_EQ(entrees, 1);  // the copies went with the writer
}

TEST(Fichier, LesTemporairesDesRunsTuesSontEnleves) {
    Bac bac;
    pid_t mort = fork();
    if (mort == 0) _exit(0);
    waitpid(mort, nullptr, 0);  // a process that is gone
    const std::string m = std::to_string(mort), vivant = std::to_string(getpid());
    const std::string dehors = bac / "dehors.txt";
    Ecrit(dehors, "dehors");
    Ecrit(bac / ("Ralenti.txt.gazonne-" + m + "-a1B2c3"), "bloc");
    Ecrit(bac / "Ralenti.txt.tmp", "ancien nom fixe");
    Ecrit(bac / ".gazonne-essai", "");
    Ecrit(bac / ("Gazonne.ini.gazonne-" + vivant + "-zzzzzz"), "en cours d'ecriture");
    Ecrit(bac / ("Autre.txt.gazonne-" + m + "-a1B2c3"), "pas a nous");
    Ecrit(bac / ("Gazonne.ini.gazonne-" + m + "-court"), "pas notre forme");
    symlink(dehors.c_str(), (bac / ("Gazonne.ini.gazonne-" + m + "-lien00")).c_str());
    fs::create_directory(bac / ("Ralenti.txt.gazonne-" + m + "-dossie"));
    EXPECT_EQ(NettoieTemporaires(bac.Chemin.string(), {"Gazonne.ini", "Ralenti.txt"}), 3);
    EXPECT_FALSE(fs::exists(bac / ("Ralenti.txt.gazonne-" + m + "-a1B2c3")));
    EXPECT_FALSE(fs::exists(bac / "Ralenti.txt.tmp"));
    EXPECT_FALSE(fs::exists(bac / ".gazonne-essai"));
    EXPECT_TRUE(fs::exists(bac / ("Gazonne.ini.gazonne-" + vivant + "-zzzzzz")));
    EXPECT_TRUE(fs::exists(bac / ("Autre.txt.gazonne-" + m + "-a1B2c3")));
    EXPECT_TRUE(fs::exists(bac / ("Gazonne.ini.gazonne-" + m + "-court")));
    EXPECT_TRUE(fs::is_symlink(bac / ("Gazonne.ini.gazonne-" + m + "-lien00")));
    EXPECT_TRUE(fs::is_directory(bac / ("Ralenti.txt.gazonne-" + m + "-dossie")));
    EXPECT_EQ(Lit(dehors), "dehors");
}

TEST(Fichier, RalentiDUnePartieSeulementRemplace) {
    Bac bac;
    struct TCas {
        const char* Contenu;  // nullptr: no file
        bool Utilisable;
    } cas[] = {
        {nullptr, true},
        {"", true},
        {"Score=1;0\r\nE1:1;2;3|", true},
        {"Score=12;345\r\nE1:", true},
        {"Score=1;0\nE1:", false},        // not our line ends
        {"mes notes\n", false},
        {"Score=;0\r\nE1:", false},
    };
    for (const TCas& c : cas) {
        const std::string fichier = bac / "f.txt";
        fs::remove(fichier);
        if (c.Contenu != nullptr) Ecrit(fichier, c.Contenu);
        std::string erreur;
        EXPECT_EQ(CheminRalentiUtilisable(fichier, erreur), c.Utilisable) << (c.Contenu ? c.Contenu : "(none)");
        if (!c.Utilisable) {
            EXPECT_NE(erreur.find("f.txt"), std::string::npos);
        }
    }
}

TEST(Options, LimitesDuFichierCommeCellesDesSwitches) {
    Bac bac;
    Ecrit(bac / "Gazonne.ini", "[ECRAN]\nLARGEUR=-640\nHAUTEUR=-1\nBITCOUNT=-16\n");
    const Toptions o = LireOptions(bac.Chemin.string() + "/");
    EXPECT_EQ(o.Largeur, 800);
    EXPECT_EQ(o.Hauteur, 600);
    EXPECT_EQ(o.BitCount, 16);
}

TEST(Options, CROuNULDansUneLigneNePerdPasLaValeur) {
    const struct {
        std::string Contenu;
        std::int32_t Largeur, Hauteur;
    } cas[] = {
        {"[ECRAN]\rLARGEUR=1024\rHAUTEUR=768\r", 1024, 768},             // old Mac line ends
        {"[ECRAN]\r\nLARGEUR=1024\rHAUTEUR=768\r\n", 1024, 768},         // a lone CR inside
        {std::string("[ECRAN]\nLARGEUR=1024\0zz\nHAUTEUR=768\n", 36), 1024, 768},  // a NUL ends the text
    };
    for (const auto& c : cas) {
        Bac bac;
        Ecrit(bac / "Gazonne.ini", c.Contenu);
        TEtatFichier etat;
        const Toptions o = LireOptions(bac.Chemin.string() + "/", &etat);
        EXPECT_EQ(etat, TEtatFichier::Lu);
        EXPECT_EQ(o.Largeur, c.Largeur);
        EXPECT_EQ(o.Hauteur, c.Hauteur);
        // Saved again, the values stay.
        ASSERT_TRUE(EcrireOptions(bac.Chemin.string() + "/", o));
        const Toptions relu = LireOptions(bac.Chemin.string() + "/");
        EXPECT_EQ(relu.Largeur, c.Largeur);
        EXPECT_EQ(relu.Hauteur, c.Hauteur);
    }
}

namespace {

// What an attacker may plant at a temporary name: a link to the user's file, a link to
// nowhere, a hard link to the user's file, a folder.
void Plante(const std::string& nom, const std::string& dehors, int genre) {
    switch (genre % 4) {
        case 0: ASSERT_EQ(symlink(dehors.c_str(), nom.c_str()), 0) << nom; break;
        case 1: ASSERT_EQ(symlink((dehors + ".nulle-part").c_str(), nom.c_str()), 0) << nom; break;
        case 2: ASSERT_EQ(link(dehors.c_str(), nom.c_str()), 0) << nom; break;
        default: ASSERT_EQ(mkdir(nom.c_str(), 0755), 0) << nom; break;
    }
}

}  // namespace

// The temporary names are drawn at random; with the seed fixed the test knows the names the
// next writes will try and plants something at each of them first. Creation is exclusive:
// every write must step over what is there, and fail with the file's name when all is taken.
TEST(Fichier, RienDePlanteAuxNomsTemporairesNEstSuivi) {
    for (const int plantes : {12, EssaisTemporaire}) {
        for (const TOperation& op : Operations) {
            if (std::string(op.Nom) == "--replay" || std::string(op.Nom) == "lecture" ||
                std::string(op.Nom) == "lecture des options" || std::string(op.Nom) == "suppression au debut du match")
                continue;  // these write nothing
            Bac bac;
            const std::string fichier = bac / "Gazonne.ini", dehors = bac / "dehors.txt";
            Ecrit(dehors, "le fichier de l'utilisateur\n");
            Ecrit(fichier, "[AUTRE]\r\nX=1\r\n");
            const std::uint64_t graine = 20260 + static_cast<std::uint64_t>(plantes);
            GraineTemporaires(graine);
            const std::string prefixe = PrefixeTemporaire(fichier) + std::to_string(getpid()) + "-";
            for (int r = 0; r < plantes; ++r) Plante(prefixe + PartieUnique(graine, static_cast<std::uint64_t>(r)), dehors, r);
            std::string erreur;
            const bool fait = op.Fait(bac.Chemin.string() + "/", fichier, erreur);
            EXPECT_EQ(fait, plantes < EssaisTemporaire) << op.Nom << ": " << erreur;
            EXPECT_EQ(NatureChemin(fichier), TNatureChemin::Ordinaire) << op.Nom;
            if (fait) {
                EXPECT_NE(Lit(fichier), "[AUTRE]\r\nX=1\r\n") << op.Nom << ": nothing was written";
            } else {
                EXPECT_NE(erreur.find("Gazonne.ini"), std::string::npos) << op.Nom << ": " << erreur;
                EXPECT_EQ(Lit(fichier), "[AUTRE]\r\nX=1\r\n") << op.Nom;
            }
            EXPECT_EQ(Lit(dehors), "le fichier de l'utilisateur\n") << op.Nom << ", " << plantes << " names taken";
            for (int r = 0; r < plantes; ++r) {
                const std::string nom = prefixe + PartieUnique(graine, static_cast<std::uint64_t>(r));
                struct stat s;
                ASSERT_EQ(lstat(nom.c_str(), &s), 0) << op.Nom << ": " << nom << " went";
                EXPECT_EQ(r % 4 == 0 || r % 4 == 1, S_ISLNK(s.st_mode)) << op.Nom << ": " << nom;
            }
        }
    }
}
