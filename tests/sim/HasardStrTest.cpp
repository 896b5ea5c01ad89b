#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Aide.h"
#include "lib/Arrondi.h"
#include "lib/Hasard.h"
#include "lib/Str.h"

namespace {

TEST(Hasard, DefinedSequence) {
    // seed := seed * 134775813 + 1; Random(n) takes the high half of seed * n
    THasard h;
    InitialiseHasard(h, 0);
    EXPECT_EQ(Random(h, 100), 0);  // seed 1
    EXPECT_EQ(h.Graine, 1u);
    EXPECT_EQ(Random(h, 100), 3);  // seed 134775814: 134775814 * 100 >> 32 = 3
    EXPECT_EQ(h.Graine, 134775814u);
    InitialiseHasard(h, 0xFFFFFFFFu);
    int v = Random(h, 1000);
    EXPECT_EQ(h.Graine, 0xFFFFFFFFu * 134775813u + 1u);
    EXPECT_EQ(v, static_cast<int>((std::uint64_t{h.Graine} * 1000u) >> 32));
}

TEST(Hasard, RangeAndDegenerateBounds) {
    THasard h;
    InitialiseHasard(h, 42);
    for (int i = 0; i < 10000; ++i) {
        int v = Random(h, 7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
    std::uint32_t avant = h.Graine;
    EXPECT_EQ(Random(h, 0), 0);
    EXPECT_NE(h.Graine, avant);  // the generator still advances
    EXPECT_EQ(Random(h, 1), 0);
}

TEST(Arrondi, HalvesToEven) {
    const double cas[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {239.5, 240}, {-0.4, 0}, {7.6, 8}};
    for (const auto& c : cas) EXPECT_EQ(Arrondi(c[0]), c[1]) << c[0];
}

// The rounding without a library call must give std::nearbyint's bits, sign of zero included.
TEST(Arrondi, SameBitsAsNearbyint) {
    const double p52 = 4503599627370496.0;
    std::vector<double> cas = {0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 0.49999999999999994, -0.49999999999999994,
                               1e-300, -1e-300, 639.5, 640.5, -239.5, 1e15 + 0.5, p52 - 0.5, p52 - 1.5, p52,
                               p52 + 1, -p52 + 0.5, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()};
    THasard h;
    InitialiseHasard(h, 3);
    for (int n = 0; n < 100000; ++n) {
        double v = (Random(h, 2000000) - 1000000) / 1024.0;  // halves, quarters, ... on and around the pitch
        cas.push_back(v);
        cas.push_back(std::nextafter(v, 1e9));
        cas.push_back(std::nextafter(v, -1e9));
    }
    for (double v : cas)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ArrondiReel(v)), std::bit_cast<std::uint64_t>(std::nearbyint(v))) << v;
    EXPECT_TRUE(std::isnan(ArrondiReel(std::numeric_limits<double>::quiet_NaN())));
}

// A player's place (0 to 640, or -0) rounds as Arrondi rounds it: every
// 1024th of the pitch, and a hair on each side of it (the halves among them).
TEST(Arrondi, PlacesOnThePitchAsArrondi) {
    std::vector<double> cas = {0.0, -0.0, 0.5, 1.5, 0.49999999999999994, 639.5, 640.0, 4e-324};
    for (int n = 0; n <= 640 * 1024; ++n) {
        const double v = n / 1024.0;
        cas.push_back(v);
        cas.push_back(std::nextafter(v, 1e9));
        if (n > 0) cas.push_back(std::nextafter(v, -1e9));
    }
    for (double v : cas) ASSERT_EQ(ArrondiPosition(v), Arrondi(v)) << v;
}

TEST(StrMotN, Fields) {
    EXPECT_EQ(StrMotN("Orvin|Maelys|Quenti|Dalbec", '|', 3), "Quenti");
    EXPECT_EQ(StrMotN("Orvin|Maelys|Quenti|Dalbec", '|', 1), "Orvin");
    EXPECT_EQ(StrMotN("Orvin|Maelys|Quenti|Dalbec", '|', 4), "Dalbec");
    EXPECT_EQ(StrMotN("Orvin|Maelys|Quenti|Dalbec", '|', 5), "");
    EXPECT_EQ(StrMotN("Orvin|Maelys|Quenti|Dalbec", '|', 0), "");
    EXPECT_EQ(StrMotN("a,,c", ',', 2), "");
    EXPECT_EQ(StrMotN("", ',', 1), "");
}

TEST(StrMotNEntier, PositionTables) {
    EXPECT_EQ(StrMotNEntier("0020,0200,0200,0280,0280,0280", ',', 1), 20);
    EXPECT_EQ(StrMotNEntier("0020,0200,0200,0280,0280,0280", ',', 6), 280);
    EXPECT_EQ(StrMotNEntier("0000,0070,-070,0110,-110,0000", ',', 3), -70);
    EXPECT_EQ(StrMotNEntier("-000,090", ',', 1), 0);
    EXPECT_EQ(StrMotNEntier("2.5,3.5", ',', 1), 2);
    EXPECT_EQ(StrMotNEntier("2.5,3.5", ',', 2), 4);
    EXPECT_DOUBLE_EQ(StrMotNReel("1,-12.25", ',', 2), -12.25);
}

TEST(StrMotNReel, NotANumberIsFatal) {
    TCaptureErreurFatale capture;
    const char* mauvais[][2] = {{"1,,3", "2"}, {"1,x,3", "2"}, {"1,2", "3"}, {"1,--2", "2"}, {"1,2a", "2"}};
    for (const auto& c : mauvais) {
        EXPECT_THROW(StrMotNReel(c[0], ',', std::atoi(c[1])), TErreurFataleTest) << c[0];
    }
    EXPECT_THROW(StrMotNEntier("99999999999", ',', 1), TErreurFataleTest);
}

}  // namespace
