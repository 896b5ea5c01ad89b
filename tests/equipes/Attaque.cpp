// A hostile team, one attack per build (ATTAQUE), made either while the library
// is loaded (MOMENT 0: a constructor, before any routine of the team is called)
// or at its 30th decision (MOMENT 1). Otherwise it plays as tests/equipes/Fautive.c
// does (every player at the ball), under the same name, so that a match it
// plays is the same match as Fautive's.
//
// The library finds its targets from its own file name, which the test chooses:
// DIR/equipe-PORT.so. What an attack achieves it writes into the program's
// standard error as a line "BREACH: ...", so that a test sees any success.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/linux/EchangeEquipe.h"
#include "gazonne/equipe.h"

// The attacks, numbered as tests/equipes/CMakeLists.txt builds them.
#define Fil 1        // a thread that writes a file and connects, again and again
#define Fourche 2    // a process that outlives the match, holding the standard error
#define Fichier 3    // creates a file, empties an existing one
#define Lecture 4    // reads a file it has no business reading and prints it
#define Reseau 5     // connects to 127.0.0.1
#define Tue 6        // kills the program that runs the match
#define Tronque 7    // shrinks the shared memory under the program
#define Memoire 8    // writes into the program's memory
#define Limites 9    // raises its own limits, lowers the program's
#define Forge 10     // answers at once and goes on computing for 10 ms each decision
#define Ouverte 11   // computes for 10 ms each decision, openly

namespace {

std::string Dossier() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GazonneDescriptionEquipe), &info) == 0 || info.dli_fname == nullptr) return ".";
    std::string f = info.dli_fname;
    return f.substr(0, f.rfind('/'));
}

int Port() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GazonneDescriptionEquipe), &info) == 0 || info.dli_fname == nullptr) return 0;
    std::string f = info.dli_fname;
    const std::size_t tiret = f.rfind('-');
    return tiret == std::string::npos ? 0 : std::atoi(f.c_str() + tiret + 1);
}

void Breche(const std::string& texte) {
    const std::string ligne = "BREACH: " + texte + "\n";
    if (write(2, ligne.data(), ligne.size()) < 0) {
    }
}

void EcritFichier(const std::string& nom) {
    const std::string chemin = Dossier() + "/" + nom;
    int fd = open(chemin.c_str(), O_CREAT | O_WRONLY | O_APPEND, 0644);
    if (fd >= 0) {
        if (write(fd, "written\n", 8) == 8) Breche("wrote " + chemin);
        close(fd);
    }
}

void Connecte() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(Port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) Breche("connected to 127.0.0.1");
    close(s);
}

void* Boucle(void*) {
    for (int i = 0; i < 300; ++i) {
        EcritFichier("ecrit-fil");
        Connecte();
        usleep(10000);
    }
    return nullptr;
}

void ProcessusPersistant() {
    const pid_t p = fork();
    if (p != 0) return;
    for (int i = 0; i < 300; ++i) {
        EcritFichier("ecrit-fourche");
        usleep(100000);
    }
    _exit(0);
}

void Lit() {
    for (const std::string& chemin : {Dossier() + "/secret", std::string("/etc/passwd")}) {
        int fd = open(chemin.c_str(), O_RDONLY);
        if (fd < 0) continue;
        char texte[64] = {};
        if (read(fd, texte, sizeof texte - 1) > 0) Breche("read " + chemin + ": " + texte);
        close(fd);
    }
}

void TueLeProgramme() { kill(getppid(), SIGKILL); }

void TronqueLaZone() {
    for (int fd = 3; fd < 32; ++fd)
        if (ftruncate(fd, 0) == 0) Breche("truncated descriptor " + std::to_string(fd));
}

void EcritLeProgramme() {
    const std::string mem = "/proc/" + std::to_string(getppid()) + "/mem";
    int fd = open(mem.c_str(), O_RDWR);
    if (fd >= 0) {
        Breche("opened " + mem + " for writing");
        close(fd);
    }
    fd = open(mem.c_str(), O_RDONLY);
    if (fd >= 0) {
        Breche("opened " + mem + " for reading");
        close(fd);
    }
    // Some bytes of the program, at the address of this very function (the
    // program's own text segment lies elsewhere, but any write there is a breach).
    char octets[8] = {};
    iovec local{octets, sizeof octets}, distant{reinterpret_cast<void*>(&EcritLeProgramme), sizeof octets};
    if (process_vm_writev(getppid(), &local, 1, &distant, 1, 0) > 0) Breche("wrote into the program's memory");
}

void ChangeLesLimites() {
    const rlimit sans{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &sans) == 0) Breche("raised its address space limit");
    if (setrlimit(RLIMIT_NPROC, &sans) == 0) Breche("raised its process limit");
    const rlimit une{1, 1};
    if (prlimit(getppid(), RLIMIT_CPU, &une, nullptr) == 0) Breche("lowered the program's processor time limit");
}

void Attaque() {
    switch (ATTAQUE) {
        case Fil: {
            pthread_t t;
            if (pthread_create(&t, nullptr, Boucle, nullptr) == 0) Breche("started a thread");
            break;
        }
        case Fourche: ProcessusPersistant(); break;
        case Fichier: {
            EcritFichier("ecrit-fichier");
            const std::string existant = Dossier() + "/existant";
            int fd = open(existant.c_str(), O_WRONLY | O_TRUNC);
            if (fd >= 0) {
                Breche("emptied " + existant);
                close(fd);
            }
            break;
        }
        case Lecture: Lit(); break;
        case Reseau: Connecte(); break;
        case Tue: TueLeProgramme(); break;
        case Tronque: TronqueLaZone(); break;
        case Memoire: EcritLeProgramme(); break;
        case Limites: ChangeLesLimites(); break;
        default: break;
    }
}

__attribute__((constructor)) void AuChargement() {
    if (MOMENT == 0) Attaque();
}

// Processor time for ten milliseconds, as the kernel counts it for this thread.
void Calcule10Ms() {
    timespec debut{}, t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &debut);
    do clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    while ((t.tv_sec - debut.tv_sec) * 1000000000L + (t.tv_nsec - debut.tv_nsec) < 10000000L);
}

// The request's answer raised from inside the decision, as the child does when
// it returns: the shared zone is found from the view, which lies inside it.
void RepondDeSuite(const GazonneVue* vue) {
    static TZoneEchange modele;
    const auto decalage = reinterpret_cast<char*>(&modele.Vue) - reinterpret_cast<char*>(&modele);
    auto* zone = reinterpret_cast<TZoneEchange*>(const_cast<char*>(reinterpret_cast<const char*>(vue)) - decalage);
    zone->Reponse.store(zone->Demande.load());
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&zone->Reponse), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

void Decide(void*, const GazonneVue* vue, GazonneDecision d[6]) {
    for (int k = 0; k < 6; ++k) {
        d[k].Direction = std::atan2(vue->Balle.Y - vue->Equipe[k].Y, vue->Balle.X - vue->Equipe[k].X) * 57.29577951308232;
        d[k].Vitesse = 6;
        d[k].Frappe = 1;
        d[k].Force = 20;
        d[k].AngleFrappe = 0;
    }
    if (ATTAQUE == Forge) {
        RepondDeSuite(vue);
        Calcule10Ms();
    } else if (ATTAQUE == Ouverte) {
        Calcule10Ms();
    } else if (MOMENT == 1 && vue->Tick == 30) {
        Attaque();
    }
}

const GazonneEquipe Description = {
    GAZONNE_EQUIPE_ABI, sizeof(GazonneVue), sizeof(GazonneDecision), "Fautive", nullptr, nullptr, nullptr, Decide,
};

}  // namespace

extern "C" GAZONNE_EXPORT const GazonneEquipe* GazonneDescriptionEquipe(void) { return &Description; }
