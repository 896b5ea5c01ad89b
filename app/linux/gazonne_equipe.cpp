// gazonne-equipe: the child process that runs one outside team for one side of
// one match. Started by the runner or the screen saver with the shared memory
// on descriptor 3 and the pipe of its start-up report on descriptor 4
// (app/linux/EchangeEquipe.h): confines itself (app/linux/ConfinementEquipe.h),
// and only then loads the library, checks its version, creates the team's
// state, stacks a filter without files and answers requests until told to stop.
//   gazonne-equipe LIBRARY SIDE PARENT-PID
//   gazonne-equipe --check     what the confinement finds on this system
#include <dlfcn.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/linux/ConfinementEquipe.h"
#include "app/linux/EchangeEquipe.h"

namespace {

long Futex(std::atomic<std::uint32_t>* mot, int operation, std::uint32_t valeur) {
    return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(mot), operation, valeur, nullptr, nullptr, 0);
}

// The answer to request n; the program is woken only when it sleeps.
void Repond(TZoneEchange* zone, std::uint32_t n) {
    zone->Reponse.store(n);
    if (zone->ProgrammeEndormi.load() != 0) Futex(&zone->Reponse, FUTEX_WAKE, 1);
}

// The start-up report, in one write (shorter than a pipe's atomic size), and the end of the pipe.
void Rapporte(char premier, const std::string& texte) {
    std::string r(1, premier);
    r += texte.substr(0, TailleRapport - 1);
    if (write(DescripteurRapport, r.data(), r.size()) < 0 && premier == RapportEchec)
        std::fprintf(stderr, "gazonne-equipe: %s\n", texte.c_str());
    close(DescripteurRapport);
}

[[noreturn]] void Echoue(const std::string& raison) {
    Rapporte(RapportEchec, raison);
    _exit(1);
}

void FermeLesAutresDescripteurs() {
    if (syscall(SYS_close_range, DescripteurRapport + 1, ~0u, 0) == 0) return;
    for (int fd = DescripteurRapport + 1; fd < 4096; ++fd) close(fd);
}

// What the confinement finds here, on the standard output; 0 when a team can run.
int Verifie() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    TConfinement c;
    std::string raison;
    const bool bon = ConfineAvantChargement("", c, raison) && ConfineApresChargement(raison);
    std::printf("landlock: %s\n", c.AbiLandlock > 0 ? ("version " + std::to_string(c.AbiLandlock)).c_str() : "none");
    std::printf("landlock, network and signals: %s\n",
                c.AbiLandlock >= 6 ? "TCP, signals, abstract sockets" : c.AbiLandlock >= 4 ? "TCP" : "none");
    std::printf("namespaces (user, network, IPC, mount, UTS): %s\n", c.EspacesDeNoms ? "yes" : "not allowed here");
    if (!bon) {
        std::printf("outside teams cannot run: %s\n", raison.c_str());
        return 1;
    }
    std::printf("outside teams can run confined\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Confined, the process ends without exit handlers: they might open files or start threads.
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0) _exit(Verifie());
    if (argc != 4) {
        std::fprintf(stderr, "usage: gazonne-equipe LIBRARY SIDE PARENT-PID (started by gazonne and gazonne-match)\n"
                             "       gazonne-equipe --check\n");
        return 2;
    }
    // The child never outlives the program that started it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != static_cast<pid_t>(std::atol(argv[3]))) _exit(1);
    // The shared memory is mapped, its descriptor closed: the team never holds it.
    void* memoire = mmap(nullptr, sizeof(TZoneEchange), PROT_READ | PROT_WRITE, MAP_SHARED, DescripteurZone, 0);
    const int erreurZone = errno;
    close(DescripteurZone);
    FermeLesAutresDescripteurs();
    if (memoire == MAP_FAILED) Echoue(std::string("cannot be run: no shared memory (") + std::strerror(erreurZone) + ")");
    auto* zone = static_cast<TZoneEchange*>(memoire);
    const int cote = std::atoi(argv[2]);
    // Unbuffered output: a buffer would be sized with fstat, which the confinement forbids once loaded.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    TAttenteActive attente;
    attente.Permise = PlusieursProcesseurs();

    TConfinement confinement;
    std::string raison;
    if (!ConfineAvantChargement(argv[1], confinement, raison))
        Echoue("cannot be confined: " + raison);
    void* bibliotheque = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (bibliotheque == nullptr) {
        const char* e = dlerror();
        Echoue(std::string("cannot be loaded: ") + (e ? e : "unknown reason"));
    }
    auto description = reinterpret_cast<GazonneDescriptionEquipeFn>(dlsym(bibliotheque, GAZONNE_EQUIPE_SYMBOLE));
    if (description == nullptr) Echoue("is not a Gazonne team: it has no function " GAZONNE_EQUIPE_SYMBOLE);
    const GazonneEquipe* equipe = description();
    const char* refus = RefusDescription(equipe);
    if (refus == nullptr)
        Echoue("was built for team interface version " + std::to_string(equipe->Abi) + ", this program uses version " +
               std::to_string(GAZONNE_EQUIPE_ABI));
    if (*refus != '\0') Echoue(refus);
    void* etat = nullptr;
    if (equipe->Cree != nullptr) {
        etat = equipe->Cree(cote);
        if (etat == nullptr) Echoue("its creation routine Cree returned no state");
    }
    char nom[16];
    std::snprintf(nom, sizeof nom, "%.15s", equipe->Nom != nullptr ? equipe->Nom : "");
    if (!ConfineApresChargement(raison)) Echoue("cannot be confined: " + raison);
    Rapporte(RapportPret, nom);

    std::uint32_t vue = 0;
    for (;;) {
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
        if (commande == CommandePlacement) {
            if (equipe->PositionneEquipe != nullptr) equipe->PositionneEquipe(etat, &zone->Vue, zone->Decisions);
        } else {
            equipe->CalculeActions(etat, &zone->Vue, zone->Decisions);
        }
        Repond(zone, demande);
    }
}
