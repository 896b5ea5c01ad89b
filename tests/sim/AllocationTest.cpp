// The per-frame procedures must not touch the heap: this suite counts every
// operator new made on the test's thread while they run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "match/Ballon.h"
#include "match/Decision.h"
#include "match/Moteur.h"
#include "match/Mouvement.h"
#include "strategies/Strategies.h"

namespace {
thread_local long Allocations = 0;
thread_local bool Compte = false;
}  // namespace

void* operator new(std::size_t taille) {
    if (Compte) ++Allocations;
    if (void* p = std::malloc(taille == 0 ? 1 : taille)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Counts the allocations made while f runs.
template <class F>
long CompteAllocations(F f) {
    Allocations = 0;
    Compte = true;
    f();
    Compte = false;
    return Allocations;
}

TEST(Allocation, NoneInTheFrameProceduresForEveryPairing) {
    for (int s1 = 0; s1 < 4; ++s1) {
        for (int s2 = 0; s2 < 4; ++s2) {
            TMoteur mo;
            CreeMoteur(mo, 100 + s1 * 4 + s2, &TableStrategies());
            mo.Match.Strategie[1] = s1;
            mo.Match.Strategie[2] = s2;
            JoueMatch(mo, 0);
            for (int f = 1; f <= 400; ++f) ImageSuivante(mo, f * 20);  // past any first-use set-up
            long n = CompteAllocations([&] {
                for (int i = 0; i < 200; ++i) {
                    CalculDeplacements(mo.Match);
                    DeplaceBallon(mo.Match);
                    DeplaceTousLesJoueurs(mo.Match);
                    mo.Match.EtatBut = 0;
                }
            });
            EXPECT_EQ(n, 0) << "pairing " << s1 << "-" << s2;
            // whole frames without a replay file: none either, goals included
            n = CompteAllocations([&] {
                for (int f = 401; f <= 4000; ++f) ImageSuivante(mo, f * 20);
            });
            EXPECT_EQ(n, 0) << "pairing " << s1 << "-" << s2;
        }
    }
}

}  // namespace
