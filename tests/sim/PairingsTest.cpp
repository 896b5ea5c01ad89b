/*
 * Plays a seeded headless match for each of the 16 pairings of strategies 0 to 3 and, frame by
 * frame, checks that the ball and every player stay on the 640 by 480 field, that the ball's
 * position and speed stay finite, and that headings stay between 0 and 360. The helper returns a
 * message naming the frame and the first broken rule, so a passing test compares against an empty
 * string. The final score is kept as a test property.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "MatchSansTete.h"

namespace {

// Ticks per match: 20,000 unless the environment variable GAZONNE_TICKS_APPARIEMENTS
// asks for fewer (or more).
int TicksParMatch() {
    const char* texte = std::getenv("GAZONNE_TICKS_APPARIEMENTS");
    // A value that is missing, not a number or not positive falls back to the default.
    if (texte != nullptr && std::atoi(texte) > 0) return std::atoi(texte);
    return 20000;
}

// Both edges count as on the field, so a ball at exactly (640, 480) passes.
bool SurLeTerrain(double x, double y) { return x >= 0 && x <= 640 && y >= 0 && y <= 480; }

std::string Ou(const TMatchSansTete& match) { return "trame " + std::to_string(match.Trame) + ": "; }

// The first invariant a match breaks, or "" when it keeps them all.
std::string JoueEtVerifie(TMatchSansTete& match, int ticks) {
    TMatch& m = match.M;
    // Four frames are run per tick: the default of 20,000 ticks gives 80,000 frames, and the long
    // multiplication avoids int overflow for large environment values.
    for (long t = 0; t < 4L * ticks; ++t) {
        // The tick flag is read before the ball moves, and headings are checked only on frames it
        // reports as ticks.
        const bool tick = match.EstUnTick();
        match.Balle();
        for (int p = 1; tick && p <= 12; ++p) {
            int d = JoueurNumero(m, p).Direction;
            if (d < 0 || d > 360) return Ou(match) + "joueur " + std::to_string(p) + " direction " + std::to_string(d);
        }
        const TBalle& b = m.Balle;
        if (!(std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.VX) && std::isfinite(b.VY)))
            return Ou(match) + "balle non finie";
        if (!SurLeTerrain(b.X, b.Y))
            return Ou(match) + "balle en (" + std::to_string(b.X) + ", " + std::to_string(b.Y) + ")";
        match.Joueurs();
        for (int p = 1; p <= 12; ++p) {
            const TJoueur& j = JoueurNumero(m, p);
            // Both the target in Mouvements and the player's actual position must lie on the
            // field.
            if (!SurLeTerrain(m.Mouvements[p].X, m.Mouvements[p].Y) || !SurLeTerrain(j.X, j.Y))
                return Ou(match) + "joueur " + std::to_string(p) + " en (" + std::to_string(j.X) + ", " +
                       std::to_string(j.Y) + ")";
        }
        match.FinDeTrame();
    }
    return "";
}

class Appariements : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Appariements, ASeededMatchKeepsPlayersBallAndHeadingsInBounds) {
    auto [strategie1, strategie2] = GetParam();
    // The seed 1000 + 4 * strategy1 + strategy2 gives each of the 16 pairings its own value, from
    // 1000 to 1015.
    TMatchSansTete match(strategie1, strategie2, 1000 + 4 * strategie1 + strategie2);
    EXPECT_EQ(JoueEtVerifie(match, TicksParMatch()), "");
    RecordProperty("score", std::to_string(match.M.Score[1]) + "-" + std::to_string(match.M.Score[2]));
}

INSTANTIATE_TEST_SUITE_P(Strategies, Appariements,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 4)),
                         [](const auto& info) {
                             // Test names such as Equipe1_2_Equipe2_3 show which pairing failed.
                             return "Equipe1_" + std::to_string(std::get<0>(info.param)) + "_Equipe2_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
