// Checks of the Windows services layer, run under Wine by scripts/test-windows.sh.
//   gazonne-systeme-test installe      records its folder in the registry, copies itself into the
//                                      Windows folder and names the copy in system.ini (the
//                                      installation "/R" does); the script then reads what it wrote
//   gazonne-systeme-test verifie       the other services, one line per check, exit 1 on a failure
//   gazonne-systeme-test fenetre T [S] shows a top-level window captioned T until it is closed (S or 60
//                                      seconds at most; any other program's window captioned "Gazonne")
//   gazonne-systeme-test verrou N      the same, holding the session's lock N meanwhile
//   gazonne-systeme-test moniteurs     the monitors as the system reports them, the primary first
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/win32/SystemeWin32.h"
#include "lib/CheminUtf8.h"
#include "tests/windows/Verifie.h"

namespace {

std::string LitFichier(const std::string& chemin) {
    std::string contenu;
    HANDLE f = CreateFileW(LargeDepuisUtf8(chemin).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return contenu;
    char tampon[4096];
    DWORD lus = 0;
    while (ReadFile(f, tampon, sizeof tampon, &lus, nullptr) && lus > 0) contenu.append(tampon, lus);
    CloseHandle(f);
    return contenu;
}

bool EcritFichier(const std::string& chemin, const std::string& contenu) {
    HANDLE f = CreateFileW(LargeDepuisUtf8(chemin).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD ecrits = 0;
    bool bon = WriteFile(f, contenu.data(), static_cast<DWORD>(contenu.size()), &ecrits, nullptr) &&
               ecrits == contenu.size();
    CloseHandle(f);
    return bon;
}

// A fresh folder under the system's temporary folder, its name with an accent.
std::string DossierTemporaire() {
    wchar_t tampon[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, tampon);
    std::string dossier = Utf8DepuisLarge(std::wstring(tampon, n)) + "Gazonne essai \xC3\xA9t\xC3\xA9 " +
                          std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryW(LargeDepuisUtf8(dossier).c_str(), nullptr);
    return dossier;
}

int Installe() {
    const std::string exe = CheminExecutableSysteme();
    const std::string dossier = DossierDuChemin(exe);
    if (!EcritTexteRegistreMachine(CleRegistreGazonne, ValeurCheminGazonne, dossier)) {
        std::printf("ECHEC registry write\n");
        return 1;
    }
    if (!InstalleEcranDeVeilleSysteme(exe)) {
        std::printf("ECHEC copy into %s\n", DossierWindowsSysteme().c_str());
        return 1;
    }
    std::printf("installed %s from %s\n", NomDuChemin(exe).c_str(), dossier.c_str());
    return 0;
}

void VerifieRegistre() {
    const std::string cle = "SOFTWARE\\Tessival\\GazonneEssai";
    std::string v = "avant";
    Verifie(!LitTexteRegistreMachine(cle, "Path", v) && v == "avant", "registry: missing value reads as absent");
    HKEY k = nullptr;
    Verifie(RegOpenKeyExW(HKEY_LOCAL_MACHINE, LargeDepuisUtf8(cle).c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS,
            "registry: reading creates the missing key");
    if (k != nullptr) RegCloseKey(k);
    for (const std::string& valeur : {std::string("D:\\Jeux\\"), std::string("C:\\Donn\xC3\xA9" "es\\Gazonne\\"),
                                      std::string()}) {
        Verifie(EcritTexteRegistreMachine(cle, "Path", valeur), "registry: write \"" + valeur + "\"");
        v = "?";
        Verifie(LitTexteRegistreMachine(cle, "Path", v), "registry: read back \"" + valeur + "\"");
        VerifieEgal(v, valeur, "registry: same text");
    }
}

void VerifieDossiers() {
    const std::string windows = DossierWindowsSysteme();
    Verifie(!windows.empty() && windows.back() == '\\', "windows folder ends with a backslash", windows);
    DWORD attributs = GetFileAttributesW(LargeDepuisUtf8(windows).c_str());
    Verifie(attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_DIRECTORY), "windows folder exists",
            windows);
    struct TCas {
        const char* Dossier;
        bool Attendu;
    };
    const TCas cas[] = {{"C:\\WINDOWS\\", true},          {"c:\\Windows\\", true},       {"C:\\windows", true},
                        {"C:\\windows\\system32\\", false}, {"D:\\Jeux\\Gazonne\\", false}, {"C:\\", false},
                        {"", false}};
    for (const TCas& c : cas)
        Verifie(EstDossierWindows(c.Dossier) == c.Attendu, std::string("is the windows folder: \"") + c.Dossier + "\"");
    Verifie(EstDossierWindows(windows), "the system's own answer is the windows folder");

    const std::string exe = CheminExecutableSysteme();
    VerifieEgal(NomDuChemin(exe), "gazonne-systeme-test.exe", "executable file name");
    Verifie(exe.size() > 3 && exe[1] == ':' && DossierDuChemin(exe) + NomDuChemin(exe) == exe,
            "executable path splits into folder and name", exe);
    VerifieEgal(DossierDuChemin("C:\\Jeux\\Gazonne.scr"), "C:\\Jeux\\", "folder of a path");
    VerifieEgal(NomDuChemin("Gazonne.scr"), "Gazonne.scr", "name of a bare file name");
}

// The options file's eight keys, written in the file's order and read back.
void VerifieOptions(const std::string& dossier) {
    const std::string fichier = dossier + "Gazonne.ini";
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> defauts = {
        {"ECRAN",
         {{"LARGEUR", "800"}, {"HAUTEUR", "600"}, {"BITCOUNT", "16"}, {"PILOTEAUTO", "1"}, {"PILOTE", ""},
          {"VSYNC", "1"}}},
        {"OPTIONS", {{"LIMITERFPS", "0"}, {"JOUERSON", "1"}}}};
    for (const auto& [section, cles] : defauts)
        for (const auto& [cle, defaut] : cles)
            VerifieEgal(LitProfilSysteme(fichier, section, cle, defaut), defaut, "options: missing file gives " + cle);

    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> valeurs = {
        {"ECRAN",
         {{"LARGEUR", "1024"}, {"HAUTEUR", "768"}, {"BITCOUNT", "32"}, {"PILOTEAUTO", "0"},
          {"PILOTE", "Pilote \xC3\xA9" "cran n\xC2\xB0" "2"}, {"VSYNC", "0"}}},
        {"OPTIONS", {{"LIMITERFPS", "1"}, {"JOUERSON", "2"}}}};
    bool ecrit = true;
    for (const auto& [section, cles] : valeurs)
        for (const auto& [cle, valeur] : cles) ecrit = EcritProfilSysteme(fichier, section, cle, valeur) && ecrit;
    Verifie(ecrit, "options: write the eight keys");
    for (const auto& [section, cles] : valeurs)
        for (const auto& [cle, valeur] : cles)
            VerifieEgal(LitProfilSysteme(fichier, section, cle, "?"), valeur, "options: read back " + cle);
    VerifieEgal(LitProfilSysteme(fichier, "ecran", "largeur", "?"), "1024", "options: names without regard to case");

    const std::string texte = LitFichier(fichier);
    std::size_t ecran = texte.find("[ECRAN]"), largeur = texte.find("LARGEUR=1024"), vsync = texte.find("VSYNC=0"),
                options = texte.find("[OPTIONS]"), son = texte.find("JOUERSON=2");
    Verifie(ecran < largeur && largeur < vsync && vsync < options && options < son && son != std::string::npos,
            "options: sections and keys in the written order", texte);

    // A hand-edited file: blanks around names and values, quotes, a comment, a long value.
    const std::string longue(3000, 'x');
    Verifie(EcritFichier(fichier, "; made by hand\r\n[ECRAN]\r\n  VSYNC =  0  \r\nPILOTE=\"entre guillemets\"\r\n"
                                  "LARGEUR=" + longue + "\r\n[OPTIONS]\r\nJOUERSON=2\r\n"),
            "options: hand-edited file written");
    VerifieEgal(LitProfilSysteme(fichier, "ECRAN", "VSYNC", "1"), "0", "options: blanks trimmed");
    VerifieEgal(LitProfilSysteme(fichier, "ECRAN", "PILOTE", ""), "entre guillemets", "options: quotes unwrapped");
    VerifieEgal(LitProfilSysteme(fichier, "ECRAN", "HAUTEUR", "600"), "600", "options: missing key gives default");
    Verifie(LitProfilSysteme(fichier, "ECRAN", "LARGEUR", "800").size() == LongueurMaxProfilSysteme,
            "options: a long value is cut to 2047 characters");
    Verifie(EcritProfilSysteme(fichier, "OPTIONS", "LIMITERFPS", "1"), "options: key added to an edited file");
    VerifieEgal(LitProfilSysteme(fichier, "OPTIONS", "JOUERSON", "1"), "2", "options: other keys kept");
    VerifieEgal(LitProfilSysteme(fichier, "ECRAN", "VSYNC", "1"), "0", "options: other sections kept");
    SupprimeFichierSysteme(fichier);
}

void VerifieCopie(const std::string& dossier) {
    const std::string exe = CheminExecutableSysteme();
    const std::string copie = dossier + "copie.scr";
    Verifie(CopieFichierSysteme(exe, copie), "copy: new file");
    Verifie(EcritFichier(copie, "ancien contenu"), "copy: destination overwritten by hand");
    Verifie(CopieFichierSysteme(exe, copie), "copy: over an existing file");
    Verifie(LitFichier(copie) == LitFichier(exe), "copy: same bytes");
    Verifie(!CopieFichierSysteme(dossier + "absent.exe", dossier + "autre.exe"), "copy: missing source fails");
    Verifie(!CopieFichierSysteme(exe, dossier + "pas\\de\\dossier\\x.exe"), "copy: missing folder fails");
    Verifie(SupprimeFichierSysteme(copie), "delete: file");
    Verifie(!SupprimeFichierSysteme(copie), "delete: already gone");
}

// Names outside every ANSI code page ("Łukasz", "足球"): the shared code's files through
// CheminUtf8, the short form of such a name, and the folder tests.
void VerifieNomsUnicode(const std::string& dossier) {
    const std::string sous = dossier + "\xC5\x81ukasz \xE8\xB6\xB3\xE7\x90\x83\\";  // "Łukasz 足球\"
    Verifie(CreeDossierSysteme(sous), "unicode: folder created");
    Verifie(CreeDossierSysteme(sous), "unicode: an existing folder is fine");
    const std::string fichier = sous + "Ralenti \xC3\xA9t\xC3\xA9.txt";
    {
        std::ofstream f(CheminUtf8(fichier + ".tmp"), std::ios::binary);
        f << "Score=1;0\r\n";
        Verifie(f.good(), "unicode: file written through the standard streams");
    }
    std::error_code ec;
    std::filesystem::rename(CheminUtf8(fichier + ".tmp"), CheminUtf8(fichier), ec);
    Verifie(!ec, "unicode: renamed", ec.message());
    VerifieEgal(LitFichier(fichier), "Score=1;0\r\n", "unicode: the system sees the same file");
    std::ifstream lu(CheminUtf8(fichier), std::ios::binary);
    VerifieEgal(std::string(std::istreambuf_iterator<char>(lu), std::istreambuf_iterator<char>()), "Score=1;0\r\n",
                "unicode: read back through the standard streams");
    lu.close();
    const std::string court = CheminCourtSysteme(fichier);
    VerifieEgal(LitFichier(court), "Score=1;0\r\n", "unicode: the short name opens the same file (" + court + ")");
    VerifieEgal(CheminCourtSysteme(sous + "absent.txt"), sous + "absent.txt", "short name of a missing file");
    Verifie(std::filesystem::exists(CheminUtf8(fichier), ec), "unicode: exists");
    Verifie(std::filesystem::remove(CheminUtf8(fichier), ec), "unicode: removed");
    Verifie(!std::filesystem::exists(CheminUtf8(fichier), ec), "unicode: gone");

    Verifie(DossierInscriptible(sous), "writable folder");
    Verifie(!DossierInscriptible(sous + "absent\\"), "a missing folder is not writable");
    Verifie(std::filesystem::is_empty(CheminUtf8(sous), ec), "the writable test leaves no file");
    Verifie(MemeDossier(sous, CheminCourtSysteme(sous)), "same folder: long and short names");
    Verifie(RemoveDirectoryW(LargeDepuisUtf8(sous).c_str()) != 0, "unicode: folder removed");
}

void VerifieInstallationUtilisateur() {
    const std::string systeme = DossierSystemeWindows();
    Verifie(MemeDossier(systeme, DossierWindowsSysteme() + "SYSTEM32"), "system folder is the windows folder's System32",
            systeme);
    Verifie(!MemeDossier(systeme, DossierWindowsSysteme()), "system folder is not the windows folder");
    Verifie(!MemeDossier("", ""), "same folder: empty names are none");
    const std::string local = DossierDonneesLocalesUtilisateur();
    Verifie(!local.empty() && local.back() == '\\' && DossierInscriptible(local), "user's local data folder", local);

    // The current user's key, with a value outside the code page; removed afterwards.
    const std::string cle = "Software\\Tessival\\GazonneEssaiUtilisateur";
    std::string absent;
    Verifie(!LitTexteRegistreUtilisateur(cle, "Path", absent), "user's registry: missing key reads as absent");
    HKEY k = nullptr;
    Verifie(RegOpenKeyExW(HKEY_CURRENT_USER, LargeDepuisUtf8(cle).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS,
            "user's registry: reading does not create the key");
    if (k != nullptr) RegCloseKey(k);
    const std::string valeur = "C:\\users\\\xC5\x81ukasz\\Jeux \xE8\xB6\xB3\xE7\x90\x83\\";
    Verifie(EcritTexteRegistreUtilisateur(cle, "Path", valeur), "user's registry: write");
    std::string v;
    Verifie(LitTexteRegistreUtilisateur(cle, "Path", v), "user's registry: read");
    VerifieEgal(v, valeur, "user's registry: same text");
    RegDeleteTreeW(HKEY_CURRENT_USER, LargeDepuisUtf8(cle).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, LargeDepuisUtf8(cle).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tessival");  // only when nothing else is in it
}

LRESULT CALLBACK ProcedureFenetre(HWND fenetre, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(fenetre, message, w, l);
}

HWND CreeFenetre(const std::string& titre) {
    static bool enregistree = false;
    if (!enregistree) {
        WNDCLASSW classe{};
        classe.lpfnWndProc = ProcedureFenetre;
        classe.hInstance = GetModuleHandleW(nullptr);
        classe.lpszClassName = L"GazonneEssai";
        RegisterClassW(&classe);
        enregistree = true;
    }
    return CreateWindowExW(0, L"GazonneEssai", LargeDepuisUtf8(titre).c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Shows a window with this caption until it is closed (or for that many seconds at most).
int Fenetre(const std::string& titre, int secondes = 60) {
    HWND f = CreeFenetre(titre);
    if (f == nullptr) return 1;
    ShowWindow(f, SW_SHOWNOACTIVATE);
    SetTimer(f, 1, static_cast<UINT>(secondes) * 1000, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER) DestroyWindow(f);
        DispatchMessageW(&m);
    }
    return 0;
}

// Prints the monitors as the system reports them ("moniteur X,Y LxH", the primary first).
int Moniteurs() {
    std::vector<std::string> lignes;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR moniteur, HDC, LPRECT, LPARAM donnee) -> BOOL {
            MONITORINFO infos{};
            infos.cbSize = sizeof infos;
            GetMonitorInfoW(moniteur, &infos);
            const RECT& r = infos.rcMonitor;
            auto* lignes = reinterpret_cast<std::vector<std::string>*>(donnee);
            const std::string ligne = "moniteur " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                                      std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
            if (infos.dwFlags & MONITORINFOF_PRIMARY)
                lignes->insert(lignes->begin(), ligne);
            else
                lignes->push_back(ligne);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&lignes));
    for (const std::string& l : lignes) std::printf("%s\n", l.c_str());
    return 0;
}

// Waits until the condition holds, up to 20 s.
template <typename F>
bool Attends(F condition) {
    for (int i = 0; i < 400; ++i) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

void VerifieAutreInstance() {
    const std::string nom = "Gazonne essai " + std::to_string(GetCurrentProcessId());
    Verifie(!VerrouSessionExiste(nom), "instance: no lock at first");
    void* propre = PrendVerrouSession(nom);
    Verifie(propre != nullptr, "instance: lock taken");
    Verifie(VerrouSessionExiste(nom), "instance: the lock is seen");
    Verifie(PrendVerrouSession(nom) == nullptr, "instance: a lock is taken once");
    RendVerrouSession(propre);
    Verifie(!VerrouSessionExiste(nom), "instance: given back");

    // Another process holds it while its window is up; a window captioned like it is not the lock.
    std::wstring ligne = L"\"" + LargeDepuisUtf8(CheminExecutableSysteme()) + L"\" verrou \"" + LargeDepuisUtf8(nom) + L"\"";
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    PROCESS_INFORMATION processus{};
    bool lance = CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &demarrage,
                                &processus) != 0;
    Verifie(lance, "instance: second process started");
    if (!lance) return;
    // The other process takes the lock, then shows its window.
    Verifie(Attends([&] {
                return VerrouSessionExiste(nom) &&
                       FindWindowExW(nullptr, nullptr, L"GazonneEssai", LargeDepuisUtf8(nom).c_str()) != nullptr;
            }),
            "instance: the other process's lock is seen");
    Verifie(PrendVerrouSession(nom) == nullptr, "instance: the other process's lock cannot be taken");
    Verifie(!VerrouSessionExiste(nom + " "), "instance: the name must match exactly");

    // Close the other window and wait for its process to end.
    HWND autre = nullptr;
    while ((autre = FindWindowExW(nullptr, autre, L"GazonneEssai", LargeDepuisUtf8(nom).c_str())) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(autre, &pid);
        if (pid == processus.dwProcessId) PostMessageW(autre, WM_CLOSE, 0, 0);
    }
    Verifie(WaitForSingleObject(processus.hProcess, 20000) == WAIT_OBJECT_0, "instance: the other process ends");
    CloseHandle(processus.hThread);
    CloseHandle(processus.hProcess);
    Verifie(!VerrouSessionExiste(nom), "instance: the lock is gone with its process");
}

int VerifieTout() {
    const std::string dossier = DossierTemporaire();
    VerifieRegistre();
    VerifieDossiers();
    VerifieOptions(dossier);
    VerifieCopie(dossier);
    VerifieNomsUnicode(dossier);
    VerifieInstallationUtilisateur();
    const std::uint32_t t0 = CompteTicksSysteme();
    Sleep(30);
    Verifie(CompteTicksSysteme() - t0 >= 1, "tick count advances");
    VerifieAutreInstance();
    RemoveDirectoryW(LargeDepuisUtf8(dossier).c_str());
    std::printf("%s: %d failure(s)\n", Echecs == 0 ? "passed" : "FAILED", Echecs);
    return Echecs == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "installe") return Installe();
    if (mode == "verifie") return VerifieTout();
    if (mode == "fenetre" && argc > 2) return Fenetre(argv[2], argc > 3 ? std::atoi(argv[3]) : 60);
    if (mode == "verrou" && argc > 2) {
        void* verrou = PrendVerrouSession(argv[2]);
        const int fin = Fenetre(argv[2]);
        RendVerrouSession(verrou);
        return verrou != nullptr ? fin : 1;
    }
    if (mode == "moniteurs") return Moniteurs();
    std::fprintf(stderr, "usage: gazonne-systeme-test installe | verifie | fenetre TITLE\n");
    return 2;
}
