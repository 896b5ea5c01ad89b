#include "app/win32/SystemeWin32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace {

// Wide text of a buffer filled by a system call, without the trailing NULs.
std::wstring SansNulsFinaux(std::wstring texte) {
    while (!texte.empty() && texte.back() == L'\0') texte.pop_back();
    return texte;
}

// The key under racine, opened for reading and writing, created when missing.
HKEY OuvreCle(HKEY racine, const std::string& cle) {
    HKEY k = nullptr;
    LONG r = RegCreateKeyExW(racine, LargeDepuisUtf8(cle).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_READ | KEY_WRITE, nullptr, &k, nullptr);
    return r == ERROR_SUCCESS ? k : nullptr;
}

// A path made absolute, in its long form when the file exists, ending with '\' when dossier.
std::wstring CheminComplet(const std::wstring& chemin) {
    DWORD n = GetFullPathNameW(chemin.c_str(), 0, nullptr, nullptr);
    if (n == 0) return chemin;
    std::wstring complet(n, L'\0');
    n = GetFullPathNameW(chemin.c_str(), n, complet.data(), nullptr);
    complet.resize(n);
    DWORD l = GetLongPathNameW(complet.c_str(), nullptr, 0);
    if (l != 0) {
        std::wstring longue(l, L'\0');
        l = GetLongPathNameW(complet.c_str(), longue.data(), l);
        if (l != 0 && l < longue.size()) {
            longue.resize(l);
            complet = longue;
        }
    }
    if (!complet.empty() && complet.back() != L'\\') complet += L'\\';
    return complet;
}

}  // namespace

std::wstring LargeDepuisUtf8(const std::string& texte) {
    if (texte.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0);
    std::wstring large(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), large.data(), n);
    return large;
}

std::string Utf8DepuisLarge(const std::wstring& texte) {
    if (texte.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string etroit(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), etroit.data(), n, nullptr,
                        nullptr);
    return etroit;
}

