#pragma once
// Rounding to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
#include <cmath>
#include <cstdint>

inline double ArrondiReel(double v) { return std::nearbyint(v); }

inline std::int32_t Arrondi(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }
