// The programs' files on Windows: reparse points (links) and devices refused,
// temporaries made with CREATE_NEW beside the target, MoveFileExW over it; the
// replay file's two copies published through hard links (NTFS), as on Linux.
#include "app/Fichier.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

std::wstring Large(const std::string& texte) {
    if (texte.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0);
    std::wstring large(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), large.data(), n);
    return large;
}

std::string Systeme(const std::string& chemin, DWORD code) {
    return chemin + " : erreur système " + std::to_string(code);
}

bool EstAbsent(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// "" for a regular file or nothing, else what is there.
std::string Refus(const std::string& chemin, DWORD attributs) {
    if (attributs & FILE_ATTRIBUTE_REPARSE_POINT) return chemin + " est un lien, pas un fichier";
    if (attributs & FILE_ATTRIBUTE_DIRECTORY) return chemin + " est un dossier, pas un fichier";
    if (attributs & FILE_ATTRIBUTE_DEVICE) return chemin + " est un périphérique, pas un fichier";
    return {};
}

// Opens an existing regular file for reading; INVALID_HANDLE_VALUE with absent set, or with the reason.
HANDLE OuvreOrdinaire(const std::string& chemin, bool& absent, std::string& erreur) {
    absent = false;
    const DWORD attributs = GetFileAttributesW(Large(chemin).c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        absent = EstAbsent(code);
        if (!absent) erreur = Systeme(chemin, code);
        return INVALID_HANDLE_VALUE;
    }
    erreur = Refus(chemin, attributs);
    if (!erreur.empty()) return INVALID_HANDLE_VALUE;
    HANDLE h = CreateFileW(Large(chemin).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        erreur = chemin + " existe mais ne peut pas être lu : erreur système " + std::to_string(GetLastError());
        return h;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        erreur = chemin + " n'est pas un fichier ordinaire";
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

TEtatFichier Lit(const std::string& chemin, std::size_t n, bool toutExige, std::string& contenu, std::string& erreur) {
    contenu.clear();
    bool absent = false;
    HANDLE h = OuvreOrdinaire(chemin, absent, erreur);
    if (h == INVALID_HANDLE_VALUE) return absent ? TEtatFichier::Absent : TEtatFichier::Illisible;
    char tampon[1 << 14];
    for (;;) {
        DWORD lus = 0;
        const DWORD voulu = static_cast<DWORD>(std::min<std::size_t>(sizeof tampon, n - contenu.size() + (toutExige ? 1 : 0)));
        if (voulu == 0) break;
        if (!ReadFile(h, tampon, voulu, &lus, nullptr)) {
            erreur = chemin + " existe mais ne peut pas être lu : erreur système " + std::to_string(GetLastError());
            CloseHandle(h);
            contenu.clear();
            return TEtatFichier::Illisible;
        }
        if (lus == 0) break;
        contenu.append(tampon, lus);
        if (contenu.size() > n) {
            erreur = chemin + " : fichier trop grand";
            CloseHandle(h);
            contenu.clear();
            return TEtatFichier::Illisible;
        }
    }
    CloseHandle(h);
    return TEtatFichier::Lu;
}

bool EstPris(DWORD code) { return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS; }

// A new file beside chemin under a name nobody has used: CREATE_NEW never opens what is there
// (a planted link included), so a taken name makes us try the next.
HANDLE CreeTemporaire(const std::string& chemin, std::string& nom, std::string& erreur) {
    DWORD code = ERROR_FILE_EXISTS;
    for (int essai = 0; essai < EssaisTemporaire && EstPris(code); ++essai) {
        nom = PrefixeTemporaire(chemin) + std::to_string(GetCurrentProcessId()) + "-" + ProchaineUnique();
        HANDLE h = CreateFileW(Large(nom).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        code = GetLastError();
    }
    erreur = Systeme(chemin, code);  // the user knows the file, not its temporary
    nom.clear();                     // the last name tried is not ours
    return INVALID_HANDLE_VALUE;
}

bool Ecrit(HANDLE h, const std::string& contenu) {
    std::size_t fait = 0;
    while (fait < contenu.size()) {
        DWORD ecrits = 0;
        const DWORD n = static_cast<DWORD>(std::min<std::size_t>(contenu.size() - fait, 1u << 24));
        if (!WriteFile(h, contenu.data() + fait, n, &ecrits, nullptr) || ecrits == 0) return false;
        fait += ecrits;
    }
    return true;
}

bool Remplace(const std::string& chemin, const std::string& contenu, bool synchronise, std::string& erreur) {
    const std::string refus = RefusNature(chemin);
    if (!refus.empty()) {
        erreur = refus;
        return false;
    }
    std::string temporaire;
    HANDLE h = CreeTemporaire(chemin, temporaire, erreur);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = Ecrit(h, contenu) && (!synchronise || FlushFileBuffers(h));
    DWORD code = ok ? 0 : GetLastError();
    CloseHandle(h);
    if (ok && MoveFileExW(Large(temporaire).c_str(), Large(chemin).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (ok) code = GetLastError();
    erreur = Systeme(chemin, code);
    DeleteFileW(Large(temporaire).c_str());
    return false;
}

}  // namespace

std::string PrefixeTemporaire(const std::string& chemin) { return chemin + ".gazonne-"; }

TNatureChemin NatureChemin(const std::string& chemin) {
    const DWORD attributs = GetFileAttributesW(Large(chemin).c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) return EstAbsent(GetLastError()) ? TNatureChemin::Absent : TNatureChemin::Autre;
    if (attributs & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) return TNatureChemin::Autre;
    if (attributs & FILE_ATTRIBUTE_DIRECTORY) return TNatureChemin::Dossier;
    return TNatureChemin::Ordinaire;
}

std::string RefusNature(const std::string& chemin) {
    const DWORD attributs = GetFileAttributesW(Large(chemin).c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return EstAbsent(code) ? std::string() : Systeme(chemin, code);
    }
    return Refus(chemin, attributs);
}

TEtatFichier LitFichier(const std::string& chemin, std::string& contenu, std::string& erreur, std::size_t tailleMax) {
    return Lit(chemin, tailleMax, true, contenu, erreur);
}

TEtatFichier LitDebutFichier(const std::string& chemin, std::size_t n, std::string& contenu, std::string& erreur) {
    return Lit(chemin, n, false, contenu, erreur);
}

bool RemplaceFichier(const std::string& chemin, const std::string& contenu, std::string& erreur, unsigned) {
    return Remplace(chemin, contenu, true, erreur);
}

bool AjouteAuFichier(const std::string& chemin, const std::string& bloc, std::string& erreur) {
    std::string contenu;
    if (LitFichier(chemin, contenu, erreur, std::size_t(1) << 30) == TEtatFichier::Illisible) return false;
    return Remplace(chemin, contenu + bloc, false, erreur);
}

bool CopieFichier(const std::string& source, const std::string& destination, std::string& erreur, unsigned) {
    std::string contenu;
    const TEtatFichier etat = LitFichier(source, contenu, erreur, std::size_t(1) << 30);
    if (etat == TEtatFichier::Absent) erreur = source + " : fichier introuvable";
    return etat == TEtatFichier::Lu && Remplace(destination, contenu, true, erreur);
}

bool SupprimeFichier(const std::string& chemin, std::string& erreur) {
    const DWORD attributs = GetFileAttributesW(Large(chemin).c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (EstAbsent(code)) return true;
        erreur = Systeme(chemin, code);
        return false;
    }
    erreur = Refus(chemin, attributs);
    if (!erreur.empty()) return false;
    if (DeleteFileW(Large(chemin).c_str()) || EstAbsent(GetLastError())) return true;
    erreur = Systeme(chemin, GetLastError());
    return false;
}

// DossierInscriptible is in SystemeWin32.cpp: a file made new there and deleted when closed.

int NettoieTemporaires(const std::string& dossier, const std::vector<std::string>& noms) {
    const std::string base = dossier.empty() || dossier.back() == '\\' || dossier.back() == '/' ? dossier : dossier + "\\";
    int enleves = 0;
    for (const std::string& nom : noms) {
        const std::string ancien = base + nom + ".tmp";
        if (NatureChemin(ancien) == TNatureChemin::Ordinaire && DeleteFileW(Large(ancien).c_str())) ++enleves;
        WIN32_FIND_DATAW f;
        HANDLE h = FindFirstFileW(Large(base + PrefixeTemporaire(nom) + "*").c_str(), &f);
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            std::wstring entree = f.cFileName;
            const std::wstring prefixe = Large(PrefixeTemporaire(nom));
            if (entree.size() <= prefixe.size() || (f.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
                continue;
            const unsigned long pid = std::wcstoul(entree.c_str() + prefixe.size(), nullptr, 10);
            if (pid == 0 || pid == GetCurrentProcessId()) continue;
            HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
            if (p != nullptr) {
                DWORD code = 0;
                const bool vivant = GetExitCodeProcess(p, &code) && code == STILL_ACTIVE;
                CloseHandle(p);
                if (vivant) continue;
            } else if (GetLastError() != ERROR_INVALID_PARAMETER) {
                continue;  // it may be running under another user
            }
            if (DeleteFileW((Large(base) + entree).c_str())) ++enleves;
        } while (FindNextFileW(h, &f));
        FindClose(h);
    }
    return enleves;
}

namespace {

// A fresh name beside chemin for a hard link to our copy (an existing name is never replaced).
// False with the system's code when no link could be made.
bool LieSousNomUnique(const std::string& source, const std::string& chemin, std::string& nom, DWORD& code) {
    code = ERROR_FILE_EXISTS;
    for (int essai = 0; essai < EssaisTemporaire && EstPris(code); ++essai) {
        nom = PrefixeTemporaire(chemin) + std::to_string(GetCurrentProcessId()) + "-" + ProchaineUnique();
        if (CreateHardLinkW(Large(nom).c_str(), Large(source).c_str(), nullptr)) return true;
        code = GetLastError();
    }
    return false;
}

// The file system has no hard links (FAT, exFAT, some network shares).
bool SansLiensIci(DWORD code) {
    return code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED || code == ERROR_TOO_MANY_LINKS ||
           code == ERROR_CALL_NOT_IMPLEMENTED;
}

void FermeCopies(TAjouts& a) {
    for (int i = 0; i < 2; ++i) {
        if (!a.Noms[i].empty()) DeleteFileW(Large(a.Noms[i]).c_str());
        a.Numeros[i] = 0;
        a.Noms[i].clear();
        a.Manque[i].clear();
    }
    a.Pretes = false;
    a.Suivante = 0;
}

// The file number of an open file, 0 when it is not a plain file on a disk.
std::uint64_t Numero(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION infos{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &infos) ||
        (infos.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return 0;
    return (std::uint64_t(infos.nFileIndexHigh) << 32) | infos.nFileIndexLow;
}

// Both copies made from the file as it is now (empty when it is missing). They are closed
// between blocks: a file kept open could not be renamed over (the copy in the file's place).
bool PrepareCopies(TAjouts& a, std::string& erreur) {
    std::string contenu;
    if (LitFichier(a.Chemin, contenu, erreur, std::size_t(1) << 30) == TEtatFichier::Illisible) return false;
    bool ok = true;
    for (int i = 0; i < 2 && ok; ++i) {
        HANDLE h = CreeTemporaire(a.Chemin, a.Noms[i], erreur);
        ok = h != INVALID_HANDLE_VALUE;
        if (!ok) break;
        a.Numeros[i] = Numero(h);
        ok = Ecrit(h, contenu);
        if (!ok) erreur = Systeme(a.Noms[i], GetLastError());
        CloseHandle(h);
    }
    if (!ok) FermeCopies(a);
    a.Pretes = ok;
    return ok;
}

// Copy s opened again by its name for adding at its end; refused when the name now holds
// anything but the file we made.
HANDLE RouvreCopie(TAjouts& a, int s, std::string& erreur) {
    HANDLE h = CreateFileW(Large(a.Noms[s]).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        erreur = Systeme(a.Chemin, GetLastError());
        return h;
    }
    if (a.Numeros[s] == 0 || Numero(h) != a.Numeros[s] || !SetFilePointerEx(h, LARGE_INTEGER{}, nullptr, FILE_END)) {
        CloseHandle(h);
        erreur = a.Chemin + " : une copie cachée a été remplacée";
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// Copy s, brought up to date, put in the file's place by a second name renamed over it.
bool PublieCopie(TAjouts& a, int s, std::string& erreur) {
    HANDLE h = RouvreCopie(a, s, erreur);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ecrit = Ecrit(h, a.Manque[s]);
    const DWORD code = GetLastError();
    CloseHandle(h);
    if (!ecrit) {
        erreur = Systeme(a.Chemin, code);
        return false;
    }
    std::string lien;
    DWORD raison = 0;
    if (!LieSousNomUnique(a.Noms[s], a.Chemin, lien, raison)) {
        if (SansLiensIci(raison)) a.SansLiens = true;
        erreur = Systeme(a.Chemin, raison);
        return false;
    }
    if (!MoveFileExW(Large(lien).c_str(), Large(a.Chemin).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        erreur = Systeme(a.Chemin, GetLastError());
        DeleteFileW(Large(lien).c_str());
        return false;
    }
    return true;
}

}  // namespace

bool CommenceAjouts(TAjouts& a, std::string& erreur) {
    FermeCopies(a);
    std::string debut;
    return LitDebutFichier(a.Chemin, 0, debut, erreur) != TEtatFichier::Illisible && SupprimeFichier(a.Chemin, erreur);
}

bool AjouteBloc(TAjouts& a, const std::string& bloc, std::string& erreur) {
    if (a.SansLiens) return AjouteAuFichier(a.Chemin, bloc, erreur);
    const std::string refus = RefusNature(a.Chemin);
    if (!refus.empty()) {
        erreur = refus;
        FermeCopies(a);  // what is there now is not the file the copies were made from
        return false;
    }
    if (!a.Pretes && !PrepareCopies(a, erreur)) return false;
    const int s = a.Suivante;
    a.Manque[0] += bloc;
    a.Manque[1] += bloc;
    if (!PublieCopie(a, s, erreur)) {
        FermeCopies(a);  // the next block starts again from the file as it is
        if (!a.SansLiens) return false;
        // No hard links here: from now on each block goes through a whole copy of the file.
        erreur.clear();
        return AjouteAuFichier(a.Chemin, bloc, erreur);
    }
    a.Manque[s].clear();
    a.Suivante = 1 - s;
    return true;
}

void FinAjouts(TAjouts& a) { FermeCopies(a); }
