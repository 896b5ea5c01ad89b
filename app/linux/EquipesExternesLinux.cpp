// Outside teams on Linux: each library in a child process (gazonne-equipe,
// beside this program) confined with seccomp, one request at a time through a
// shared memory zone and a pair of futex words; or, unconfined, inside this
// process for debugging.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <algorithm>
#include <new>

#include "app/linux/EchangeEquipe.h"
#include "app/EquipesExternes.h"
#include "match/Etat.h"

extern char** environ;

namespace {

constexpr double DelaiDemarrage = 20.0;  // seconds for loading and creating (sanitised builds start slowly)
constexpr double DelaiAbandon = 1.0;     // an answer this late: the child loops and is killed
// The budget is processor time of the child; the wait for an answer in real time
// is longer, so that a busy machine only delays the answer, and bounded, so that
// a team that loops holds the match up only once.
constexpr double AttenteMinimale = 0.1;
constexpr double AttenteParBudget = 20;
constexpr double DelaiFin = 0.5;         // for the child to free its state and end
// A program waiting for an answer looks at the child this often: a crash is
// seen within that time, not at the end of the wait.
constexpr double TrancheAttente = 0.001;

}  // namespace

struct TEquipeChargee {
    TEquipeExterne Interface;
    TIncidentsExterne Incidents;
    TReglagesExterne Reglages;
    std::string Nom;
    std::string Chemin;
    std::int64_t Ticks = 0;
    // Confined: the child and the shared zone.
    pid_t Pid = -1;
    TZoneEchange* Zone = nullptr;
    std::uint32_t Sequence = 0;
    bool EnCours = false;  // a request went unanswered within its budget and is still running
    double DebutEnCours = 0;
    bool Morte = false;
    TAttenteActive Attente;  // spins before sleeping
    // Unconfined: the library in this process.
    void* Bibliotheque = nullptr;
    const GazonneEquipe* Equipe = nullptr;
    void* Etat = nullptr;
};

namespace {

double Maintenant() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long Futex(std::atomic<std::uint32_t>* mot, int operation, std::uint32_t valeur, const timespec* delai = nullptr) {
    return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(mot), operation, valeur, delai, nullptr, 0);
}

timespec Duree(double secondes) {
    if (secondes < 0) secondes = 0;
    timespec t{};
    t.tv_sec = static_cast<time_t>(secondes);
    t.tv_nsec = static_cast<long>((secondes - static_cast<double>(t.tv_sec)) * 1e9);
    return t;
}

// Waits until the word differs from attendu or the time fin (monotonic) is reached.
void AttendMot(std::atomic<std::uint32_t>& mot, std::uint32_t attendu, double fin) {
    timespec t = Duree(fin - Maintenant());
    Futex(&mot, FUTEX_WAIT, attendu, &t);
}

std::string DossierDuProgramme() {
    char chemin[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n <= 0) return ".";
    std::string s(chemin, static_cast<std::size_t>(n));
    std::size_t barre = s.rfind('/');
    return barre == std::string::npos ? "." : s.substr(0, barre);
}

std::string TexteFin(int statut) {
    if (WIFSIGNALED(statut)) {
        int s = WTERMSIG(statut);
        std::string t = "killed by signal " + std::to_string(s);
        if (s == SIGSYS) t += ", a forbidden system call";
        else if (const char* nom = sigdescr_np(s)) t += std::string(", ") + nom;
        return t;
    }
    return "ended with status " + std::to_string(WEXITSTATUS(statut));
}

void NoteFin(TEquipeChargee& e, const std::string& comment) {
    e.Morte = true;
    e.Pid = -1;
    e.Incidents.Pannes += 1;
    e.Incidents.DernierePanne = comment;
}

// False, with the crash recorded, when the child has ended.
bool Vivante(TEquipeChargee& e) {
    if (e.Morte) return false;
    int statut = 0;
    if (waitpid(e.Pid, &statut, WNOHANG) != e.Pid) return true;
    NoteFin(e, TexteFin(statut));
    return false;
}

