// A seeded match must play the same, frame for frame, on every build and every
// system: its state is hashed after 100,000 frames and compared with a value
// recorded once. A change of this value means the match itself changed.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "match/Moteur.h"
#include "strategies/Strategies.h"

namespace {

struct CasEmpreinte {
    std::uint32_t Graine;
    int S1, S2;  // -1: drawn as the screen saver draws them
    std::uint64_t Attendue;
};

std::uint64_t EmpreinteApres(const CasEmpreinte& c, int images) {
    TMoteur mo;
    CreeMoteur(mo, c.Graine, &TableStrategies());
    TireMatchEcranDeVeille(mo);
    if (c.S1 >= 0) mo.Match.Strategie[1] = c.S1;
    if (c.S2 >= 0) mo.Match.Strategie[2] = c.S2;
    JoueMatch(mo, 0);
    for (int f = 1; f <= images; ++f) ImageSuivante(mo, static_cast<std::uint32_t>(f * 20));
    return EmpreinteMatch(mo);
}

TEST(Determinisme, RecordedHashAfterOneHundredThousandFrames) {
    const CasEmpreinte cas[] = {
        {2026, -1, -1, 0x898bc9b4de9f16d3ull},
        {7, 0, 3, 0x1023891fed0a1559ull},
        {8, 1, 2, 0xd06e911dd536e799ull},
    };
    for (const CasEmpreinte& c : cas) {
        std::uint64_t e = EmpreinteApres(c, 100000);
        EXPECT_EQ(e, c.Attendue) << "seed " << c.Graine << ": 0x" << std::hex << e;
    }
}

}  // namespace
