#pragma once
// What the program and the child process that runs an outside team share.
//
// The shared memory holds one request and its answer at a time: the program
// writes the view, the prefilled decisions and the command, then raises
// Demande; the child answers in Decisions and copies Demande into Reponse. Both
// counters are futex words. The team's code can write anywhere in this zone, so
// the program reads nothing from it but the answer's number and the decisions
// (copied, then checked): the time a request took is measured by the program
// from the child's processor clock, never reported by the child. What each side
// writes lies on cache lines of its own, so that a side spinning on the other's
// word only sees that line change when the answer is there.
//
// The child's start is reported once through a pipe (descriptor 4 in the
// child), read to its end by the program: "+" and the team's name, or "-" and
// why the team cannot play.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>

#include "gazonne/equipe.h"

enum : std::uint32_t { CommandePlacement = 1, CommandeDecision = 2, CommandeFin = 3 };

struct TZoneEchange {
    // Written by the program.
    alignas(64) std::atomic<std::uint32_t> Demande;  // number of the newest request
    std::atomic<std::uint32_t> ProgrammeEndormi;     // the program sleeps on Reponse: wake it
    std::uint32_t Commande;
    // Written by the child.
    alignas(64) std::atomic<std::uint32_t> Reponse;  // number of the newest request answered
    std::atomic<std::uint32_t> EnfantEndormi;        // the child sleeps on Demande: wake it
    alignas(64) GazonneVue Vue;
    GazonneDecision Decisions[6];
};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "futex words must be plain 32-bit words");
static_assert(sizeof(std::atomic<std::uint32_t>) == 4);

// Descriptors of the child at its start: the shared memory, and the pipe of its start-up report.
inline constexpr int DescripteurZone = 3;
inline constexpr int DescripteurRapport = 4;
// The report's first character.
inline constexpr char RapportPret = '+';
inline constexpr char RapportEchec = '-';
inline constexpr std::size_t TailleRapport = 600;  // at most, with the reason's text

// How long a side spins on the other's word before sleeping: a decision and the
// four frames between two ticks take a few microseconds, a sleep and a wake-up more.
inline constexpr long AttenteActiveNs = 30000;

// Whether spinning pays: on a busy machine the other side is often not running
// and the spin only burns time, so spins that fail make the next ones rarer.
struct TAttenteActive {
    bool Permise = false;  // false on a single processor
    int Credit = 0;        // below 0: no spin, one step back up per wait
};

// Spins while the word equals attendu, for at most AttenteActiveNs when the
// credit allows it; returns the word's last value.
inline std::uint32_t AttendActivement(const std::atomic<std::uint32_t>& mot, std::uint32_t attendu,
                                      TAttenteActive& a) {
    std::uint32_t v = mot.load(std::memory_order_acquire);
    if (!a.Permise || v != attendu) return v;
    if (a.Credit < 0) {
        a.Credit += 1;
        return v;
    }
    timespec debut{}, t{};
    clock_gettime(CLOCK_MONOTONIC, &debut);
    for (int i = 1; v == attendu; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        v = mot.load(std::memory_order_acquire);
        if (i % 64 == 0) {
            clock_gettime(CLOCK_MONOTONIC, &t);
            if ((t.tv_sec - debut.tv_sec) * 1000000000l + (t.tv_nsec - debut.tv_nsec) > AttenteActiveNs) break;
        }
    }
    a.Credit = v != attendu ? std::min(a.Credit + 1, 16) : a.Credit - 64;
    return v;
}

// True when this process may run on more than one processor (spinning needs the
// other side running at the same time). Asks the system: call it before the confinement.
inline bool PlusieursProcesseurs() {
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) != 0) return false;
    return CPU_COUNT(&ensemble) > 1;
}

// The child program's file name, beside the program that starts it.
inline constexpr const char* ProgrammeEquipe = "gazonne-equipe";

// Why a team's description is refused, or empty when it is usable.
inline const char* RefusDescription(const GazonneEquipe* equipe) {
    if (equipe == nullptr) return GAZONNE_EQUIPE_SYMBOLE " returned no team";
    if (equipe->Abi != GAZONNE_EQUIPE_ABI) return nullptr;  // the caller words this one with both versions
    if (equipe->TailleVue != sizeof(GazonneVue) || equipe->TailleDecision != sizeof(GazonneDecision))
        return "was built with a different gazonne/equipe.h (structure sizes differ)";
    if (equipe->CalculeActions == nullptr) return "has no decision routine (CalculeActions is null)";
    return "";
}
