#pragma once
// Rounding to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
#include <cfloat>
#include <cmath>
#include <cstdint>

// std::nearbyint's result, without its library call: below 2^52, adding 2^52
// rounds to a whole number (halves to even, the default rounding that the
// program never changes) and subtracting it back is exact; the sign is put back
// (-0.3 gives -0). From 2^52 on every double is whole; NaN stays NaN. Only where
// doubles are computed at their own precision (not on the x87 unit).
inline double ArrondiReel(double v) {
#if FLT_EVAL_METHOD == 0
    constexpr double DeuxPuissance52 = 4503599627370496.0;
    const double a = std::fabs(v);
    if (a < DeuxPuissance52) return std::copysign((a + DeuxPuissance52) - DeuxPuissance52, v);
    return v;
#else
    return std::nearbyint(v);
#endif
}

inline std::int32_t Arrondi(double v) { return static_cast<std::int32_t>(ArrondiReel(v)); }

// Arrondi of a number known to lie from 0 (or -0) to 640: the same whole
// number, without the sign to put back nor the test for large numbers.
inline std::int32_t ArrondiPosition(double v) {
#if FLT_EVAL_METHOD == 0
    constexpr double DeuxPuissance52 = 4503599627370496.0;
    return static_cast<std::int32_t>((v + DeuxPuissance52) - DeuxPuissance52);
#else
    return Arrondi(v);
#endif
}
