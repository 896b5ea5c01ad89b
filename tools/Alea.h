#pragma once
// Small deterministic generator for textures and sounds (xorshift32), so every
// run writes the same bytes.
#include <cstdint>

struct TAlea {
    std::uint32_t Etat;
    explicit TAlea(std::uint32_t graine) : Etat(graine ? graine : 0x9E3779B9u) {}
    std::uint32_t Suivant() {
        Etat ^= Etat << 13;
        Etat ^= Etat >> 17;
        Etat ^= Etat << 5;
        return Etat;
    }
    float Unite() { return static_cast<float>(Suivant() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Entre(float a, float b) { return a + (b - a) * Unite(); }
    int Entier(int n) { return static_cast<int>(Unite() * static_cast<float>(n)); }  // 0..n-1
};
