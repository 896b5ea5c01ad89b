// Checks of the file layer on Windows (app/Fichier.h, the options file, the replay file),
// run under Wine by scripts/test-windows.sh:
//   gazonne-fichier-test verifie           one line per check, exit 1 on a failure
//   gazonne-fichier-test options DOSSIER   saves the options over and over, two sets in turn, until killed
//   gazonne-fichier-test blocs DOSSIER     appends numbered blocks to DOSSIER\Ralenti.txt until killed
//   gazonne-fichier-test controle DOSSIER  after a kill: the next start's clean-up, then each file whole
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Fichier.h"
#include "app/Options.h"
#include "app/Profil.h"
#include "app/win32/SystemeWin32.h"
#include "tests/windows/Verifie.h"

namespace {

std::string Lit(const std::string& chemin) {
    std::string contenu, erreur;
    LitFichier(chemin, contenu, erreur, std::size_t(1) << 30);
    return contenu;
}

void Ecrit(const std::string& chemin, const std::string& contenu) {
    std::string erreur;
    if (!RemplaceFichier(chemin, contenu, erreur)) std::printf("ECHEC cannot prepare %s: %s\n", chemin.c_str(), erreur.c_str());
}

// A fresh folder under the system's temporary folder.
std::string Dossier(const std::string& nom) {
    wchar_t tampon[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, tampon);
    std::string dossier = Utf8DepuisLarge(std::wstring(tampon, n)) + "gazonne-fichier-" + nom + "-" +
                          std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryW(LargeDepuisUtf8(dossier).c_str(), nullptr);
    return dossier;
}

// The names in a folder, "." and ".." aside.
std::vector<std::string> Entrees(const std::string& dossier) {
    std::vector<std::string> noms;
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW(LargeDepuisUtf8(dossier + "*").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return noms;
    do {
        const std::string nom = Utf8DepuisLarge(f.cFileName);
        if (nom != "." && nom != "..") noms.push_back(nom);
    } while (FindNextFileW(h, &f));
    FindClose(h);
    return noms;
}

std::string Liste(const std::vector<std::string>& noms) {
    std::string texte;
    for (const std::string& n : noms) texte += (texte.empty() ? "" : " ") + n;
    return texte;
}

// How many names the file has (2 while a replay copy stands in the file's place).
DWORD Liens(const std::string& chemin) {
    HANDLE h = CreateFileW(LargeDepuisUtf8(chemin).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION infos{};
    GetFileInformationByHandle(h, &infos);
    CloseHandle(h);
    return infos.nNumberOfLinks;
}

// An options file as a user may have it: other sections, comments, blanks, other cases.
const char* const OptionsDeDepart =
    "; mes réglages\r\n[AUTRE]\r\nX = 1\r\n\r\n[ecran]\r\nlargeur=1\r\n; garde-moi\r\nAUTRECLE=oui\r\n\r\n[FIN]\r\nY=2";

// The two sets the options loop saves in turn.
Toptions JeuOptions(int n) {
    Toptions o;
    o.Largeur = n ? 1024 : 640;
    o.Hauteur = n ? 768 : 480;
    o.BitCount = n ? 32 : 16;
    o.PiloteAuto = n ? 0 : 1;
    o.Pilote = n ? "opengl" : "";
    o.VSync = n ? 0 : 1;
    o.LimiterFPS = n ? 1 : 0;
    o.JouerSon = n ? 0 : 1;
    return o;
}

// The start file with set n saved into it, as the options loop leaves it.
std::string OptionsApres(int n) {
    const std::string d = Dossier("attendu");
    Ecrit(d + "Gazonne.ini", OptionsDeDepart);
    EcrireOptions(d, JeuOptions(n));
    const std::string contenu = Lit(d + "Gazonne.ini");
    DeleteFileW(LargeDepuisUtf8(d + "Gazonne.ini").c_str());
    RemoveDirectoryW(LargeDepuisUtf8(d).c_str());
    return contenu;
}

// Block n of the blocks loop: 301 lines, the first its number.
std::string Bloc(unsigned n) {
    std::string bloc = "Score=" + std::to_string(n) + ";0\r\n";
    for (int i = 0; i < 300; ++i) bloc += "E" + std::to_string(i) + ":" + std::to_string(n * 7 + i) + ";1;2;3|\r\n";
    return bloc;
}

// 1. The options file: one replacement keeping what is not ours; read like the system's functions.
void VerifieOptions() {
    const std::string d = Dossier("options");
    const std::string ini = d + "Gazonne.ini";
    Ecrit(ini, OptionsDeDepart);
    std::string erreur;
    Verifie(EcrireOptions(d, JeuOptions(1), &erreur), "options: saved", erreur);
    VerifieEgal(Lit(ini),
                "; mes réglages\r\n[AUTRE]\r\nX = 1\r\n\r\n[ecran]\r\nLARGEUR=1024\r\n; garde-moi\r\nAUTRECLE=oui\r\n"
                "HAUTEUR=768\r\nBITCOUNT=32\r\nPILOTEAUTO=0\r\nPILOTE=opengl\r\nVSYNC=0\r\n\r\n[FIN]\r\nY=2\r\n"
                "[OPTIONS]\r\nLIMITERFPS=1\r\nJOUERSON=0\r\n",
                "options: every other section, key, comment and blank line kept");
    VerifieEgal(Liste(Entrees(d)), "Gazonne.ini", "options: no temporary left");
    // The same keys as the system's profile functions read them.
    const struct {
        const char* Contenu;
        const char* Section;
        const char* Cle;
    } cas[] = {
        {"[ECRAN]\r\nLARGEUR=1024\r\n", "ecran", "largeur"},
        {"[ ECRAN ]\r\n  LARGEUR  =  1024  \r\n", "ECRAN", "LARGEUR"},
        {"[ECRAN]\r\nPILOTE=\"entre guillemets\"\r\n", "ECRAN", "PILOTE"},
        {"[ECRAN]\r\n;LARGEUR=1\r\nLARGEUR=2\r\n", "ECRAN", "LARGEUR"},
        {"[ECRAN]\r\nLARGEUR=1\r\n[ECRAN]\r\nLARGEUR=2\r\n", "ECRAN", "LARGEUR"},
        {"[ECRAN]\nLARGEUR=3\n[OPTIONS]\nJOUERSON=0\n", "OPTIONS", "JOUERSON"},
        {"[ECRAN]\r\nHAUTEUR=1\r\n", "ECRAN", "LARGEUR"},
        {"LARGEUR=5\r\n[ECRAN]\r\n", "ECRAN", "LARGEUR"},
    };
    for (const auto& c : cas) {
        Ecrit(ini, c.Contenu);
        VerifieEgal(LitProfil(ini, c.Section, c.Cle, "defaut"), LitProfilSysteme(ini, c.Section, c.Cle, "defaut"),
                    std::string("options: read as the system reads ") + c.Section + "/" + c.Cle);
    }
    // Saved by an editor as "Unicode" (UTF-16 with its mark): read as the system reads it, kept so.
    const std::string unicode("\xFF\xFE[\0E\0C\0R\0A\0N\0]\0\r\0\n\0L\0A\0R\0G\0E\0U\0R\0=\0" "7\0" "2\0\r\0\n\0", 44);
    Ecrit(ini, unicode);
    VerifieEgal(LitProfil(ini, "ECRAN", "LARGEUR", "defaut"), LitProfilSysteme(ini, "ECRAN", "LARGEUR", "defaut"),
                "options: a UTF-16 file read as the system reads it");
    EcritProfil(ini, "ECRAN", "HAUTEUR", "5");
    VerifieEgal(LitProfilSysteme(ini, "ECRAN", "HAUTEUR", "defaut") + LitProfilSysteme(ini, "ECRAN", "LARGEUR", "defaut"), "572",
                "options: a UTF-16 file saved so, as the system reads it");
    // A file another program holds without sharing cannot be read: never rewritten.
    Ecrit(ini, OptionsDeDepart);
    HANDLE verrou = CreateFileW(LargeDepuisUtf8(ini).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Verifie(verrou != INVALID_HANDLE_VALUE, "options: held without sharing");
    TEtatFichier etat = TEtatFichier::Lu;
    erreur.clear();
    const Toptions lues = LireOptions(d, &etat, &erreur);
    Verifie(etat == TEtatFichier::Illisible && lues.Largeur == 800 && erreur.find("Gazonne.ini") != std::string::npos,
            "options: unreadable file read as the defaults, with the reason", erreur);
    erreur.clear();
    Verifie(!EcrireOptions(d, JeuOptions(0), &erreur) && erreur.find("Gazonne.ini") != std::string::npos,
            "options: unreadable file not saved over", erreur);
    CloseHandle(verrou);
    VerifieEgal(Lit(ini), OptionsDeDepart, "options: unreadable file unchanged");
    VerifieEgal(Liste(Entrees(d)), "Gazonne.ini", "options: unreadable file, no temporary left");
    DeleteFileW(LargeDepuisUtf8(ini).c_str());
    // A folder in its place: one reason, nothing written.
    CreateDirectoryW(LargeDepuisUtf8(ini).c_str(), nullptr);
    erreur.clear();
    LireOptions(d, &etat, &erreur);
    Verifie(etat == TEtatFichier::Illisible && erreur.find("est un dossier") != std::string::npos,
            "options: a folder in its place is refused on reading", erreur);
    erreur.clear();
    Verifie(!EcrireOptions(d, JeuOptions(0), &erreur) && erreur.find("est un dossier") != std::string::npos,
            "options: a folder in its place is refused on saving", erreur);
    Verifie(NatureChemin(ini) == TNatureChemin::Dossier && Entrees(d).size() == 1, "options: the folder left alone");
    RemoveDirectoryW(LargeDepuisUtf8(ini).c_str());
    RemoveDirectoryW(LargeDepuisUtf8(d).c_str());
}

// 2. The replay file: each block published by a copy taking the file's place, not by a rewrite.
void VerifieRalenti() {
    const std::string d = Dossier("ralenti");
    const std::string fichier = d + "Ralenti.txt";
    Ecrit(fichier, Bloc(99));  // an earlier match's file goes at the start
    std::string attendu, erreur;
    bool enPlace = true, entier = true;
    {
        TAjouts ajouts(fichier);
        Verifie(CommenceAjouts(ajouts, erreur) && NatureChemin(fichier) == TNatureChemin::Absent,
                "replay: the earlier file deleted at the start", erreur);
        for (unsigned n = 0; n < 6; ++n) {
            if (!AjouteBloc(ajouts, Bloc(n), erreur)) {
                Verifie(false, "replay: block " + std::to_string(n), erreur);
                break;
            }
            attendu += Bloc(n);
            entier = entier && Lit(fichier) == attendu;
            enPlace = enPlace && Liens(fichier) == 2;  // the file is one of the two copies
        }
        Verifie(entier, "replay: the file holds every block after each one");
        Verifie(enPlace, "replay: each block published by a copy renamed into place (two names, no rewrite)");
        VerifieEgal(std::to_string(Entrees(d).size()), "3", "replay: the file and its two copies while the match runs");
    }
    VerifieEgal(Liste(Entrees(d)), "Ralenti.txt", "replay: the copies go with the match");
    Verifie(Lit(fichier) == attendu && Liens(fichier) == 1, "replay: the file stays whole, alone");
    DeleteFileW(LargeDepuisUtf8(fichier).c_str());
    RemoveDirectoryW(LargeDepuisUtf8(d).c_str());
}

// 3. Something planted at each temporary name the next writes will try (the seed fixed, so
// the names are known): hard links to the user's file, folders, and symbolic links when
// the system lets us make them. Never opened or replaced: the write steps over them, or
// fails with the file's name when every try is taken.
void VerifieNomsPlantes() {
    struct TOp {
        const char* Nom;
        bool (*Fait)(const std::string& dossier, std::string& erreur);
    } ops[] = {
        {"options saved", [](const std::string& d, std::string& e) { return EcrireOptions(d, JeuOptions(1), &e); }},
        {"file replaced", [](const std::string& d, std::string& e) { return RemplaceFichier(d + "Gazonne.ini", "x", e); }},
        {"replay block", [](const std::string& d, std::string& e) {
             TAjouts ajouts(d + "Gazonne.ini");
             return AjouteBloc(ajouts, Bloc(1), e) && AjouteBloc(ajouts, Bloc(2), e);
         }},
    };
    bool symboliques = false;
    for (const int plantes : {12, EssaisTemporaire}) {
        for (const TOp& op : ops) {
            const std::string d = Dossier("plantes");
            const std::string fichier = d + "Gazonne.ini", dehors = d + "dehors.txt";
            Ecrit(dehors, "le fichier de l'utilisateur\r\n");
            Ecrit(fichier, "[AUTRE]\r\nX=1\r\n");
            const std::uint64_t graine = 4242 + static_cast<std::uint64_t>(plantes);
            GraineTemporaires(graine);
            const std::string prefixe = PrefixeTemporaire(fichier) + std::to_string(GetCurrentProcessId()) + "-";
            std::vector<std::string> noms;
            for (int r = 0; r < plantes; ++r) {
                noms.push_back(prefixe + PartieUnique(graine, static_cast<std::uint64_t>(r)));
                const std::wstring nom = LargeDepuisUtf8(noms.back());
                bool pose = false;
                if (r % 3 == 0)  // Wine 8 says yes and makes nothing: look
                    pose = CreateSymbolicLinkW(nom.c_str(), LargeDepuisUtf8(dehors).c_str(),
                                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
                           NatureChemin(noms.back()) != TNatureChemin::Absent;
                symboliques = symboliques || pose;
                if (!pose && r % 3 != 2) pose = CreateHardLinkW(nom.c_str(), LargeDepuisUtf8(dehors).c_str(), nullptr);
                if (!pose) pose = CreateDirectoryW(nom.c_str(), nullptr);
                if (!pose) Verifie(false, std::string(op.Nom) + ": cannot plant " + noms.back());
            }
            std::string erreur;
            const bool fait = op.Fait(d, erreur);
            const std::string cas = std::string(op.Nom) + ", " + std::to_string(plantes) + " names taken";
            if (plantes < EssaisTemporaire) {
                Verifie(fait && Lit(fichier) != "[AUTRE]\r\nX=1\r\n", "planted names: " + cas + ": written", erreur);
            } else {
                Verifie(!fait && erreur.find("Gazonne.ini") != std::string::npos && Lit(fichier) == "[AUTRE]\r\nX=1\r\n",
                        "planted names: " + cas + ": refused with the file's name, file unchanged", erreur);
            }
            VerifieEgal(Lit(dehors), "le fichier de l'utilisateur\r\n", "planted names: " + cas + ": the user's file untouched");
            bool restes = true;
            for (const std::string& nom : noms) restes = restes && NatureChemin(nom) != TNatureChemin::Absent;
            Verifie(restes && NatureChemin(fichier) == TNatureChemin::Ordinaire,
                    "planted names: " + cas + ": what was planted is still there, the file a file");
            for (const std::string& nom : noms)
                if (!DeleteFileW(LargeDepuisUtf8(nom).c_str())) RemoveDirectoryW(LargeDepuisUtf8(nom).c_str());
            for (const std::string& nom : Entrees(d)) DeleteFileW(LargeDepuisUtf8(d + nom).c_str());
            RemoveDirectoryW(LargeDepuisUtf8(d).c_str());
        }
    }
    std::printf("note symbolic links %s\n", symboliques ? "planted too" : "cannot be made here: hard links and folders planted");
}

// The options saved over and over, the two sets in turn, until the process is killed.
int BoucleOptions(const std::string& dossier) {
    if (NatureChemin(FichierOptions(dossier)) == TNatureChemin::Absent) Ecrit(FichierOptions(dossier), OptionsDeDepart);
    std::printf("pret\n");
    std::fflush(stdout);
    for (int n = 0;; n = 1 - n) {
        std::string erreur;
        if (!EcrireOptions(dossier, JeuOptions(n), &erreur)) {
            std::printf("ECHEC %s\n", erreur.c_str());
            return 1;
        }
    }
}

// Numbered blocks appended until the process is killed; every 200 blocks a new match starts.
int BoucleBlocs(const std::string& dossier) {
    TAjouts ajouts(dossier + "Ralenti.txt");
    std::printf("pret\n");
    std::fflush(stdout);
    for (;;) {
        std::string erreur;
        bool ok = CommenceAjouts(ajouts, erreur);
        for (unsigned n = 0; ok && n < 200; ++n) ok = AjouteBloc(ajouts, Bloc(n), erreur);
        if (!ok) {
            std::printf("ECHEC %s\n", erreur.c_str());
            return 1;
        }
    }
}

// After a kill: the next start removes the temporaries, then each file is whole: the options one
// of the three states they pass through, the replay file blocks 0, 1, … each entire.
int Controle(const std::string& dossier) {
    NettoieTemporaires(dossier, {"Gazonne.ini", "Ralenti.txt"});
    for (const std::string& nom : Entrees(dossier))
        Verifie(nom == "Gazonne.ini" || nom == "Ralenti.txt", "after the next start, nothing but the files", nom);
    if (NatureChemin(FichierOptions(dossier)) != TNatureChemin::Absent) {
        const std::string options = Lit(FichierOptions(dossier));
        Verifie(options == OptionsDeDepart || options == OptionsApres(0) || options == OptionsApres(1),
                "options file whole (one set, every other line kept)", options.substr(0, 300));
    }
    if (NatureChemin(dossier + "Ralenti.txt") != TNatureChemin::Absent) {
        const std::string ralenti = Lit(dossier + "Ralenti.txt");
        std::string attendu;
        unsigned n = 0;
        while (attendu.size() < ralenti.size()) attendu += Bloc(n++);
        Verifie(ralenti == attendu, "replay file whole: " + std::to_string(n) + " blocks",
                std::to_string(ralenti.size()) + " bytes");
    }
    return Echecs > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string dossier = argc > 2 ? argv[2] : "";
    if (!dossier.empty() && dossier.back() != '\\') dossier += '\\';
    if (mode == "options" && argc > 2) return BoucleOptions(dossier);
    if (mode == "blocs" && argc > 2) return BoucleBlocs(dossier);
    if (mode == "controle" && argc > 2) return Controle(dossier);
    if (mode != "verifie") {
        std::printf("usage: gazonne-fichier-test verifie | options DOSSIER | blocs DOSSIER | controle DOSSIER\n");
        return 2;
    }
    VerifieOptions();
    VerifieRalenti();
    VerifieNomsPlantes();
    std::printf("%d failure(s)\n", Echecs);
    return Echecs > 0 ? 1 : 0;
}