void Tue(TEquipeChargee& e) {
    if (e.Pid <= 0) return;
    kill(e.Pid, SIGKILL);
    waitpid(e.Pid, nullptr, 0);
    e.Pid = -1;
}

// One request to the child; true with the answer in decisions when it came within the budget.
bool DemandeEnfant(TEquipeChargee& e, std::uint32_t commande, const GazonneVue& vue, GazonneDecision decisions[6]) {
    if (e.Morte) return false;
    TZoneEchange& z = *e.Zone;
    if (e.EnCours) {
        if (z.Reponse.load(std::memory_order_acquire) != e.Sequence) {
            if (!Vivante(e)) return false;
            if (Maintenant() - e.DebutEnCours > DelaiAbandon) {
                Tue(e);
                NoteFin(e, "killed after " + std::to_string(static_cast<int>(DelaiAbandon * 1000)) +
                               " ms without an answer");
                return false;
            }
            e.Incidents.HorsDelai += 1;
            return false;
        }
        e.EnCours = false;  // the late answer is dropped
    }
    z.Vue = vue;
    std::memcpy(z.Decisions, decisions, sizeof z.Decisions);
    z.Commande = commande;
    const std::uint32_t numero = ++e.Sequence;
    const double debut = Maintenant();
    const double budget = e.Reglages.BudgetMs / 1000.0;
    const double fin = debut + std::max(AttenteMinimale, AttenteParBudget * budget);
    z.Demande.store(numero);
    if (z.EnfantEndormi.load() != 0) Futex(&z.Demande, FUTEX_WAKE, 1);
    AttendActivement(z.Reponse, numero - 1, e.Attente);
    for (;;) {
        std::uint32_t r = z.Reponse.load(std::memory_order_acquire);
        if (r == numero) break;
        if (Maintenant() >= fin) {
            if (!Vivante(e)) return false;
            e.EnCours = true;
            e.DebutEnCours = debut;
            e.Incidents.HorsDelai += 1;
            return false;
        }
        z.ProgrammeEndormi.store(1);
        if (z.Reponse.load() == r) AttendMot(z.Reponse, r, std::min(fin, Maintenant() + TrancheAttente));
        z.ProgrammeEndormi.store(0);
        if (z.Reponse.load(std::memory_order_acquire) == r && !Vivante(e)) return false;
    }
    if (static_cast<double>(z.DureeNs) * 1e-9 > budget) {
        e.Incidents.HorsDelai += 1;
        return false;
    }
    std::memcpy(decisions, z.Decisions, sizeof z.Decisions);
    return true;
}

bool AppelleDirect(TEquipeChargee& e, std::uint32_t commande, const GazonneVue& vue, GazonneDecision decisions[6]) {
    if (commande == CommandePlacement) {
        if (e.Equipe->PositionneEquipe != nullptr) e.Equipe->PositionneEquipe(e.Etat, &vue, decisions);
    } else {
        e.Equipe->CalculeActions(e.Etat, &vue, decisions);
    }
    return true;
}

void Appelle(TEquipeChargee& e, std::uint32_t commande, const GazonneVue& vue, TEquipe& equipe) {
    const bool placement = commande == CommandePlacement;
    GazonneDecision decisions[6];
    PrepareDecisions(equipe, decisions);
    bool repondu = e.Zone != nullptr ? DemandeEnfant(e, commande, vue, decisions) : AppelleDirect(e, commande, vue, decisions);
    if (repondu && !DecisionsValides(decisions, placement)) {
        e.Incidents.SortiesInvalides += 1;
        repondu = false;
    }
    if (repondu) {
        AppliqueDecisions(decisions, placement, equipe);
    } else {
        ArreteEquipe(equipe);
        e.Incidents.TicksArretes += 1;
    }
}

void PositionneExterne(void* contexte, TMatch& m, int t, TEquipe& placements, bool engagement) {
    auto& e = *static_cast<TEquipeChargee*>(contexte);
    GazonneVue vue;
    RemplitVuePlacement(m, t, placements, engagement, vue);
    Appelle(e, CommandePlacement, vue, placements);
}

