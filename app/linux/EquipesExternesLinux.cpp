// Outside teams on Linux: each library in a child process (gazonne-equipe,
// beside this program) that confines itself before it loads the library; one
// request at a time through a sealed shared memory zone and a pair of futex
// words, each answer timed by the child's processor clock as the kernel counts
// it; or, unconfined, inside this process for debugging.
//
// The match never goes on while a request is pending. A request may use the
// budget of processor time, counted from the child's previous answer (so that
// nothing the team computes between two requests is free). When it passes the
// budget the side stands still for that tick, and for one more tick per further
// budget the request takes; its answer, when it comes, is dropped. So the ticks
// lost depend only on the team's processor time, never on how busy the machine is.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/EquipesExternes.h"
#include "app/linux/EchangeEquipe.h"
#include "match/Etat.h"

extern char** environ;

namespace {

constexpr double DelaiDemarrage = 20.0;  // seconds for confining, loading and creating (sanitised builds start slowly)
constexpr double DelaiFin = 0.5;         // for the child to free its state and end
// A program waiting for an answer looks at the child this often: a crash is
// seen within that time, not at the end of the wait.
constexpr double TrancheAttente = 0.001;
// A request still running after this much processor time (and at least this
// many budgets) loops: the team is killed.
constexpr double ProcesseurMaxParAppel = 1.0;
constexpr long long BudgetsMinParAppel = 20;
// The real time waited for one more budget of processor time is at least this many budgets.
constexpr double BudgetsAttenteMin = 20;

}  // namespace

struct TEquipeChargee {
    TEquipeExterne Interface;
    TIncidentsExterne Incidents;
    TReglagesExterne Reglages;
    std::string Nom;
    std::string Chemin;
    std::int64_t Ticks = 0;
    // Confined: the child (leader of its own process group), its processor clock and the shared zone.
    pid_t Pid = -1;
    clockid_t Horloge{};
    TZoneEchange* Zone = nullptr;
    std::uint32_t Sequence = 0;
    bool Morte = false;
    TAttenteActive Attente;      // spins before sleeping
    std::int64_t BudgetNs = 0;
    long long BudgetsMax = 0;    // budgets one request may run into before the team is killed
    std::int64_t Reference = 0;  // the child's processor time at its previous answer
    std::int64_t CpuLu = 0;      // the child's processor time when last read
    double InstantLu = 0;        // and when that was (monotonic clock)
    long long Pris = 0;          // budgets the request in progress has run into; 0: none in progress
    long long Dette = 0;         // ticks still to stand still for a late answer's budgets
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

// Kills the child's process group (the child alone: it can start no process) before reaping it.
void Tue(TEquipeChargee& e) {
    if (e.Pid <= 0) return;
    kill(-e.Pid, SIGKILL);
    kill(e.Pid, SIGKILL);
    waitpid(e.Pid, nullptr, 0);
    e.Pid = -1;
}

// The child's processor time, read from the kernel.
std::int64_t LitProcesseur(TEquipeChargee& e) {
    e.InstantLu = Maintenant();
    timespec t{};
    if (clock_gettime(e.Horloge, &t) == 0)
        e.CpuLu = static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_nsec);
    return e.CpuLu;
}

enum class TIssue { Repondu, Depasse, Morte };

// Waits for answer numero until the child's processor time since its previous
// answer passes seuil (ns), the child dies, or it goes without using a budget
// more for far longer than a busy machine explains (then it is killed).
TIssue Attend(TEquipeChargee& e, std::uint32_t numero, std::int64_t seuil) {
    TZoneEchange& z = *e.Zone;
    const double debut = Maintenant();
    const double attenteMax =
        std::max(e.Reglages.AttenteMaxS, BudgetsAttenteMin * static_cast<double>(e.BudgetNs) * 1e-9);
    for (;;) {
        const std::uint32_t r = z.Reponse.load(std::memory_order_acquire);
        if (r == numero) return TIssue::Repondu;
        const double t = Maintenant();
        // A child of one thread cannot use more processor time than real time
        // passes: its clock is read only once the threshold may have been passed.
        if (e.CpuLu + static_cast<std::int64_t>((t - e.InstantLu) * 1e9) > e.Reference + seuil &&
            LitProcesseur(e) - e.Reference > seuil)
            return z.Reponse.load(std::memory_order_acquire) == numero ? TIssue::Repondu : TIssue::Depasse;
        if (!Vivante(e)) return TIssue::Morte;
        if (t - debut > attenteMax) {
            Tue(e);
            NoteFin(e, "killed after " + std::to_string(static_cast<long long>(attenteMax)) +
                           " s of real time without an answer or a budget of processor time used");
            return TIssue::Morte;
        }
        const double marge = static_cast<double>(e.Reference + seuil - e.CpuLu) * 1e-9 - (Maintenant() - e.InstantLu);
        z.ProgrammeEndormi.store(1);
        if (z.Reponse.load() == r) AttendMot(z.Reponse, r, Maintenant() + std::clamp(marge, 2e-5, TrancheAttente));
        z.ProgrammeEndormi.store(0);
    }
}

