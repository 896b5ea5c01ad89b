// gazonne-equipe: the child process that runs one outside team for one side of
// one match. Started by the runner or the screen saver with the shared memory
// on descriptor 3 (app/linux/EchangeEquipe.h): loads the library, checks its version,
// creates the team's state, confines itself with seccomp (no file, network or
// process calls from then on) and answers requests until told to stop. Its
// address space is capped, so that a team that allocates without end is
// refused memory instead of taking the machine's.
//   gazonne-equipe LIBRARY SIDE PARENT-PID
#include <dlfcn.h>
#include <linux/futex.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/linux/EchangeEquipe.h"

namespace {

constexpr int DescripteurZone = 3;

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

long Futex(std::atomic<std::uint32_t>* mot, int operation, std::uint32_t valeur) {
    return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(mot), operation, valeur, nullptr, nullptr, 0);
}

// The processor time this thread has used: the budget of a decision is counted
// in it, so that a busy machine does not change what the team decides. A
// system call, and system calls are dear on virtual machines: read only when
// the clock cannot settle it (see Mesure).
std::uint64_t TempsProcesseurNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// The monotonic clock, read without a system call.
std::uint64_t HorlogeNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// How long a request took in processor time, as far as the budget needs it. A
// call that ended within the budget by the clock used at most that much
// processor time, and its clock time is given. A longer one (a slow team, or a
// busy machine that took the processor away) is settled by the processor time
// since the reference read after the previous answer: that also counts the
// wait for this request, at most one spin (AttenteActiveNs), so a call is
// given at most that much more than it used.
struct TMesure {
    std::uint64_t Reference = 0;  // processor time after the previous answer
    std::uint64_t Debut = 0;      // clock at the call's start
    void Avant() { Debut = HorlogeNs(); }
    std::uint64_t Apres(std::uint64_t budget) const {
        const std::uint64_t horloge = HorlogeNs() - Debut;
        return horloge <= budget ? horloge : TempsProcesseurNs() - Reference;
    }
    void Repere() { Reference = TempsProcesseurNs(); }
};

// The answer to request n; the program is woken only when it sleeps.
void Repond(TZoneEchange* zone, std::uint32_t n) {
    zone->Reponse.store(n);
    if (zone->ProgrammeEndormi.load() != 0) Futex(&zone->Reponse, FUTEX_WAKE, 1);
}

[[noreturn]] void Echoue(TZoneEchange* zone, const std::string& raison) {
    if (zone != nullptr) {
        std::snprintf(zone->Message, sizeof zone->Message, "%s", raison.c_str());
        zone->Etat.store(EtatEchec, std::memory_order_release);
        Futex(&zone->Etat, FUTEX_WAKE, 1);
    } else {
        std::fprintf(stderr, "gazonne-equipe: %s\n", raison.c_str());
    }
    _exit(1);
}

// Only memory, time, the futex and the already open descriptors remain.
bool Confine() {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    scmp_filter_ctx filtre = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (filtre == nullptr) return false;
    const int permis[] = {SCMP_SYS(read),          SCMP_SYS(write),        SCMP_SYS(writev),
                          SCMP_SYS(futex),         SCMP_SYS(exit),         SCMP_SYS(exit_group),
                          SCMP_SYS(mmap),          SCMP_SYS(munmap),       SCMP_SYS(mremap),
                          SCMP_SYS(brk),           SCMP_SYS(mprotect),     SCMP_SYS(madvise),
                          SCMP_SYS(rt_sigreturn),  SCMP_SYS(rt_sigprocmask), SCMP_SYS(clock_gettime),
                          SCMP_SYS(clock_getres),  SCMP_SYS(gettimeofday), SCMP_SYS(nanosleep),
                          SCMP_SYS(clock_nanosleep), SCMP_SYS(getpid),     SCMP_SYS(gettid),
                          SCMP_SYS(sched_yield),   SCMP_SYS(restart_syscall)};
    bool bon = true;
    for (int appel : permis) bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ALLOW, appel, 0) == 0;
    bon = bon && seccomp_load(filtre) == 0;
    seccomp_release(filtre);
    return bon;
}

