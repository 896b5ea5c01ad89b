/*
 * Compares the Trigo sine, cosine and arctangent with the C library, allowing at most one unit in
 * the last place. The arguments are random values over several ranges, every whole degree from
 * -720 to 720, and a few special values. A second suite checks that the integer-degree table in
 * Lib gives the same bits as the direct computation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>

#include "lib/Hasard.h"
#include "lib/Trigo.h"

namespace {

// Distance in units in the last place between two doubles of the same sign.
std::int64_t Ulps(double a, double b) {
    if (a == b) return 0;
    // Opposite signs can only be equal within noise near zero, so anything else gets a large fixed
    // distance that fails any one-ulp check.
    if (std::signbit(a) != std::signbit(b)) return (std::fabs(a) + std::fabs(b)) < 1e-300 ? 0 : 1 << 30;
    std::int64_t ia, ib;
    // For doubles of the same sign, the raw bit patterns grow with the magnitude, so their
    // difference is the number of representable doubles between them.
    std::memcpy(&ia, &a, 8);
    std::memcpy(&ib, &b, 8);
    return ia > ib ? ia - ib : ib - ia;
}

TEST(Trigo, WithinOneUlpOfTheCLibrary) {
    THasard h;
    InitialiseHasard(h, 99);
    std::int64_t pireSin = 0, pireCos = 0, pireAtan = 0;
    for (int i = 0; i < 200000; ++i) {
        // Thousandths from -1000 to 999.999, plus up to about 1e-4, so the arguments do not all
        // fall on a fixed grid.
        double x = (Random(h, 2000000) - 1000000) / 1000.0 + Random(h, 1000) * 1e-7;  // -1000..1000
        pireSin = std::max(pireSin, Ulps(TrigoSin(x), std::sin(x)));
        pireCos = std::max(pireCos, Ulps(TrigoCos(x), std::cos(x)));
        // Arctangent arguments go from -10000 to about 10000, reaching far out towards plus or
        // minus pi/2.
        double t = (Random(h, 2000000) - 1000000) / 100.0;
        pireAtan = std::max(pireAtan, Ulps(TrigoAtan(t), std::atan(t)));
        // Small arguments up to 1e-3 test the range where arctangent is nearly linear.
        double petit = (Random(h, 2000000) - 1000000) * 1e-9;
        pireAtan = std::max(pireAtan, Ulps(TrigoAtan(petit), std::atan(petit)));
    }
    EXPECT_LE(pireSin, 1);
    EXPECT_LE(pireCos, 1);
    EXPECT_LE(pireAtan, 1);
}

TEST(Trigo, EveryWholeDegreeAsTheMatchUsesIt) {
    for (int d = -720; d <= 720; ++d) {
        // The product is d times pi/180, rounded the way the match rounds it, and it covers two
        // full turns each way.
        double x = d * 0.01745329252;
        EXPECT_LE(Ulps(TrigoSin(x), std::sin(x)), 1) << d;
        EXPECT_LE(Ulps(TrigoCos(x), std::cos(x)), 1) << d;
    }
}

TEST(Trigo, SpecialValues) {
    EXPECT_EQ(TrigoSin(0.0), 0.0);
    EXPECT_EQ(TrigoCos(0.0), 1.0);
    EXPECT_EQ(TrigoAtan(0.0), 0.0);
    EXPECT_NEAR(TrigoAtan(1e300), 1.5707963267948966, 1e-16);
    EXPECT_NEAR(TrigoAtan(-1e300), -1.5707963267948966, 1e-16);
    EXPECT_TRUE(std::isnan(TrigoSin(INFINITY)));
    EXPECT_TRUE(std::isnan(TrigoAtan(NAN)));
    // The result must still be a bounded sine for a large argument of 1e7 radians.
    EXPECT_LE(std::fabs(TrigoSin(1e7)), 1.0);  // far arguments stay defined
    EXPECT_NEAR(TrigoSin(1e7), std::sin(1e7), 1e-6);
}

}  // namespace

#include "lib/Lib.h"

namespace {

TEST(LibDegresEntier, TableGivesTheSameBitsAsTheComputation) {
    // Checks values outside the dense range below, including the edges at plus or minus 1080 and
    // 1081.
    for (int d : {-5000, -1081, -1080, -361, -1, 0, 1, 45, 90, 359, 360, 1080, 1081, 99999}) {
        EXPECT_EQ(LibCosDegresEntier(d), LibCosDegres(d)) << d;
        EXPECT_EQ(LibSinDegresEntier(d), LibSinDegres(d)) << d;
    }
    // ASSERT stops at the first mismatch so that a broken table does not print thousands of
    // failures.
    for (int d = -1080; d <= 1080; ++d) {
        ASSERT_EQ(LibCosDegresEntier(d), LibCosDegres(d)) << d;
        ASSERT_EQ(LibSinDegresEntier(d), LibSinDegres(d)) << d;
    }
}

}  // namespace
