#include "app/linux/ConfinementEquipe.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

// Landlock's rights and fields newer than the system's headers may know.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif
#ifndef LANDLOCK_ACCESS_NET_BIND_TCP
#define LANDLOCK_ACCESS_NET_BIND_TCP (1ULL << 0)
#define LANDLOCK_ACCESS_NET_CONNECT_TCP (1ULL << 1)
#endif
#ifndef LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET
#define LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET (1ULL << 0)
#define LANDLOCK_SCOPE_SIGNAL (1ULL << 1)
#endif

namespace {

// The address space a team may use, libraries included (this program with a
// team uses about 6 MiB). Not under AddressSanitizer, whose shadow memory
// reserves terabytes of addresses.
constexpr rlim_t MemoireMaximale = rlim_t{256} << 20;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PlafondMemoire = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool PlafondMemoire = false;
#else
constexpr bool PlafondMemoire = true;
#endif
#else
constexpr bool PlafondMemoire = true;
#endif

// Descriptors enough for loading a library and its dependencies.
constexpr rlim_t DescripteursMaximum = 32;

// Where the dynamic loader finds the system's libraries; what is missing is left out.
const char* const CheminsBibliotheques[] = {"/lib",       "/lib64",         "/lib32",          "/libx32",
                                            "/usr/lib",   "/usr/lib64",     "/usr/lib32",      "/usr/libx32",
                                            "/usr/local/lib", "/etc/ld.so.cache"};

std::string AvecErreur(const std::string& texte) { return texte + " (" + std::strerror(errno) + ")"; }

bool Limite(int ressource, rlim_t valeur) {
    const rlimit l{valeur, valeur};
    return setrlimit(ressource, &l) == 0;
}

bool FixeLimites(std::string& raison) {
    if (!Limite(RLIMIT_CORE, 0) || !Limite(RLIMIT_NPROC, 0) || !Limite(RLIMIT_MEMLOCK, 0) ||
        !Limite(RLIMIT_NOFILE, DescripteursMaximum)) {
        raison = AvecErreur("the resource limits could not be set");
        return false;
    }
    if (PlafondMemoire && !Limite(RLIMIT_AS, MemoireMaximale)) {
        raison = AvecErreur("the memory cap could not be set");
        return false;
    }
    return true;
}

// New namespaces where the system allows them (it may not, for users without privileges).
bool EntreDansSesEspaces() {
    return unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWNS | CLONE_NEWUTS) == 0;
}

// Gives up every capability, in whatever user namespace the process is.
bool AbandonneCapacites(std::string& raison) {
    prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    // The bounding set needs CAP_SETPCAP; without it there is nothing to drop that could be gained.
    for (int c = 0; c < 64; ++c)
        if (prctl(PR_CAPBSET_DROP, c, 0, 0, 0) != 0 && errno == EINVAL) break;
    __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct donnees[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capset, &entete, donnees) != 0) {
        raison = AvecErreur("the capabilities could not be given up");
        return false;
    }
    __user_cap_data_struct lues[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &entete, lues) != 0 || lues[0].effective != 0 || lues[0].permitted != 0 ||
        lues[1].effective != 0 || lues[1].permitted != 0) {
        raison = "the capabilities could not be given up";
        return false;
    }
    return true;
}

// Landlock: read only, the library and the system's library folders; nothing
// else of the file system, and where the kernel knows them, no TCP, no signal
// and no abstract socket outside the process.
bool RestreintFichiers(const std::string& bibliotheque, int& abi, std::string& raison) {
    abi = static_cast<int>(syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
    if (abi < 1) {
        abi = 0;
        raison = "this kernel has no Landlock (Linux 5.13 or later, with Landlock enabled, keeps a team from files)";
        return false;
    }
    struct {
        std::uint64_t Fichiers, Reseau, Portee;
    } regles{};
    regles.Fichiers = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
                      LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                      LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                      LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                      LANDLOCK_ACCESS_FS_MAKE_SYM;
    std::size_t taille = sizeof regles.Fichiers;
    if (abi >= 2) regles.Fichiers |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3) regles.Fichiers |= LANDLOCK_ACCESS_FS_TRUNCATE;
    if (abi >= 5) regles.Fichiers |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
    if (abi >= 4) {
        regles.Reseau = LANDLOCK_ACCESS_NET_BIND_TCP | LANDLOCK_ACCESS_NET_CONNECT_TCP;
        taille += sizeof regles.Reseau;
    }
    if (abi >= 6) {
        regles.Portee = LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET | LANDLOCK_SCOPE_SIGNAL;
        taille += sizeof regles.Portee;
    }
    const int ensemble = static_cast<int>(syscall(SYS_landlock_create_ruleset, &regles, taille, 0));
    if (ensemble < 0) {
        raison = AvecErreur("the Landlock rules could not be made");
        return false;
    }
    bool bon = true;
    auto permet = [&](const char* chemin, bool exige) {
        const int fd = open(chemin, O_PATH | O_CLOEXEC);
        if (fd < 0) {
            if (exige) raison = AvecErreur(std::string("cannot open ") + chemin);
            bon = bon && !exige;
            return;
        }
        struct stat s{};
        fstat(fd, &s);
        landlock_path_beneath_attr regle{};
        regle.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE | (S_ISDIR(s.st_mode) ? LANDLOCK_ACCESS_FS_READ_DIR : 0);
        regle.parent_fd = fd;
        if (syscall(SYS_landlock_add_rule, ensemble, LANDLOCK_RULE_PATH_BENEATH, &regle, 0) != 0 && bon) {
            raison = AvecErreur(std::string("the Landlock rule for ") + chemin + " could not be added");
            bon = false;
        }
        close(fd);
    };
    for (const char* chemin : CheminsBibliotheques) permet(chemin, false);
    if (!bibliotheque.empty()) permet(bibliotheque.c_str(), true);
    if (bon && syscall(SYS_landlock_restrict_self, ensemble, 0) != 0) {
        raison = AvecErreur("the Landlock rules could not be applied");
        bon = false;
    }
    close(ensemble);
    return bon;
}

