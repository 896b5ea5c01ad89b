// Strategy "Orvin" against itself over a long seeded match, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "match/Ballon.h"
#include "match/Decision.h"
#include "match/Engagement.h"
#include "match/Mouvement.h"
#include "strategies/Strategies.h"

namespace {

struct TBilan {
    int Buts = 0;
    int Passes = 0;  // ticks on which the module had a pass receiver running
};

TMatch MatchOrvin(std::uint32_t graine) {
    TMatch m;
    InitialiseHasard(m.Hasard, graine);
    InitialiseCreation(m, &TableStrategies());
    m.Strategie[1] = 0;
    m.Strategie[2] = 0;
    m.EquipeEngagement = 1;
    InitialisePositionBalle(m);
    InitialisePositionJoueurs(m);
    return m;
}

void VerifiePositions(const TMatch& m, int image) {
    for (int p = 1; p <= 12; ++p) {
        const TJoueur& j = JoueurNumero(m, p);
        ASSERT_TRUE(j.X >= 0 && j.X <= 640 && j.Y >= 0 && j.Y <= 480)
            << "player " << p << " at (" << j.X << ", " << j.Y << ") in frame " << image;
    }
}

void VerifieBalle(const TMatch& m, int image) {
    const TBalle& b = m.Balle;
    ASSERT_TRUE(std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.VX) && std::isfinite(b.VY))
        << "frame " << image;
    ASSERT_TRUE(b.X >= 0 && b.X <= 640 && b.Y >= 0 && b.Y <= 480)
        << "ball at (" << b.X << ", " << b.Y << ") in frame " << image;
}

void VerifieCaps(const TMatch& m, int image) {
    for (int p = 1; p <= 12; ++p) {
        const TJoueur& j = JoueurNumero(m, p);
        ASSERT_TRUE(j.Direction >= 0 && j.Direction <= 360) << "player " << p << " frame " << image;
    }
}

// Plays the given number of ticks (four frames each) as the frame loop does, goals included.
TBilan JoueTicks(TMatch& m, int ticks) {
    TBilan bilan;
    for (int image = 0; image < 4 * ticks; ++image) {
        if (image % 4 == 0) {
            CalculDeplacements(m);
            VerifieCaps(m, image);
            if (m.Modules.Orvin.Receveur != 0) ++bilan.Passes;
            DeplaceBallon(m);
        } else {
            RouleBalle(m);
        }
        VerifieBalle(m, image);
        DeplaceTousLesJoueurs(m);
        VerifiePositions(m, image);
        if (::testing::Test::HasFatalFailure()) return bilan;
        if (m.EtatBut != 0) {
            if (m.EtatBut == 1)
                m.Score[2]++;
            else
                m.Score[1]++;
            ++bilan.Buts;
            m.EquipeEngagement = m.EtatBut;
            InitialisePositionJoueurs(m);
            InitialisePositionBalle(m);
        }
    }
    return bilan;
}

TEST(OrvinMatch, TwentyThousandTicksKeepTheInvariantsAndScoreGoals) {
    TMatch m = MatchOrvin(20261215);
    TBilan bilan = JoueTicks(m, 20000);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(bilan.Buts, 0);
    EXPECT_EQ(bilan.Buts, m.Score[1] + m.Score[2]);
    EXPECT_GT(bilan.Passes, 0);
    RecordProperty("score", std::to_string(m.Score[1]) + "-" + std::to_string(m.Score[2]));
}

TEST(OrvinMatch, TheSameSeedReplaysTheSameMatch) {
    TMatch a = MatchOrvin(7);
    TMatch b = MatchOrvin(7);
    JoueTicks(a, 1500);
    JoueTicks(b, 1500);
    EXPECT_EQ(a.Equipes, b.Equipes);
    EXPECT_EQ(a.Balle, b.Balle);
    EXPECT_EQ(a.Score, b.Score);
}

}  // namespace

namespace {

// Both teams playing "Orvin" share its variables: the pass follow-up runs in
// both teams' decisions, so the same shirt number on both sides runs at the
// ball and the counter advances twice per tick.
TEST(OrvinMatch, BothTeamsShareThePassFollowUp) {
    TMatch m = MatchOrvin(3);
    m.Balle = TBalle{320, 50, 0, 0};  // nobody near it
    TModuleOrvin& v = m.Modules.Orvin;
    v.Receveur = 3;
    v.CompteurPasse = 0;
    CalculDeplacements(m);
    EXPECT_EQ(v.Receveur, 3);
    EXPECT_EQ(v.CompteurPasse, 2);
    // each player 3 stands at (120, -100) in his own frame, the ball at (320, 190)
    EXPECT_EQ(m.Equipes[1][3].Direction, 55);
    EXPECT_EQ(m.Equipes[2][3].Direction, 55);
}

}  // namespace