void CloseLesAutresDescripteurs() {
    if (syscall(SYS_close_range, DescripteurZone + 1, ~0u, 0) == 0) return;
    for (int fd = DescripteurZone + 1; fd < 4096; ++fd) close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gazonne-equipe LIBRARY SIDE PARENT-PID (started by gazonne and gazonne-match)\n");
        return 2;
    }
    // The child never outlives the program that started it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != static_cast<pid_t>(std::atol(argv[3]))) _exit(1);
    void* memoire = mmap(nullptr, sizeof(TZoneEchange), PROT_READ | PROT_WRITE, MAP_SHARED, DescripteurZone, 0);
    if (memoire == MAP_FAILED) Echoue(nullptr, std::string("no shared memory: ") + std::strerror(errno));
    auto* zone = static_cast<TZoneEchange*>(memoire);
    CloseLesAutresDescripteurs();
    const int cote = std::atoi(argv[2]);
    if (PlafondMemoire) {
        const rlimit plafond{MemoireMaximale, MemoireMaximale};
        if (setrlimit(RLIMIT_AS, &plafond) != 0)
            Echoue(zone, std::string("the memory cap could not be set: ") + std::strerror(errno));
    }

    void* bibliotheque = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (bibliotheque == nullptr) {
        const char* e = dlerror();
        Echoue(zone, std::string("cannot be loaded: ") + (e ? e : "unknown reason"));
    }
    auto description = reinterpret_cast<GazonneDescriptionEquipeFn>(dlsym(bibliotheque, GAZONNE_EQUIPE_SYMBOLE));
    if (description == nullptr) Echoue(zone, "is not a Gazonne team: it has no function " GAZONNE_EQUIPE_SYMBOLE);
    const GazonneEquipe* equipe = description();
    const char* refus = RefusDescription(equipe);
    if (refus == nullptr)
        Echoue(zone, "was built for team interface version " + std::to_string(equipe->Abi) +
                         ", this program uses version " + std::to_string(GAZONNE_EQUIPE_ABI));
    if (*refus != '\0') Echoue(zone, refus);
    void* etat = nullptr;
    if (equipe->Cree != nullptr) {
        etat = equipe->Cree(cote);
        if (etat == nullptr) Echoue(zone, "its creation routine Cree returned no state");
    }
    std::snprintf(zone->Nom, sizeof zone->Nom, "%.15s", equipe->Nom != nullptr ? equipe->Nom : "");
    // Unbuffered output: a buffer would be sized with fstat, which the confinement forbids.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    TAttenteActive attente;
    attente.Permise = PlusieursProcesseurs();
    if (!Confine()) Echoue(zone, "the confinement (seccomp) could not be set up");
    zone->Etat.store(EtatPret, std::memory_order_release);
    Futex(&zone->Etat, FUTEX_WAKE, 1);

    std::uint32_t vue = 0;
    TMesure mesure;
    for (;;) {
        mesure.Repere();
        std::uint32_t demande = AttendActivement(zone->Demande, vue, attente);
        while (demande == vue) {
            zone->EnfantEndormi.store(1);
            Futex(&zone->Demande, FUTEX_WAIT, vue);
            zone->EnfantEndormi.store(0);
            demande = zone->Demande.load(std::memory_order_acquire);
        }
        vue = demande;
        const std::uint32_t commande = zone->Commande;
        if (commande == CommandeFin) {
            if (equipe->Detruit != nullptr) equipe->Detruit(etat);
            Repond(zone, demande);
            _exit(0);  // no exit handlers: they might open files
        }
        mesure.Avant();
        if (commande == CommandePlacement) {
            if (equipe->PositionneEquipe != nullptr) equipe->PositionneEquipe(etat, &zone->Vue, zone->Decisions);
        } else {
            equipe->CalculeActions(etat, &zone->Vue, zone->Decisions);
        }
        zone->DureeNs = mesure.Apres(zone->BudgetNs);
        Repond(zone, demande);
    }
}