// The system calls a team may make; while loading, also those of the dynamic
// loader: opening files read only (Landlock chooses which), their size, closing.
bool ChargeFiltre(bool chargement, std::string& raison) {
    scmp_filter_ctx filtre = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (filtre == nullptr) {
        raison = "the seccomp filter could not be made";
        return false;
    }
    const int permis[] = {SCMP_SYS(read),           SCMP_SYS(write),          SCMP_SYS(writev),
                          SCMP_SYS(close),          SCMP_SYS(futex),          SCMP_SYS(exit),
                          SCMP_SYS(exit_group),     SCMP_SYS(mmap),           SCMP_SYS(munmap),
                          SCMP_SYS(mremap),         SCMP_SYS(brk),            SCMP_SYS(mprotect),
                          SCMP_SYS(madvise),        SCMP_SYS(rt_sigreturn),   SCMP_SYS(rt_sigprocmask),
                          SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres),   SCMP_SYS(gettimeofday),
                          SCMP_SYS(nanosleep),      SCMP_SYS(clock_nanosleep), SCMP_SYS(getpid),
                          SCMP_SYS(gettid),         SCMP_SYS(sched_yield),    SCMP_SYS(restart_syscall),
                          SCMP_SYS(getrandom),      SCMP_SYS(sigaltstack)};
    const int chargeur[] = {SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(lseek), SCMP_SYS(pread64)};
    // Opening for writing, creating, truncating or appending is never allowed.
    const scmp_datum_t ecriture = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | __O_TMPFILE;
    const auto moi = static_cast<scmp_datum_t>(getpid());
    // No new privileges is set already (and prctl is not allowed once loading).
    bool bon = seccomp_attr_set(filtre, SCMP_FLTATR_CTL_NNP, 0) == 0;
    bon = bon && (!chargement || seccomp_attr_set(filtre, SCMP_FLTATR_CTL_TSYNC, 1) == 0);
    for (int appel : permis) bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, appel, 0) == 0;
    // Signals to itself only (abort() raises one).
    bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_EQ, moi)) == 0;
    bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, SCMP_SYS(tkill), 1, SCMP_A0(SCMP_CMP_EQ, moi)) == 0;
    bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, moi)) == 0;
    if (chargement) {
        // The second filter is stacked with seccomp once the team is created.
        bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, SCMP_SYS(seccomp), 0) == 0;
        for (int appel : chargeur) bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, appel, 0) == 0;
        bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1,
                                      SCMP_A2(SCMP_CMP_MASKED_EQ, ecriture, 0)) == 0;
        bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, SCMP_SYS(open), 1,
                                      SCMP_A1(SCMP_CMP_MASKED_EQ, ecriture, 0)) == 0;
    }
    bon = bon && seccomp_load(filtre) == 0;
    seccomp_release(filtre);
    if (!bon) raison = chargement ? "the seccomp filter could not be set up" : "the second seccomp filter could not be set up";
    return bon;
}

}  // namespace

bool ConfineAvantChargement(const std::string& bibliotheque, TConfinement& confinement, std::string& raison) {
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        raison = AvecErreur("the process could not be made undumpable");
        return false;
    }
    if (!FixeLimites(raison)) return false;
    confinement.EspacesDeNoms = EntreDansSesEspaces();
    if (!AbandonneCapacites(raison)) return false;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        raison = AvecErreur("no new privileges could not be set");
        return false;
    }
    if (!RestreintFichiers(bibliotheque, confinement.AbiLandlock, raison)) return false;
    return ChargeFiltre(true, raison);
}

bool ConfineApresChargement(std::string& raison) { return ChargeFiltre(false, raison); }
