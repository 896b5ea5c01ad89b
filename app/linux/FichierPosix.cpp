// The programs' files on Linux: lstat before anything, O_NOFOLLOW and
// O_NONBLOCK on every open, mkostemp beside the target, rename over it.
#include "app/Fichier.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string Systeme(const std::string& chemin, int code) { return chemin + " : " + std::strerror(code); }

// The words for what a non-regular path is.
std::string Nature(const std::string& chemin, mode_t mode) {
    if (S_ISDIR(mode)) return chemin + " est un dossier, pas un fichier";
    if (S_ISLNK(mode)) return chemin + " est un lien symbolique, pas un fichier";
    if (S_ISFIFO(mode)) return chemin + " est un tube (FIFO), pas un fichier";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return chemin + " est un périphérique, pas un fichier";
    if (S_ISSOCK(mode)) return chemin + " est une socket, pas un fichier";
    return chemin + " n'est pas un fichier ordinaire";
}

// Opens an existing regular file for reading without following a link or waiting on it.
// -1, with the reason in erreur, when it is anything else or cannot be read; -2 when it does not exist.
int OuvreOrdinaire(const std::string& chemin, struct stat& infos, std::string& erreur) {
    if (lstat(chemin.c_str(), &infos) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return -2;
        erreur = Systeme(chemin, errno);
        return -1;
    }
    if (!S_ISREG(infos.st_mode)) {
        erreur = Nature(chemin, infos.st_mode);
        return -1;
    }
    int fd = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return -2;
        erreur = chemin + " existe mais ne peut pas être lu : " + std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &infos) != 0 || !S_ISREG(infos.st_mode)) {  // changed between the two looks
        erreur = Nature(chemin, infos.st_mode);
        close(fd);
        return -1;
    }
    return fd;
}