namespace {

// The key opened for reading only, never created.
HKEY OuvreClePourLire(HKEY racine, const std::string& cle) {
    HKEY k = nullptr;
    return RegOpenKeyExW(racine, LargeDepuisUtf8(cle).c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS ? k : nullptr;
}

// The text value nom of a key already open.
bool LitTexteCle(HKEY k, const std::string& nom, std::string& valeur) {
    const std::wstring n = LargeDepuisUtf8(nom);
    DWORD type = 0, octets = 0;
    LONG r = RegQueryValueExW(k, n.c_str(), nullptr, &type, nullptr, &octets);
    bool bon = false;
    if (r == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::wstring texte(octets / sizeof(wchar_t) + 1, L'\0');
        DWORD taille = static_cast<DWORD>(texte.size() * sizeof(wchar_t));
        r = RegQueryValueExW(k, n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(texte.data()), &taille);
        if (r == ERROR_SUCCESS) {
            texte.resize(taille / sizeof(wchar_t));
            valeur = Utf8DepuisLarge(SansNulsFinaux(texte));
            bon = true;
        }
    }
    return bon;
}

bool EcritTexteRegistre(HKEY racine, const std::string& cle, const std::string& nom, const std::string& valeur) {
    HKEY k = OuvreCle(racine, cle);
    if (k == nullptr) return false;
    const std::wstring v = LargeDepuisUtf8(valeur);
    LONG r = RegSetValueExW(k, LargeDepuisUtf8(nom).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                            static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

}  // namespace

bool LitTexteRegistreMachine(const std::string& cle, const std::string& nom, std::string& valeur) {
    HKEY k = OuvreCle(HKEY_LOCAL_MACHINE, cle);
    if (k == nullptr) return false;
    const bool bon = LitTexteCle(k, nom, valeur);
    RegCloseKey(k);
    return bon;
}

bool LitTexteRegistreMachineExistant(const std::string& cle, const std::string& nom, std::string& valeur) {
    HKEY k = OuvreClePourLire(HKEY_LOCAL_MACHINE, cle);
    if (k == nullptr) return false;
    const bool bon = LitTexteCle(k, nom, valeur);
    RegCloseKey(k);
    return bon;
}

bool EcritTexteRegistreMachine(const std::string& cle, const std::string& nom, const std::string& valeur) {
    return EcritTexteRegistre(HKEY_LOCAL_MACHINE, cle, nom, valeur);
}

bool LitTexteRegistreUtilisateur(const std::string& cle, const std::string& nom, std::string& valeur) {
    HKEY k = OuvreClePourLire(HKEY_CURRENT_USER, cle);
    if (k == nullptr) return false;
    const bool bon = LitTexteCle(k, nom, valeur);
    RegCloseKey(k);
    return bon;
}

bool EcritTexteRegistreUtilisateur(const std::string& cle, const std::string& nom, const std::string& valeur) {
    return EcritTexteRegistre(HKEY_CURRENT_USER, cle, nom, valeur);
}

std::string DossierWindowsSysteme() {
    UINT n = GetWindowsDirectoryW(nullptr, 0);
    std::wstring dossier(n, L'\0');
    n = GetWindowsDirectoryW(dossier.data(), n);
    dossier.resize(n);
    if (dossier.empty() || dossier.back() != L'\\') dossier += L'\\';
    return Utf8DepuisLarge(dossier);
}

std::string CheminExecutableSysteme() {
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0) return {};
        if (n < chemin.size()) {
            chemin.resize(n);
            return Utf8DepuisLarge(chemin);
        }
        chemin.resize(chemin.size() * 2);  // cut: try a larger buffer
    }
}

std::string DossierDuChemin(const std::string& chemin) {
    std::size_t i = chemin.find_last_of("\\/:");
    return i == std::string::npos ? std::string() : chemin.substr(0, i + 1);
}

std::string NomDuChemin(const std::string& chemin) {
    std::size_t i = chemin.find_last_of("\\/:");
    return i == std::string::npos ? chemin : chemin.substr(i + 1);
}

bool MemeDossier(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    const std::wstring pa = CheminComplet(LargeDepuisUtf8(a));
    const std::wstring pb = CheminComplet(LargeDepuisUtf8(b));
    return CompareStringOrdinal(pa.c_str(), -1, pb.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool EstDossierWindows(const std::string& dossier) { return MemeDossier(dossier, DossierWindowsSysteme()); }

std::string DossierSystemeWindows() {
    UINT n = GetSystemDirectoryW(nullptr, 0);
    std::wstring dossier(n, L'\0');
    n = GetSystemDirectoryW(dossier.data(), n);
    dossier.resize(n);
    if (dossier.empty() || dossier.back() != L'\\') dossier += L'\\';
    return Utf8DepuisLarge(dossier);
}

std::string CheminCourtSysteme(const std::string& chemin) {
    const std::wstring long_ = LargeDepuisUtf8(chemin);
    DWORD n = GetShortPathNameW(long_.c_str(), nullptr, 0);
    if (n == 0) return chemin;
    std::wstring court(n, L'\0');
    n = GetShortPathNameW(long_.c_str(), court.data(), n);
    if (n == 0 || n >= court.size()) return chemin;
    court.resize(n);
    return Utf8DepuisLarge(court);
}

std::string DossierDonneesLocalesUtilisateur() {
    wchar_t* dossier = nullptr;
    std::string resultat;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &dossier)) && dossier != nullptr) {
        resultat = Utf8DepuisLarge(dossier);
        if (!resultat.empty() && resultat.back() != '\\') resultat += '\\';
    }
    CoTaskMemFree(dossier);
    return resultat;
}

