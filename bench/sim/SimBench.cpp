// Benchmarks of the simulation: one movement frame, one ball step, one
// decision tick, and whole engine frames for each pairing of strategies.
#include <benchmark/benchmark.h>

#include "match/Ballon.h"
#include "match/Decision.h"
#include "match/Moteur.h"
#include "match/Mouvement.h"
#include "strategies/Strategies.h"

namespace {

TMoteur MoteurPret(int s1, int s2) {
    TMoteur mo;
    CreeMoteur(mo, 2026, &TableStrategies());
    mo.Match.Strategie[1] = s1;
    mo.Match.Strategie[2] = s2;
    JoueMatch(mo, 0);
    for (int f = 1; f <= 1000; ++f) ImageSuivante(mo, f * 20);
    return mo;
}

void BM_DeplaceTousLesJoueurs(benchmark::State& state) {
    TMoteur mo = MoteurPret(0, 3);
    for (auto _ : state) {
        DeplaceTousLesJoueurs(mo.Match);
        benchmark::DoNotOptimize(mo.Match.Equipes);
    }
}
BENCHMARK(BM_DeplaceTousLesJoueurs);

void BM_DeplaceBallon(benchmark::State& state) {
    TMoteur mo = MoteurPret(0, 3);
    const TMatch depart = mo.Match;
    int n = 0;
    for (auto _ : state) {
        DeplaceBallon(mo.Match);
        benchmark::DoNotOptimize(mo.Match.Balle);
        if (++n == 1000) {
            state.PauseTiming();
            mo.Match = depart;
            n = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DeplaceBallon);

void BM_CalculDeplacements(benchmark::State& state) {
    TMoteur mo = MoteurPret(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        CalculDeplacements(mo.Match);
        benchmark::DoNotOptimize(mo.Match.Equipes);
    }
}
BENCHMARK(BM_CalculDeplacements)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}});

// Whole frames of the engine, the way the headless runner plays them.
void BM_ImageSuivante(benchmark::State& state) {
    TMoteur mo = MoteurPret(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::uint32_t f = 1000;
    for (auto _ : state) {
        ImageSuivante(mo, ++f * 20);
        benchmark::DoNotOptimize(mo.Match.Balle);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImageSuivante)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}});

}  // namespace