bool EcritTout(int fd, const char* donnees, std::size_t taille) {
    while (taille > 0) {
        ssize_t n = write(fd, donnees, taille);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        donnees += n;
        taille -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies everything from source to cible: in the kernel when it can, else through a buffer.
bool CopieTout(int source, int cible) {
    bool noyau = true;
    for (;;) {
        if (noyau) {
            ssize_t n = copy_file_range(source, nullptr, cible, nullptr, 1u << 30, 0);
            if (n > 0) continue;
            if (n == 0) return true;
            if (errno == EINTR) continue;
            if (errno != ENOSYS && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
                return false;
            noyau = false;  // nothing was copied by this call: go on by hand from the same offsets
        }
        char tampon[1 << 16];
        ssize_t n = read(source, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!EcritTout(cible, tampon, static_cast<std::size_t>(n))) return false;
    }
}

// A temporary file beside chemin, created exclusively (a planted link makes it fail, never
// followed): when the name is taken the next one is tried.
int CreeTemporaire(const std::string& chemin, std::string& nom, std::string& erreur) {
    int code = EEXIST;
    for (int essai = 0; essai < EssaisTemporaire && code == EEXIST; ++essai) {
        nom = PrefixeTemporaire(chemin) + std::to_string(getpid()) + "-" + ProchaineUnique();
        int fd = open(nom.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        code = errno;
    }
    erreur = Systeme(chemin, code);  // the user knows the file, not its temporary
    nom.clear();                     // the last name tried is not ours
    return -1;
}

// The process's umask, read without changing it (setting it would race with other threads).
mode_t LitMasque() {
    static const mode_t masque = [] {
        FILE* f = std::fopen("/proc/self/status", "re");
        unsigned m = 022;
        char ligne[256];
        while (f != nullptr && std::fgets(ligne, sizeof ligne, f) != nullptr)
            if (std::sscanf(ligne, "Umask: %o", &m) == 1) break;
        if (f != nullptr) std::fclose(f);
        return static_cast<mode_t>(m);
    }();
    return masque;
}

// The temporary gets the mode of the file it replaces (and, when we may, its owner).
void DonneMode(int fd, bool ancien, const struct stat& infos, unsigned mode) {
    if (!ancien) {
        fchmod(fd, static_cast<mode_t>(mode) & ~LitMasque());
        return;
    }
    if (fchown(fd, infos.st_uid, infos.st_gid) != 0) {
        // Not ours to give away: the file keeps our ownership, its mode still holds.
    }
    fchmod(fd, infos.st_mode & 07777);
}

// Closes the temporary, renames it over chemin; on any failure the temporary goes and chemin stays.
bool Termine(int fd, const std::string& temporaire, const std::string& chemin, bool ecrit, bool synchronise,
             std::string& erreur) {
    int code = ecrit ? 0 : errno;
    if (ecrit && synchronise && fsync(fd) != 0) code = errno;
    if (close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && rename(temporaire.c_str(), chemin.c_str()) == 0) return true;
    if (code == 0) code = errno;
    erreur = Systeme(chemin, code);
    unlink(temporaire.c_str());
    return false;
}

}  // namespace

std::string PrefixeTemporaire(const std::string& chemin) { return chemin + ".gazonne-"; }

TNatureChemin NatureChemin(const std::string& chemin) {
    struct stat infos;
    if (lstat(chemin.c_str(), &infos) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TNatureChemin::Absent : TNatureChemin::Autre;
    if (S_ISREG(infos.st_mode)) return TNatureChemin::Ordinaire;
    if (S_ISDIR(infos.st_mode)) return TNatureChemin::Dossier;
    return TNatureChemin::Autre;
}

std::string RefusNature(const std::string& chemin) {
    struct stat infos;
    if (lstat(chemin.c_str(), &infos) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : Systeme(chemin, errno);
    return S_ISREG(infos.st_mode) ? std::string() : Nature(chemin, infos.st_mode);
}

TEtatFichier LitFichier(const std::string& chemin, std::string& contenu, std::string& erreur, std::size_t tailleMax) {
    contenu.clear();
    struct stat infos;
    int fd = OuvreOrdinaire(chemin, infos, erreur);
    if (fd == -2) return TEtatFichier::Absent;
    if (fd < 0) return TEtatFichier::Illisible;
    if (static_cast<std::size_t>(infos.st_size) > tailleMax) {
        erreur = chemin + " : fichier trop grand";
        close(fd);
        return TEtatFichier::Illisible;
    }
    char tampon[1 << 14];
    for (;;) {
        ssize_t n = read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            erreur = chemin + " existe mais ne peut pas être lu : " + std::strerror(errno);
            close(fd);
            return TEtatFichier::Illisible;
        }
        if (n == 0) break;
        contenu.append(tampon, static_cast<std::size_t>(n));
        if (contenu.size() > tailleMax) {
            erreur = chemin + " : fichier trop grand";
            close(fd);
            return TEtatFichier::Illisible;
        }
    }
    close(fd);
    return TEtatFichier::Lu;
}

TEtatFichier LitDebutFichier(const std::string& chemin, std::size_t n, std::string& contenu, std::string& erreur) {
    contenu.assign(n, '\0');
    struct stat infos;
    int fd = OuvreOrdinaire(chemin, infos, erreur);
    if (fd < 0) contenu.clear();
    if (fd == -2) return TEtatFichier::Absent;
    if (fd < 0) return TEtatFichier::Illisible;
    std::size_t lus = 0;
    while (lus < n) {
        ssize_t r = read(fd, contenu.data() + lus, n - lus);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            erreur = chemin + " existe mais ne peut pas être lu : " + std::strerror(errno);
            close(fd);
            contenu.clear();
            return TEtatFichier::Illisible;
        }
        if (r == 0) break;
        lus += static_cast<std::size_t>(r);
    }
    close(fd);
    contenu.resize(lus);
    return TEtatFichier::Lu;
}

bool RemplaceFichier(const std::string& chemin, const std::string& contenu, std::string& erreur, unsigned mode) {
    // What is there must be a regular file we can read: a file we cannot read is not ours to replace.
    struct stat infos{};
    const int fdAncien = OuvreOrdinaire(chemin, infos, erreur);
    if (fdAncien == -1) return false;
    const bool ancien = fdAncien >= 0;
    if (ancien) close(fdAncien);
    std::string temporaire;
    int fd = CreeTemporaire(chemin, temporaire, erreur);
    if (fd < 0) return false;
    DonneMode(fd, ancien, infos, mode);
    bool ecrit = EcritTout(fd, contenu.data(), contenu.size());
    return Termine(fd, temporaire, chemin, ecrit, true, erreur);
}

bool AjouteAuFichier(const std::string& chemin, const std::string& bloc, std::string& erreur) {
    struct stat infos{};
    int ancien = OuvreOrdinaire(chemin, infos, erreur);
    if (ancien == -1) return false;
    std::string temporaire;
    int fd = CreeTemporaire(chemin, temporaire, erreur);
    if (fd < 0) {
        if (ancien >= 0) close(ancien);
        return false;
    }
    DonneMode(fd, ancien >= 0, infos, 0644);
    bool ecrit = ancien < 0 || CopieTout(ancien, fd);
    int code = errno;
    if (ancien >= 0) close(ancien);
    errno = code;
    ecrit = ecrit && EcritTout(fd, bloc.data(), bloc.size());
    return Termine(fd, temporaire, chemin, ecrit, false, erreur);
}

bool CopieFichier(const std::string& source, const std::string& destination, std::string& erreur, unsigned mode) {
    const std::string refus = RefusNature(destination);
    if (!refus.empty()) {
        erreur = refus;
        return false;
    }
    int entree = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat infos;
    if (entree < 0 || fstat(entree, &infos) != 0 || !S_ISREG(infos.st_mode)) {
        erreur = entree < 0 ? Systeme(source, errno) : Nature(source, infos.st_mode);
        if (entree >= 0) close(entree);
        return false;
    }
    std::string temporaire;
    int fd = CreeTemporaire(destination, temporaire, erreur);
    if (fd < 0) {
        close(entree);
        return false;
    }
    fchmod(fd, static_cast<mode_t>(mode) & ~LitMasque());
    bool ecrit = CopieTout(entree, fd);
    int code = errno;
    close(entree);
    errno = code;
    // No fsync: ten megabytes on every start would cost more than the copy (the rename keeps it whole).
    return Termine(fd, temporaire, destination, ecrit, false, erreur);
}

bool SupprimeFichier(const std::string& chemin, std::string& erreur) {
    struct stat infos;
    if (lstat(chemin.c_str(), &infos) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        erreur = Systeme(chemin, errno);
        return false;
    }
    if (!S_ISREG(infos.st_mode)) {
        erreur = Nature(chemin, infos.st_mode);
        return false;
    }
    if (unlink(chemin.c_str()) == 0 || errno == ENOENT) return true;
    erreur = Systeme(chemin, errno);
    return false;
}

bool DossierInscriptible(const std::string& dossier) {
    struct stat infos;
    return stat(dossier.c_str(), &infos) == 0 && S_ISDIR(infos.st_mode) &&
           faccessat(AT_FDCWD, dossier.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

int NettoieTemporaires(const std::string& dossier, const std::vector<std::string>& noms) {
    DIR* d = opendir(dossier.c_str());
    if (d == nullptr) return 0;
    const std::string base = dossier.empty() || dossier.back() == '/' ? dossier : dossier + "/";
    int enleves = 0;
    auto enleve = [&](const char* entree) {
        struct stat infos;
        const std::string chemin = base + entree;
        if (lstat(chemin.c_str(), &infos) == 0 && S_ISREG(infos.st_mode) && unlink(chemin.c_str()) == 0) ++enleves;
    };
    while (const dirent* e = readdir(d)) {
        const std::string entree = e->d_name;
        if (entree == ".gazonne-essai") {  // the old test of a writable folder
            enleve(e->d_name);
            continue;
        }
        for (const std::string& nom : noms) {
            if (entree == nom + ".tmp") {
                enleve(e->d_name);
                break;
            }
            const std::string prefixe = PrefixeTemporaire(nom);
            if (entree.size() <= prefixe.size() || entree.compare(0, prefixe.size(), prefixe) != 0) continue;
            // "<pid>-XXXXXX": the temporary of a process that is gone.
            const std::string reste = entree.substr(prefixe.size());
            const std::size_t tiret = reste.find('-');
            if (tiret == 0 || tiret == std::string::npos || reste.size() - tiret - 1 != 6) continue;
            if (reste.find_first_not_of("0123456789") != tiret) continue;
            const long pid = std::strtol(reste.c_str(), nullptr, 10);
            if (pid <= 0 || pid == getpid()) continue;
            if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
            enleve(e->d_name);
            break;
        }
    }
    closedir(d);
    return enleves;
}

namespace {

// A fresh name beside chemin for a link to our copy (link never follows or replaces what is there).
bool LieSousNomUnique(const std::string& source, const std::string& chemin, std::string& nom, std::string& erreur) {
    for (int essai = 0; essai < EssaisTemporaire; ++essai) {
        nom = PrefixeTemporaire(chemin) + std::to_string(getpid()) + "-" + ProchaineUnique();
        if (link(source.c_str(), nom.c_str()) == 0) return true;
        if (errno != EEXIST) break;
    }
    erreur = Systeme(chemin, errno);
    return false;
}

void FermeCopies(TAjouts& a) {
    for (int i = 0; i < 2; ++i) {
        if (a.Copies[i] >= 0) {
            close(a.Copies[i]);
            unlink(a.Noms[i].c_str());
        }
        a.Copies[i] = -1;
        a.Noms[i].clear();
        a.Manque[i].clear();
    }
    a.Pretes = false;
    a.Suivante = 0;
}

// Both copies made from the file as it is now (empty when it is missing).
bool PrepareCopies(TAjouts& a, std::string& erreur) {
    struct stat infos{};
    int fichier = OuvreOrdinaire(a.Chemin, infos, erreur);
    if (fichier == -1) return false;
    bool ok = true;
    for (int i = 0; i < 2 && ok; ++i) {
        a.Copies[i] = CreeTemporaire(a.Chemin, a.Noms[i], erreur);
        ok = a.Copies[i] >= 0;
        if (!ok) break;
        DonneMode(a.Copies[i], fichier >= 0, infos, 0644);
        if (fichier >= 0) {
            ok = lseek(fichier, 0, SEEK_SET) == 0 && CopieTout(fichier, a.Copies[i]);
            if (!ok) erreur = Systeme(a.Noms[i], errno);
        }
    }
    if (fichier >= 0) close(fichier);
    if (!ok) FermeCopies(a);
    a.Pretes = ok;
    return ok;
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
    std::string lien;
    bool ok = EcritTout(a.Copies[s], a.Manque[s].data(), a.Manque[s].size());
    if (!ok) erreur = Systeme(a.Noms[s], errno);
    if (ok && !LieSousNomUnique(a.Noms[s], a.Chemin, lien, erreur)) {
        ok = false;
        if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
            // No hard links here: from now on each block goes through a whole copy of the file.
            FermeCopies(a);
            a.SansLiens = true;
            erreur.clear();
            return AjouteAuFichier(a.Chemin, bloc, erreur);
        }
    }
    if (ok && rename(lien.c_str(), a.Chemin.c_str()) != 0) {
        erreur = Systeme(a.Chemin, errno);
        unlink(lien.c_str());
        ok = false;
    }
    if (!ok) {
        FermeCopies(a);  // the next block starts again from the file as it is
        return false;
    }
    a.Manque[s].clear();
    a.Suivante = 1 - s;
    return true;
}

void FinAjouts(TAjouts& a) { FermeCopies(a); }