void DecideExterne(void* contexte, TMatch& m, int t, TEquipe& equipe, const TEquipe& adversaires) {
    auto& e = *static_cast<TEquipeChargee*>(contexte);
    GazonneVue vue;
    RemplitVueDecision(m, t, equipe, adversaires, ++e.Ticks, vue);
    Appelle(e, CommandeDecision, vue, equipe);
}

std::string NomParDefaut(const std::string& chemin) {
    std::string nom = chemin.substr(chemin.rfind('/') + 1);
    if (std::size_t point = nom.find('.'); point != std::string::npos && point > 0) nom.resize(point);
    return nom.substr(0, 15);
}

bool ChargeDansCeProcessus(TEquipeChargee& e, int cote, std::string& raison) {
    e.Bibliotheque = dlopen(e.Chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (e.Bibliotheque == nullptr) {
        const char* d = dlerror();
        raison = std::string("cannot be loaded: ") + (d ? d : "unknown reason");
        return false;
    }
    auto description = reinterpret_cast<GazonneDescriptionEquipeFn>(dlsym(e.Bibliotheque, GAZONNE_EQUIPE_SYMBOLE));
    if (description == nullptr) {
        raison = "is not a Gazonne team: it has no function " GAZONNE_EQUIPE_SYMBOLE;
        return false;
    }
    e.Equipe = description();
    const char* refus = RefusDescription(e.Equipe);
    if (refus == nullptr) {
        raison = "was built for team interface version " + std::to_string(e.Equipe->Abi) +
                 ", this program uses version " + std::to_string(GAZONNE_EQUIPE_ABI);
        return false;
    }
    if (*refus != '\0') {
        raison = refus;
        return false;
    }
    if (e.Equipe->Cree != nullptr) {
        e.Etat = e.Equipe->Cree(cote);
        if (e.Etat == nullptr) {
            raison = "its creation routine Cree returned no state";
            e.Equipe = nullptr;
            return false;
        }
    }
    e.Nom = e.Equipe->Nom != nullptr ? std::string(e.Equipe->Nom).substr(0, 15) : "";
    return true;
}

bool LanceEnfant(TEquipeChargee& e, int cote, std::string& raison) {
    const std::string programme = DossierDuProgramme() + "/" + ProgrammeEquipe;
    if (access(programme.c_str(), X_OK) != 0) {
        raison = "cannot be run: the team host " + programme + " is missing";
        return false;
    }
    int fd = static_cast<int>(syscall(SYS_memfd_create, "gazonne-equipe", MFD_CLOEXEC));
    if (fd >= 0 && fd <= 3) {  // descriptor 3 is where the child expects it
        int autre = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        close(fd);
        fd = autre;
    }
    if (fd < 0 || ftruncate(fd, sizeof(TZoneEchange)) != 0) {
        raison = std::string("cannot be run: no shared memory (") + std::strerror(errno) + ")";
        if (fd >= 0) close(fd);
        return false;
    }
    void* memoire = mmap(nullptr, sizeof(TZoneEchange), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memoire == MAP_FAILED) {
        raison = std::string("cannot be run: no shared memory (") + std::strerror(errno) + ")";
        close(fd);
        return false;
    }
    e.Zone = new (memoire) TZoneEchange{};
    e.Zone->BudgetNs = static_cast<std::uint64_t>(e.Reglages.BudgetMs) * 1000000u;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);  // the team's prints never mix with the results
    posix_spawn_file_actions_adddup2(&actions, fd, 3);
    const std::string texteCote = std::to_string(cote), pere = std::to_string(getpid());
    char* arguments[] = {const_cast<char*>(programme.c_str()), const_cast<char*>(e.Chemin.c_str()),
                         const_cast<char*>(texteCote.c_str()), const_cast<char*>(pere.c_str()), nullptr};
    pid_t pid = -1;
    int code = posix_spawn(&pid, programme.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (code != 0) {
        raison = "cannot be run: " + programme + ": " + std::strerror(code);
        return false;
    }
    e.Pid = pid;
    e.Attente.Permise = PlusieursProcesseurs();

    const double fin = Maintenant() + DelaiDemarrage;
    for (;;) {
        std::uint32_t etat = e.Zone->Etat.load(std::memory_order_acquire);
        if (etat == EtatPret) break;
        if (etat == EtatEchec) {
            raison.assign(e.Zone->Message, strnlen(e.Zone->Message, sizeof e.Zone->Message));
            Tue(e);
            return false;
        }
        int statut = 0;
        if (waitpid(e.Pid, &statut, WNOHANG) == e.Pid) {
            e.Pid = -1;
            raison = "its process stopped while loading (" + TexteFin(statut) + ")";
            return false;
        }
        if (Maintenant() >= fin) {
            Tue(e);
            raison = "did not start within " + std::to_string(static_cast<int>(DelaiDemarrage)) + " s";
            return false;
        }
        AttendMot(e.Zone->Etat, etat, std::min(fin, Maintenant() + 0.05));
    }
    e.Nom.assign(e.Zone->Nom, strnlen(e.Zone->Nom, sizeof e.Zone->Nom));
    return true;
}

// Asks the child to free its state and end; kills it if it does not.
void ArreteEnfant(TEquipeChargee& e) {
    if (e.Pid > 0 && !e.Morte && !e.EnCours) {
        TZoneEchange& z = *e.Zone;
        z.Commande = CommandeFin;
        const std::uint32_t numero = ++e.Sequence;
        z.Demande.store(numero, std::memory_order_release);
        Futex(&z.Demande, FUTEX_WAKE, 1);
        const double fin = Maintenant() + DelaiFin;
        while (Maintenant() < fin) {
            if (waitpid(e.Pid, nullptr, WNOHANG) == e.Pid) {
                e.Pid = -1;
                break;
            }
            std::uint32_t r = z.Reponse.load(std::memory_order_acquire);
            if (r != numero) AttendMot(z.Reponse, r, std::min(fin, Maintenant() + 0.01));
            else usleep(200);
        }
    }
    Tue(e);
}

}  // namespace

