// The unique ends of temporary names, the same on every system.
#include <chrono>
#include <mutex>
#include <random>

#include "app/Fichier.h"

namespace {

std::mutex Verrou;
bool Semee = false;
std::uint64_t Graine = 0;
std::uint64_t Rang = 0;

// A seed nobody can guess: the system's randomness, mixed with the clock in case it has none.
std::uint64_t GraineDuSysteme() {
    std::random_device hasard;
    const std::uint64_t haut = hasard(), bas = hasard();
    const auto temps = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (haut << 32 ^ bas) ^ (temps * 0x9E3779B97F4A7C15ull);
}

// splitmix64: every output bit depends on every input bit.
std::uint64_t Melange(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

std::string PartieUnique(std::uint64_t graine, std::uint64_t rang) {
    static const char lettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t v = Melange(graine ^ Melange(rang));
    std::string unique;
    for (int i = 0; i < 6; ++i, v /= 62) unique += lettres[v % 62];
    return unique;
}

std::string ProchaineUnique() {
    std::lock_guard<std::mutex> garde(Verrou);
    if (!Semee) {
        Graine = GraineDuSysteme();
        Semee = true;
    }
    return PartieUnique(Graine, Rang++);
}

void GraineTemporaires(std::uint64_t graine) {
    std::lock_guard<std::mutex> garde(Verrou);
    Graine = graine;
    Rang = 0;
    Semee = true;
}