bool CreeDossierSysteme(const std::string& dossier) {
    const std::wstring d = LargeDepuisUtf8(dossier);
    if (CreateDirectoryW(d.c_str(), nullptr)) return true;
    const DWORD attributs = GetFileAttributesW(d.c_str());
    return attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DossierInscriptible(const std::string& dossier) {
    // A name of this process and moment, made new and deleted when closed.
    const std::wstring essai = LargeDepuisUtf8(dossier) + L".gazonne-essai-" + std::to_wstring(GetCurrentProcessId()) +
                               L"-" + std::to_wstring(GetTickCount());
    HANDLE f = CreateFileW(essai.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    CloseHandle(f);
    return true;
}

std::string LitProfilSysteme(const std::string& fichier, const std::string& section, const std::string& cle,
                             const std::string& defaut) {
    std::wstring tampon(LongueurMaxProfilSysteme + 1, L'\0');
    DWORD n = GetPrivateProfileStringW(LargeDepuisUtf8(section).c_str(), LargeDepuisUtf8(cle).c_str(),
                                       LargeDepuisUtf8(defaut).c_str(), tampon.data(),
                                       static_cast<DWORD>(tampon.size()), LargeDepuisUtf8(fichier).c_str());
    tampon.resize(n);
    return Utf8DepuisLarge(tampon);
}

bool EcritProfilSysteme(const std::string& fichier, const std::string& section, const std::string& cle,
                        const std::string& valeur) {
    return WritePrivateProfileStringW(LargeDepuisUtf8(section).c_str(), LargeDepuisUtf8(cle).c_str(),
                                      LargeDepuisUtf8(valeur).c_str(), LargeDepuisUtf8(fichier).c_str()) != 0;
}

bool CopieFichierSysteme(const std::string& source, const std::string& destination) {
    return CopyFileW(LargeDepuisUtf8(source).c_str(), LargeDepuisUtf8(destination).c_str(), FALSE) != 0;
}

bool SupprimeFichierSysteme(const std::string& chemin) { return DeleteFileW(LargeDepuisUtf8(chemin).c_str()) != 0; }

bool InstalleEcranDeVeilleSysteme(const std::string& cheminExecutable) {
    const std::string windows = DossierWindowsSysteme();
    const std::string copie = windows + NomDuChemin(cheminExecutable);
    const bool copiee = CopieFichierSysteme(cheminExecutable, copie);
    const bool nommee = EcritProfilSysteme(windows + "system.ini", "boot", "SCRNSAVE.EXE", copie);
    return copiee && nommee;
}

bool NommeEcranDeVeilleUtilisateur(const std::string& cheminExecutable) {
    return EcritTexteRegistreUtilisateur(CleBureauUtilisateur, ValeurEcranDeVeille, CheminCourtSysteme(cheminExecutable));
}

// The lock's name in the session's namespace.
std::wstring NomVerrou(const std::string& nom) { return L"Local\\" + LargeDepuisUtf8(nom); }

void* PrendVerrouSession(const std::string& nom) {
    HANDLE verrou = CreateMutexW(nullptr, FALSE, NomVerrou(nom).c_str());
    if (verrou != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(verrou);
        return nullptr;
    }
    return verrou;
}

void RendVerrouSession(void* verrou) {
    if (verrou != nullptr) CloseHandle(static_cast<HANDLE>(verrou));
}

bool VerrouSessionExiste(const std::string& nom) {
    HANDLE verrou = OpenMutexW(SYNCHRONIZE, FALSE, NomVerrou(nom).c_str());
    if (verrou != nullptr) {
        CloseHandle(verrou);
        return true;
    }
    return GetLastError() == ERROR_ACCESS_DENIED;  // there, but another account's
}

void MessageSysteme(const std::string& titre, const std::string& texte, bool attention) {
    MessageBoxW(nullptr, LargeDepuisUtf8(texte).c_str(), LargeDepuisUtf8(titre).c_str(),
                MB_OK | MB_SETFOREGROUND | (attention ? MB_ICONWARNING : 0));
}

bool OuvreAdresseSysteme(const std::string& adresse) {
    HINSTANCE r = ShellExecuteW(nullptr, L"open", LargeDepuisUtf8(adresse).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(r) > 32;
}

std::uint32_t CompteTicksSysteme() { return GetTickCount(); }