void TSupprimeEquipeChargee::operator()(TEquipeChargee* e) const {
    if (e == nullptr) return;
    if (e->Zone != nullptr) {
        ArreteEnfant(*e);
        e->Zone->~TZoneEchange();
        munmap(e->Zone, sizeof(TZoneEchange));
    }
    if (e->Equipe != nullptr && e->Equipe->Detruit != nullptr) e->Equipe->Detruit(e->Etat);
    if (e->Bibliotheque != nullptr) dlclose(e->Bibliotheque);
    delete e;
}

TEquipeChargeePtr ChargeEquipeExterne(const std::string& chemin, int cote, const TReglagesExterne& reglages,
                                      std::string& erreur) {
    struct stat s{};
    if (stat(chemin.c_str(), &s) != 0) {
        erreur = chemin + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(s.st_mode)) {
        erreur = chemin + ": not a file";
        return nullptr;
    }
    TEquipeChargeePtr e(new TEquipeChargee);
    e->Reglages = reglages;
    // An absolute path: the loader never searches its library folders for it.
    char absolu[PATH_MAX];
    e->Chemin = realpath(chemin.c_str(), absolu) != nullptr ? absolu : chemin;
    std::string raison;
    if (!(reglages.Confine ? LanceEnfant(*e, cote, raison) : ChargeDansCeProcessus(*e, cote, raison))) {
        erreur = chemin + ": " + raison;
        if (e->Etat == nullptr) e->Equipe = nullptr;  // nothing created, nothing to destroy
        return nullptr;
    }
    if (e->Nom.empty()) e->Nom = NomParDefaut(e->Chemin);
    e->Interface.Contexte = e.get();
    e->Interface.Nom = e->Nom.c_str();
    e->Interface.PositionneEquipe = PositionneExterne;
    e->Interface.CalculeActions = DecideExterne;
    return e;
}

const TEquipeExterne* InterfaceExterne(const TEquipeChargee& e) { return &e.Interface; }

const TIncidentsExterne& IncidentsExterne(const TEquipeChargee& e) { return e.Incidents; }
