#include <gtest/gtest.h>

#include <cmath>

#include "Aide.h"
#include "lib/Arrondi.h"
#include "lib/Lib.h"
#include "match/Ballon.h"

namespace {

// Puts player p at (x, y) wanting to kick with the given strength and heading.
void AuBallon(TMatch& m, int p, int x, int y, int force, int angle) {
    TJoueur& j = JoueurNumero(m, p);
    j.X = x;
    j.Y = y;
    j.Frappe = true;
    j.Force = force;
    j.AngleFrappe = angle;
}

TEST(DistancesFrappe, ExactTable) {
    const int attendu[] = {1,   10,  20,  31,  40,  51,  60,  69,  80,  90,  99,  110, 122,
                           130, 140, 151, 160, 172, 179, 192, 200, 212, 220, 229, 239, 249};
    TMatch m = MatchAuRepos();
    for (int i = 1; i <= 26; ++i) EXPECT_EQ(m.DistancesFrappe[i], attendu[i - 1]) << i;
}

TEST(BalleProche, RoundsTheBallFirst) {
    struct Cas {
        double bx, by;
        bool proche;
    };
    const Cas cas[] = {{16, 0, true}, {16.6, 0, false}, {10.5, 12.5, true}, {16.5, 0, true}, {0, -16.4, true}};
    for (const auto& c : cas) {
        TMatch m = MatchAuRepos();
        m.Balle = {c.bx, c.by, 0, 0};
        EXPECT_EQ(BalleProche(m, 0, 0), c.proche) << c.bx << "," << c.by;
    }
}

// The reach compared on whole squares must answer as the root does, on the
// circle of 16 and around it.
TEST(BalleProche, SameAsTheDistanceToTheRoundedBall) {
    TMatch m = MatchAuRepos();
    const double balles[][2] = {{300, 200}, {300.5, 199.5}, {299.49, 200.51}, {0.4, 479.6}};
    for (const auto& b : balles) {
        m.Balle = {b[0], b[1], 0, 0};
        for (int x = -20; x <= 20; ++x)
            for (int y = -20; y <= 20; ++y) {
                const int px = static_cast<int>(b[0]) + x, py = static_cast<int>(b[1]) + y;
                ASSERT_EQ(BalleProche(m, px, py), LibDistance(px, py, Arrondi(b[0]), Arrondi(b[1])) <= PorteeBalle)
                    << px << "," << py;
            }
    }
}

TEST(DeplaceBallon, KickDirectionPerTeam) {
    TMatch m = MatchAuRepos();
    AuBallon(m, 1, 310, 240, 10, 0);
    DeplaceBallon(m);
    EXPECT_DOUBLE_EQ(m.BalleTick.VX, 10);
    EXPECT_DOUBLE_EQ(m.Balle.X, 322.5);
    EXPECT_DOUBLE_EQ(m.Balle.VX, 9);
    m = MatchAuRepos();
    AuBallon(m, 7, 330, 240, 10, 0);
    DeplaceBallon(m);
    EXPECT_DOUBLE_EQ(m.BalleTick.VX, -10);
    m = MatchAuRepos();
    AuBallon(m, 7, 330, 240, 10, 90);  // heading 90 is towards world y = 0 for both teams
    DeplaceBallon(m);
    EXPECT_NEAR(m.BalleTick.VY, -10, 1e-9);
}

TEST(DeplaceBallon, KickAngleAndForceNormalised) {
    struct Cas {
        int force, angle, forceGardee, angleGarde;
        double vx;
    };
    const Cas cas[] = {{10, -45, 10, 315, 7.0710678}, {10, 725, 10, 5, 9.9619470},
                       {30, 0, 26, 0, 26},            {-30, 0, 26, 0, 26},
                       {-20, 0, -20, 0, -20}};
    for (const auto& c : cas) {
        TMatch m = MatchAuRepos();
        AuBallon(m, 1, 310, 240, c.force, c.angle);
        DeplaceBallon(m);
        const TJoueur& j = JoueurNumero(m, 1);
        EXPECT_EQ(j.Force, c.forceGardee);
        EXPECT_EQ(j.AngleFrappe, c.angleGarde);
        EXPECT_NEAR(m.BalleTick.VX, c.vx, 1e-6);
    }
}

TEST(DeplaceBallon, ForceZeroStopsTheBall) {
    TMatch m = MatchAuRepos();
    m.Balle = {320, 240, 12, -5};
    AuBallon(m, 1, 315, 240, 0, 0);
    DeplaceBallon(m);
    EXPECT_EQ(m.BalleTick.VX, 0);
    EXPECT_EQ(m.BalleTick.VY, 0);
}

TEST(DeplaceBallon, FastBallCannotBeTouchedForThreeTicks) {
    TMatch m = MatchAuRepos();
    AuBallon(m, 1, 310, 240, 26, 0);
    DeplaceBallon(m);
    for (int tick = 1; tick <= 3; ++tick) {
        // a player of the other side waits at the ball to stop it
        AuBallon(m, 7, static_cast<int>(m.Balle.X), 240, 0, 0);
        DeplaceBallon(m);
        EXPECT_GT(m.BalleTick.VX, 18.2) << tick;
    }
    AuBallon(m, 7, static_cast<int>(m.Balle.X), 240, 0, 0);
    DeplaceBallon(m);
    EXPECT_EQ(m.BalleTick.VX, 0);
}

TEST(DeplaceBallon, LastInOrderWinsUnlessTheBallIsTooFast) {
    TMatch m = MatchAuRepos();
    AuBallon(m, 1, 310, 240, 10, 0);
    AuBallon(m, 2, 312, 240, 5, 180);
    DeplaceBallon(m);
    EXPECT_DOUBLE_EQ(m.BalleTick.VX, -5);
    m = MatchAuRepos();
    AuBallon(m, 1, 310, 240, 26, 0);  // too fast afterwards: player 2 cannot touch it
    AuBallon(m, 2, 312, 240, 5, 180);
    DeplaceBallon(m);
    EXPECT_DOUBLE_EQ(m.BalleTick.VX, 26);
    m = MatchAuRepos();
    AuBallon(m, 1, 310, 240, 26, 45);  // 18.38 along each axis: too fast too
    AuBallon(m, 2, 312, 240, 5, 180);
    DeplaceBallon(m);
    EXPECT_NEAR(m.BalleTick.VX, 18.38477, 1e-4);
}

TEST(DeplaceBallon, GoalTestComesBeforeTheEdges) {
    TMatch m = MatchAuRepos();
    m.Balle = {636, 240, 20, 0};
    DeplaceBallon(m);
    EXPECT_EQ(m.EtatBut, 2);
    EXPECT_EQ(m.Balle.X, 640);
    m = MatchAuRepos();
    m.Balle = {4, 200, -12, 0};
    DeplaceBallon(m);
    EXPECT_EQ(m.EtatBut, 1);
    m = MatchAuRepos();
    m.Balle = {4, 190, -12, 0};  // on the post line: no goal
    DeplaceBallon(m);
    EXPECT_EQ(m.EtatBut, 0);
    m.EtatBut = 2;
    DeplaceBallon(m);
    EXPECT_EQ(m.EtatBut, 2);  // nothing clears an earlier goal state
}

TEST(DeplaceBallon, BouncesOffTheEdge) {
    TMatch m = MatchAuRepos();
    m.Balle = {639, 100, 8, 0};
    DeplaceBallon(m);
    EXPECT_EQ(m.Balle.X, 640);
    EXPECT_DOUBLE_EQ(m.Balle.VX, -7.2);
}

TEST(DeplaceBallon, StuckBallThrownInOnce) {
    TMatch m = MatchAuRepos();
    m.BalleReference = {0, 0, 0, 0};
    m.Balle = {300, 200, 0, 0};
    DeplaceBallon(m);  // 50 or more from the reference: new reference, counter 0
    EXPECT_EQ(m.CompteurImmobile, 0);
    for (int i = 1; i < 100; ++i) DeplaceBallon(m);
    EXPECT_EQ(m.CompteurImmobile, 99);
    EXPECT_EQ(m.Balle.Y, 200);
    DeplaceBallon(m);
    EXPECT_EQ(m.CompteurImmobile, 100);
    EXPECT_DOUBLE_EQ(m.BalleTick.VY, 26);
    EXPECT_DOUBLE_EQ(m.BalleTick.Y, 6.5);
    EXPECT_GE(m.BalleTick.X, 50);
    EXPECT_LE(m.BalleTick.X, 589);
    // still within 50 of the reference afterwards: no second throw-in
    m.Balle = {300, 200, 0, 0};
    DeplaceBallon(m);
    EXPECT_EQ(m.CompteurImmobile, 101);
    EXPECT_EQ(m.BalleTick.VY, 0);
}

TEST(RouleBalle, InBetweenFramesKeepPushingAgainstTheWall) {
    TMatch m = MatchAuRepos();
    m.BalleTick = {0, 0, 8, 0};
    m.Balle = {639, 100, 7.2, 0};
    RouleBalle(m);
    EXPECT_EQ(m.Balle.X, 640);
    EXPECT_DOUBLE_EQ(m.Balle.VX, -7.2);
    RouleBalle(m);
    EXPECT_EQ(m.Balle.X, 640);
    EXPECT_DOUBLE_EQ(m.Balle.VX, 7.2);
    EXPECT_EQ(m.BalleTick.VX, 8);
    m.Balle = {1.5, 250, 0, 0};
    m.BalleTick = {0, 0, -4, 0};
    RouleBalle(m);
    EXPECT_EQ(m.EtatBut, 1);
}

}  // namespace
