// The profile files' rules and the options file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Adresses.h"
#include "app/Intro.h"
#include "app/Options.h"
#include "app/Profil.h"

namespace fs = std::filesystem;

namespace {

struct DossierTemporaire {
    fs::path Chemin;
    // mkdtemp replaces the six X's in place and creates the folder, so the pattern has to be a
    // writable char array and not a string literal; the folder then gives each test files of its
    // own.
    DossierTemporaire() {
        char modele[] = "/tmp/gazonne-profil-XXXXXX";
        Chemin = mkdtemp(modele);
    }
    ~DossierTemporaire() {
        std::error_code ec;
        // Owner read, write and search rights are restored first so remove_all can enter and empty
        // the folder whatever mode it was left in; the error_code overloads keep the destructor
        // from throwing.
        fs::permissions(Chemin, fs::perms::owner_all, ec);
        fs::remove_all(Chemin, ec);
    }
    // The trailing '/' lets callers append a file name directly, the form the options functions
    // take their folder in.
    std::string Dossier() const { return Chemin.string() + "/"; }
};

// Binary mode writes the text byte for byte, so "\r\n", lone "\n" and byte-order marks reach the
// file exactly as given.
void Ecrit(const std::string& fichier, const std::string& texte) { std::ofstream(fichier, std::ios::binary) << texte; }

// Read in binary so comparisons see the exact bytes and line ends the code under test wrote.
std::string Lit(const std::string& fichier) {
    std::ifstream f(fichier, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

// One reading case: the file's content, the section and key asked for, and the value LitProfil
// must return when its default is "defaut".
struct CasLecture {
    const char* Contenu;
    const char* Section;
    const char* Cle;
    const char* Attendu;
};

TEST(Profil, LectureSelonLesReglesDesProfils) {
    const CasLecture cas[] = {
        {"[ECRAN]\r\nLARGEUR=1024\r\n", "ECRAN", "LARGEUR", "1024"},
        {"[ecran]\nlargeur=1024\n", "ECRAN", "LARGEUR", "1024"},                 // names without regard to case
        {"  [ ECRAN ]  \n  LARGEUR  =   1024   \n", "ECRAN", "LARGEUR", "1024"},  // blanks trimmed
        {"[ECRAN]\nPILOTE=\"x11\"\n", "ECRAN", "PILOTE", "x11"},                  // matching quotes unwrapped
        {"[ECRAN]\nPILOTE='x11'\n", "ECRAN", "PILOTE", "x11"},
        {"[ECRAN]\nPILOTE=\"x11'\n", "ECRAN", "PILOTE", "\"x11'"},                // quotes that do not match stay
        {"[ECRAN]\n;LARGEUR=640\nLARGEUR=1024\n", "ECRAN", "LARGEUR", "1024"},    // a comment line
        {"[ECRAN]\nPILOTE=a;b\n", "ECRAN", "PILOTE", "a;b"},                      // ';' inside a value is text
        {"[ECRAN]\nLARGEUR=1\nLARGEUR=2\n", "ECRAN", "LARGEUR", "1"},             // the first key wins
        {"[OPTIONS]\nLARGEUR=1\n[ECRAN]\nHAUTEUR=2\n", "ECRAN", "LARGEUR", "defaut"},  // key of another section
        {"[ECRAN]\nLARGEUR=a=b\n", "ECRAN", "LARGEUR", "a=b"},                     // only the first '=' splits
        {"", "ECRAN", "LARGEUR", "defaut"},
    };
    DossierTemporaire d;
    const std::string fichier = d.Dossier() + "p.ini";
    // Every case rewrites the same file, so no case sees the content of the one before.
    for (const CasLecture& c : cas) {
        Ecrit(fichier, c.Contenu);
        EXPECT_EQ(LitProfil(fichier, c.Section, c.Cle, "defaut"), c.Attendu) << c.Contenu;
    }
    // A file that does not exist yields the caller's default.
    EXPECT_EQ(LitProfil(d.Dossier() + "absent.ini", "ECRAN", "LARGEUR", "800"), "800");
}

TEST(Profil, ValeurCoupeeA2047Caracteres) {
    DossierTemporaire d;
    const std::string fichier = d.Dossier() + "p.ini";
    // A 3000-character value comes back cut to its first 2047 characters.
    Ecrit(fichier, "[S]\nK=" + std::string(3000, 'x') + "\n");
    EXPECT_EQ(LitProfil(fichier, "S", "K", ""), std::string(2047, 'x'));
}

TEST(Profil, EcritureGardeLesAutresSectionsEtCles) {
    DossierTemporaire d;
    const std::string fichier = d.Dossier() + "p.ini";
    Ecrit(fichier, "; notes\n[Autre]\nX=1\n\n[ecran]\nlargeur=640\nAUTRE=ok\n\n[Fin]\nY=2\n");
    ASSERT_TRUE(EcritProfil(fichier, "ECRAN", {{"LARGEUR", "1024"}, {"HAUTEUR", "768"}}));
    // Expected: the comment line, blank lines, the other sections and the section's own spelling
    // "[ecran]" are kept; the existing key is replaced where it stood, under the name as passed
    // ("LARGEUR"); the new key "HAUTEUR" is appended after the section's last key, before its
    // blank line; every line now ends in CRLF.
    EXPECT_EQ(Lit(fichier),
              "; notes\r\n[Autre]\r\nX=1\r\n\r\n[ecran]\r\nLARGEUR=1024\r\nAUTRE=ok\r\nHAUTEUR=768\r\n\r\n[Fin]\r\nY=2\r\n");
    // A section absent from the file is added, and can then be read back with names in any case.
    ASSERT_TRUE(EcritProfil(fichier, "NOUVELLE", "Z", "3"));
    EXPECT_EQ(LitProfil(fichier, "nouvelle", "z", ""), "3");
    EXPECT_EQ(LitProfil(fichier, "Autre", "X", ""), "1");
    // No "p.ini.tmp" may remain beside the file after a successful write.
    EXPECT_FALSE(fs::exists(fichier + ".tmp"));
}

TEST(Profil, EcritureImpossibleLaisseLeFichier) {
    DossierTemporaire d;
    const std::string fichier = d.Dossier() + "p.ini";
    Ecrit(fichier, "[S]\nK=1\n");
    // Files may grow to 4 bytes only (root included): the new file cannot be written.
    rlimit avant{};
    getrlimit(RLIMIT_FSIZE, &avant);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignored, it
    // lets the write fail with an error that the code must report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit petit = avant;
    petit.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &petit);
    std::string erreur;
    EXPECT_FALSE(EcritProfil(fichier, "S", "K", "2", &erreur));
    // The old limit comes back right after the call, before any other file is read or written.
    setrlimit(RLIMIT_FSIZE, &avant);
    // The message names the file that could not be written.
    EXPECT_NE(erreur.find("p.ini"), std::string::npos) << erreur;
    // Still the original bytes with their LF endings: the file was not rewritten.
    EXPECT_EQ(Lit(fichier), "[S]\nK=1\n");
    // Only p.ini is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(d.Chemin), fs::directory_iterator()), 1);  // no temporary left
}

TEST(Profil, EcritureDansUnDossierAbsentEchoue) {
    std::string erreur;
    // A folder that does not exist makes the write fail, with the file named in the message.
    EXPECT_FALSE(EcritProfil("/nonexistent-gazonne/p.ini", "S", "K", "2", &erreur));
    EXPECT_NE(erreur.find("p.ini"), std::string::npos);
}

TEST(Options, SansFichierLesValeursParDefaut) {
    DossierTemporaire d;
    // No Gazonne.ini in the folder: each field takes its default.
    const Toptions o = LireOptions(d.Dossier());
    EXPECT_EQ(o.Largeur, 800);
    EXPECT_EQ(o.Hauteur, 600);
    EXPECT_EQ(o.BitCount, 16);
    EXPECT_EQ(o.PiloteAuto, 1);
    EXPECT_EQ(o.Pilote, "");
    EXPECT_EQ(o.VSync, 1);
    EXPECT_EQ(o.LimiterFPS, 0);
    EXPECT_EQ(o.JouerSon, 1);
}

TEST(Options, EcritureDansLOrdreDuFichier) {
    DossierTemporaire d;
    Toptions o;
    o.Pilote = "x11";
    ASSERT_TRUE(EcrireOptions(d.Dossier(), o));
    EXPECT_EQ(FichierOptions(d.Dossier()), d.Dossier() + "Gazonne.ini");
    // Keys come out section by section in a fixed order, each line ending in CRLF, with PILOTE
    // written as its plain text.
    EXPECT_EQ(Lit(d.Dossier() + "Gazonne.ini"),
              "[ECRAN]\r\nLARGEUR=800\r\nHAUTEUR=600\r\nBITCOUNT=16\r\nPILOTEAUTO=1\r\nPILOTE=x11\r\nVSYNC=1\r\n"
              "[OPTIONS]\r\nLIMITERFPS=0\r\nJOUERSON=1\r\n");
}

// Every field gets a non-default value, JouerSon 2 included, and must survive a write and a read
// unchanged, so the reader keeps values other than 0 and 1.
TEST(Options, AllerRetour) {
    DossierTemporaire d;
    Toptions o;
    o.Largeur = 1280;
    o.Hauteur = 1024;
    o.BitCount = 32;
    o.PiloteAuto = 0;
    o.Pilote = "wayland";
    o.VSync = 0;
    o.LimiterFPS = 1;
    o.JouerSon = 2;
    ASSERT_TRUE(EcrireOptions(d.Dossier(), o));
    const Toptions l = LireOptions(d.Dossier());
    EXPECT_EQ(l.Largeur, 1280);
    EXPECT_EQ(l.Hauteur, 1024);
    EXPECT_EQ(l.BitCount, 32);
    EXPECT_EQ(l.PiloteAuto, 0);
    EXPECT_EQ(l.Pilote, "wayland");
    EXPECT_EQ(l.VSync, 0);
    EXPECT_EQ(l.LimiterFPS, 1);
    EXPECT_EQ(l.JouerSon, 2);
}

TEST(Options, NombreInvalidePrendSaValeurParDefaut) {
    DossierTemporaire d;
    // "abc", "12.5", a number too large for an int, and an empty value all fall back to the
    // default; " 0 " is trimmed, and "+1" and "-3" are read as signed integers.
    Ecrit(d.Dossier() + "Gazonne.ini",
          "[ECRAN]\nLARGEUR=abc\nHAUTEUR=12.5\nBITCOUNT=99999999999\nVSYNC=\nPILOTEAUTO= 0 \n"
          "[OPTIONS]\nLIMITERFPS=+1\nJOUERSON=-3\n");
    const Toptions o = LireOptions(d.Dossier());
    EXPECT_EQ(o.Largeur, 800);
    EXPECT_EQ(o.Hauteur, 600);
    EXPECT_EQ(o.BitCount, 16);
    EXPECT_EQ(o.VSync, 1);
    EXPECT_EQ(o.PiloteAuto, 0);
    EXPECT_EQ(o.LimiterFPS, 1);
    EXPECT_EQ(o.JouerSon, -3);
}

TEST(Options, EcritureGardeLesClesEtrangeres) {
    DossierTemporaire d;
    // NOTE in [ECRAN] and the whole [MOI] section are unknown to the options and must survive a
    // save, while LARGEUR=1 is overwritten with the new 800.
    Ecrit(d.Dossier() + "Gazonne.ini", "[ECRAN]\nNOTE=garde\nLARGEUR=1\n[MOI]\nA=b\n");
    ASSERT_TRUE(EcrireOptions(d.Dossier(), Toptions{}));
    EXPECT_EQ(LitProfil(d.Dossier() + "Gazonne.ini", "ECRAN", "NOTE", ""), "garde");
    EXPECT_EQ(LitProfil(d.Dossier() + "Gazonne.ini", "MOI", "A", ""), "b");
    EXPECT_EQ(LireOptions(d.Dossier()).Largeur, 800);
}

// The outside teams' section is the user's: read, never written, kept by the dialog's saves.
TEST(Options, EquipesExternesLuesEtGardees) {
    DossierTemporaire d;
    // Without a file: outside teams are not played and their list is empty.
    EXPECT_EQ(LireOptions(d.Dossier()).JouerExternes, 0);
    EXPECT_EQ(LireOptions(d.Dossier()).EquipesExternes, "");
    Ecrit(d.Dossier() + "Gazonne.ini", "[EQUIPES]\r\nJOUER=1\r\nFICHIERS=/a/ronce.so|/b/sauge.so\r\n");
    // A save of default options leaves [EQUIPES] as it was: JOUER=1 and the '|'-separated list
    // read back unchanged.
    ASSERT_TRUE(EcrireOptions(d.Dossier(), Toptions{}));
    const Toptions o = LireOptions(d.Dossier());
    EXPECT_EQ(o.JouerExternes, 1);
    EXPECT_EQ(o.EquipesExternes, "/a/ronce.so|/b/sauge.so");
    // A JOUER value that is not a number reads as 0.
    Ecrit(d.Dossier() + "Gazonne.ini", "[EQUIPES]\nJOUER=oui\n");
    EXPECT_EQ(LireOptions(d.Dossier()).JouerExternes, 0);
}

TEST(Adresses, FichierEncode) {
    EXPECT_EQ(AdresseFichier("/usr/local/share/doc/gazonne/"), "file:///usr/local/share/doc/gazonne/");
    // Each UTF-8 byte, a space, '#' and '?' become %XX in upper case while '/' stays; "é" is the
    // bytes C3 A9, so "%C3%A9", and a space gives "%20".
    EXPECT_EQ(AdresseFichier("/home/élise/mes docs/#1?"), "file:///home/%C3%A9lise/mes%20docs/%231%3F");
}

// The dialog's links point at what an install under a prefix put beside the program, and only that.
TEST(Adresses, LiensDeCeQuiEstInstalle) {
    DossierTemporaire d;
    // The prefix holds a space, and the program's folder sits at <prefix>/lib/gazonne/.
    const std::string prefixe = d.Dossier() + "pre fixe";
    const std::string racine = prefixe + "/lib/gazonne/";
    std::filesystem::create_directories(racine);
    TLiensConfiguration l = LiensInstalles(racine);
    // With only lib/gazonne present, both labels stay empty.
    EXPECT_EQ(l.Documentation, "") << "a build folder: no link";
    EXPECT_EQ(l.Manuel, "");
    std::filesystem::create_directories(prefixe + "/share/doc/gazonne");
    std::filesystem::create_directories(prefixe + "/share/man/man6");
    Ecrit(prefixe + "/share/man/man6/gazonne.6", ".TH GAZONNE 6\n");
    l = LiensInstalles(racine);
    EXPECT_EQ(l.Documentation, "Documentation");
    // The address is built from the canonical prefix, so links in the temporary path are resolved
    // and "pre fixe" appears as "pre%20fixe".
    EXPECT_EQ(l.AdresseDocumentation, AdresseFichier(std::filesystem::canonical(prefixe).string() + "/share/doc/gazonne/"));
    EXPECT_EQ(l.Manuel, "Manuel : man 6 gazonne");
    EXPECT_EQ(l.AdresseManuel, "man:gazonne(6)");
    // An empty folder gives no link.
    EXPECT_EQ(LiensInstalles("").Documentation, "");
}

TEST(Intro, ModeSelonLePremierArgument) {
    // Only the first argument counts: "/s" or "/S" alone means screensaver, while "/s " and "/sx"
    // fall to full screen; "/c" with anything after it configures; no argument or an empty one
    // configures; "/p" or "/P" previews; any other text, "/r" included, runs full screen.
    const std::pair<std::vector<std::string>, TModeIntro> cas[] = {
        {{"/s"}, TModeIntro::EcranDeVeille},   {{"/S"}, TModeIntro::EcranDeVeille},
        {{"/s "}, TModeIntro::PleinEcran},     {{"/sx"}, TModeIntro::PleinEcran},
        {{"/p", "12"}, TModeIntro::Apercu},    {{"/P"}, TModeIntro::Apercu},
        {{"/c"}, TModeIntro::Configuration},   {{"/C"}, TModeIntro::Configuration},
        {{"/c:1234"}, TModeIntro::Configuration}, {{"/Cxyz"}, TModeIntro::Configuration},
        {{}, TModeIntro::Configuration},       {{""}, TModeIntro::Configuration},
        {{"/x"}, TModeIntro::PleinEcran},      {{"s"}, TModeIntro::PleinEcran},
        {{"/r"}, TModeIntro::PleinEcran},
    };
    for (const auto& [arguments, mode] : cas)
        EXPECT_EQ(ModeIntro(arguments), mode) << (arguments.empty() ? "(none)" : arguments[0]);
}

TEST(Intro, OptionsApresLePremierArgument) {
    TExtras x;
    std::string erreur;
    ASSERT_TRUE(LitExtras({"/s", "--seed", "4294967295", "--minutes", "3", "--frames", "100", "--screenshots", "d",
                           "--every", "7"},
                          x, erreur))
        << erreur;
    EXPECT_TRUE(x.AvecGraine);
    // 4294967295 is the largest 32-bit unsigned value, so the full range of seeds is accepted.
    EXPECT_EQ(x.Graine, 4294967295u);
    EXPECT_EQ(x.Minutes, 3);
    EXPECT_EQ(x.Images, 100);
    EXPECT_EQ(x.DossierCaptures, "d");
    EXPECT_EQ(x.Tous, 7);

    TExtras apercu;
    EXPECT_TRUE(LitExtras({"/p", "123", "--seed", "1"}, apercu, erreur)) << "the window number is no switch";

    // Each must fail with a message: a missing value, a seed of -1 or 4294967296 (one past the
    // 32-bit range), frames of 0 or "x", a negative "--every", an unknown long option, or a word
    // starting with a dash such as "-12".
    for (const std::vector<std::string>& faux :
         {std::vector<std::string>{"/s", "--seed"}, {"/s", "--seed", "-1"}, {"/s", "--seed", "4294967296"},
          {"/s", "--frames", "0"}, {"/s", "--frames", "x"}, {"/s", "--minutes"}, {"/s", "--every", "-2"},
          {"/s", "--vite"}, {"/s", "-12"}}) {
        // A fresh TExtras for every case, so a partial parse cannot carry into the next.
        TExtras e;
        EXPECT_FALSE(LitExtras(faux, e, erreur)) << faux.back();
        EXPECT_FALSE(erreur.empty());
    }
}

TEST(Intro, MinutesQueLeCompteurPeutTenir) {
    std::string erreur;
    TExtras x;
    // 65535 is the largest 16-bit unsigned value; from 65536 on the value is refused, and the
    // message quotes it.
    EXPECT_TRUE(LitExtras({"/s", "--minutes", "65535"}, x, erreur)) << erreur;
    EXPECT_EQ(x.Minutes, 65535);
    for (const char* trop : {"65536", "100000", "2147483647"}) {
        TExtras e;
        EXPECT_FALSE(LitExtras({"/s", "--minutes", trop}, e, erreur)) << trop;
        EXPECT_NE(erreur.find(trop), std::string::npos) << erreur;
    }
}

TEST(Intro, UnSwitchAvantLeModeEstNomme) {
    TExtras x;
    std::string erreur;
    EXPECT_FALSE(LitExtras({"--seed", "5", "/s"}, x, erreur));
    EXPECT_NE(erreur.find("--seed"), std::string::npos) << erreur;
    // An option given before the mode is refused under its own name, and its value "5" is not
    // quoted in « » as if it were an argument of its own.
    EXPECT_EQ(erreur.find("« 5 »"), std::string::npos) << erreur;
}

// A file an editor saved with a byte-order mark (UTF-8, or UTF-16 little-endian as the
// Windows profile functions read it): read as text, written back the same way, every other
// line kept, characters outside ASCII (one outside the first plane too) included.
TEST(Profil, FichierAvecMarqueDOrdreDesOctets) {
    // The bytes of a UTF-16 LE file with its mark.
    auto utf16 = [](const std::u16string& texte) {
        // FF FE is the UTF-16 little-endian byte-order mark; after it each code unit is written
        // low byte first, so '[' (0x005B) gives 5B 00.
        std::string octets = "\xFF\xFE";
        // The face lies outside the first plane, so the u16string holds it as two surrogate code
        // units, each written in this way.
        for (char16_t u : texte) {
            octets += static_cast<char>(u & 0xFF);
            octets += static_cast<char>(u >> 8);
        }
        return octets;
    };
    const std::string nom = "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80";  // "été" and a face, in UTF-8
    const struct {
        const char* Nom;
        std::string Avant, Apres;
    } cas[] = {
        {"UTF-8", "\xEF\xBB\xBF[ECRAN]\r\nLARGEUR=1024\r\n[AUTRE]\r\nNOM=" + nom + "\r\n",
         "\xEF\xBB\xBF[ECRAN]\r\nLARGEUR=640\r\n[AUTRE]\r\nNOM=" + nom + "\r\n"},
        {"UTF-16", utf16(u"[ECRAN]\r\nLARGEUR=1024\r\n[AUTRE]\r\nNOM=\u00e9t\u00e9 \U0001F600\r\n"),
         utf16(u"[ECRAN]\r\nLARGEUR=640\r\n[AUTRE]\r\nNOM=\u00e9t\u00e9 \U0001F600\r\n")},
    };
    for (const auto& c : cas) {
        // A folder for each encoding, so the second case starts without the first one's file.
        DossierTemporaire d;
        const std::string fichier = d.Dossier() + "p.ini";
        Ecrit(fichier, c.Avant);
        EXPECT_EQ(LitProfil(fichier, "ECRAN", "LARGEUR", "defaut"), "1024") << c.Nom;
        EXPECT_EQ(LitProfil(fichier, "AUTRE", "NOM", "defaut"), nom) << c.Nom;
        ASSERT_TRUE(EcritProfil(fichier, "ECRAN", "LARGEUR", "640")) << c.Nom;
        // After the write the file keeps its mark and its encoding; only LARGEUR changes, from
        // 1024 to 640.
        EXPECT_EQ(Lit(fichier), c.Apres) << c.Nom;
    }
}