// One call of the team; true with the answer in decisions when it came within the budget.
bool DemandeEnfant(TEquipeChargee& e, std::uint32_t commande, const GazonneVue& vue, GazonneDecision decisions[6]) {
    if (e.Morte) return false;
    if (e.Dette > 0) {  // a late answer took the processor time of this tick too
        e.Dette -= 1;
        e.Incidents.HorsDelai += 1;
        return false;
    }
    TZoneEchange& z = *e.Zone;
    if (e.Pris == 0) {
        z.Vue = vue;
        std::memcpy(z.Decisions, decisions, sizeof z.Decisions);
        z.Commande = commande;
        const std::uint32_t numero = ++e.Sequence;
        z.Demande.store(numero);
        if (z.EnfantEndormi.load() != 0) Futex(&z.Demande, FUTEX_WAKE, 1);
        AttendActivement(z.Reponse, numero - 1, e.Attente);
    }
    // Each tick the request is pending gives it one more budget.
    e.Pris += 1;
    const TIssue issue = Attend(e, e.Sequence, e.Pris * e.BudgetNs);
    if (issue == TIssue::Morte) return false;
    if (issue == TIssue::Depasse) {
        e.Incidents.HorsDelai += 1;
        if (e.Pris >= e.BudgetsMax) {
            Tue(e);
            NoteFin(e, "killed after " + std::to_string(e.Pris * e.BudgetNs / 1000000) +
                           " ms of processor time on one call");
        }
        return false;
    }
    // The answer: it cost the child's processor time since the previous one.
    const std::int64_t cout = LitProcesseur(e) - e.Reference;
    e.Reference = e.CpuLu;
    const long long pris = e.Pris;
    e.Pris = 0;
    if (cout <= e.BudgetNs) {
        std::memcpy(decisions, z.Decisions, sizeof z.Decisions);
        return true;
    }
    // Late (the program saw it only after the budget): this tick is lost, and
    // one more per budget it took beyond the ticks already waited.
    e.Incidents.HorsDelai += 1;
    e.Dette = std::max(0ll, (cout + e.BudgetNs - 1) / e.BudgetNs - pris);
    return false;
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

// The descriptor moved above the ones the child expects (3 and 4), still closed on exec.
int Deplace(int fd) {
    if (fd < 0 || fd > DescripteurRapport) return fd;
    const int autre = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return autre;
}

// The shared zone in a sealed memory file: neither side can shrink or grow it.
int CreeZone(std::string& raison) {
    int fd = Deplace(memfd_create("gazonne-equipe", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (fd < 0 || ftruncate(fd, sizeof(TZoneEchange)) != 0 ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        raison = std::string("cannot be run: no shared memory (") + std::strerror(errno) + ")";
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// The child's environment: the sanitizers' settings, nothing else of this program's.
std::vector<char*> Environnement() {
    std::vector<char*> env;
    for (char** v = environ; v != nullptr && *v != nullptr; ++v)
        for (const char* nom : {"ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
            if (std::strncmp(*v, nom, std::strlen(nom)) == 0) env.push_back(*v);
    env.push_back(nullptr);
    return env;
}

// Reads the child's start-up report to its end (the child closes it or dies); false after the start-up delay.
bool LitRapport(int fd, std::string& texte) {
    const double fin = Maintenant() + DelaiDemarrage;
    for (;;) {
        const double reste = fin - Maintenant();
        if (reste <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(std::ceil(reste * 1000)));
        if (n <= 0) continue;
        char tampon[256];
        const ssize_t lu = read(fd, tampon, sizeof tampon);
        if (lu < 0 && errno == EINTR) continue;
        if (lu <= 0) return true;
        texte.append(tampon, static_cast<std::size_t>(lu));
        if (texte.size() > TailleRapport) texte.resize(TailleRapport);
    }
}

// Why a child that reported nothing stopped: it ended while loading (a
// forbidden call in a constructor, say), or closed its report and is killed.
std::string FinSansRapport(TEquipeChargee& e) {
    const double fin = Maintenant() + DelaiFin;
    int statut = 0;
    while (Maintenant() < fin) {
        if (waitpid(e.Pid, &statut, WNOHANG) == e.Pid) {
            e.Pid = -1;
            return "its process stopped while loading (" + TexteFin(statut) + ")";
        }
        usleep(1000);
    }
    Tue(e);
    return "its process closed its start-up report while loading, and was stopped";
}

bool LanceEnfant(TEquipeChargee& e, int cote, std::string& raison) {
    const std::string programme = DossierDuProgramme() + "/" + ProgrammeEquipe;
    if (access(programme.c_str(), X_OK) != 0) {
        raison = "cannot be run: the team host " + programme + " is missing";
        return false;
    }
    // No process of this user, a team's least of all, may read or write this
    // program's memory (/proc/PID/mem) or attach to it while teams play.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const int fd = CreeZone(raison);
    if (fd < 0) return false;
    void* memoire = mmap(nullptr, sizeof(TZoneEchange), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    int rapport[2] = {-1, -1};
    if (memoire == MAP_FAILED || pipe2(rapport, O_CLOEXEC) != 0) {
        raison = std::string("cannot be run: ") + std::strerror(errno);
        if (memoire != MAP_FAILED) munmap(memoire, sizeof(TZoneEchange));
        close(fd);
        return false;
    }
    e.Zone = new (memoire) TZoneEchange{};
    rapport[1] = Deplace(rapport[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);  // the team's prints never mix with the results
    posix_spawn_file_actions_adddup2(&actions, fd, DescripteurZone);
    posix_spawn_file_actions_adddup2(&actions, rapport[1], DescripteurRapport);
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    sigset_t aucun;
    sigemptyset(&aucun);
    posix_spawnattr_setsigmask(&attributs, &aucun);
    posix_spawnattr_setpgroup(&attributs, 0);  // a process group of its own, killed at the end
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    const std::string texteCote = std::to_string(cote), pere = std::to_string(getpid());
    char* arguments[] = {const_cast<char*>(programme.c_str()), const_cast<char*>(e.Chemin.c_str()),
                         const_cast<char*>(texteCote.c_str()), const_cast<char*>(pere.c_str()), nullptr};
    std::vector<char*> env = Environnement();
    pid_t pid = -1;
    const int code = posix_spawn(&pid, programme.c_str(), &actions, &attributs, arguments, env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributs);
    close(fd);
    close(rapport[1]);
    if (code != 0) {
        close(rapport[0]);
        raison = "cannot be run: " + programme + ": " + std::strerror(code);
        return false;
    }
    e.Pid = pid;
    if (clock_getcpuclockid(pid, &e.Horloge) != 0) {
        close(rapport[0]);
        Tue(e);
        raison = "cannot be run: its processor clock cannot be read";
        return false;
    }
    e.Attente.Permise = PlusieursProcesseurs();

    std::string texte;
    const bool fini = LitRapport(rapport[0], texte);
    close(rapport[0]);
    if (!fini) {
        Tue(e);
        raison = "did not start within " + std::to_string(static_cast<int>(DelaiDemarrage)) + " s";
        return false;
    }
    if (texte.empty()) {
        raison = FinSansRapport(e);
        return false;
    }
    // Text from the child's process, where the library's code has run: only shown, cut at its first line.
    std::string message = texte.substr(1, texte.find_first_of(std::string("\n\0", 2), 1) - 1);
    if (texte[0] != RapportPret) {
        Tue(e);
        raison = message;
        return false;
    }
    e.Nom = message.substr(0, 15);
    e.Reference = LitProcesseur(e);
    return true;
}

// Asks the child to free its state and end; kills it if it does not.
void ArreteEnfant(TEquipeChargee& e) {
    if (e.Pid > 0 && !e.Morte && e.Pris == 0) {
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
    e->BudgetNs = static_cast<std::int64_t>(std::max(reglages.BudgetMs, 1)) * 1000000;
    e->BudgetsMax = std::max(BudgetsMinParAppel,
                             static_cast<long long>(std::ceil(ProcesseurMaxParAppel * 1e9 / static_cast<double>(e->BudgetNs))));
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
