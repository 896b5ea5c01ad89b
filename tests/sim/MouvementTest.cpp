#include <gtest/gtest.h>

#include <cmath>

#include "Aide.h"
#include "lib/Lib.h"
#include "match/Mouvement.h"

namespace {

TEST(DeplaceJoueur, SpeedAboveEightMeansStandStill) {
    for (int vitesse : {9, 100}) {
        TMatch m = MatchAuRepos();
        DeplaceJoueur(m, 1, 0, vitesse);
        EXPECT_EQ(m.Mouvements[1].VXVoulue, 0);
        EXPECT_EQ(m.Mouvements[1].X, 100);
    }
    TMatch m = MatchAuRepos();
    DeplaceJoueur(m, 1, 0, 8);
    EXPECT_EQ(m.Mouvements[1].VXVoulue, 8);
}

TEST(DeplaceJoueur, EasesTowardsWantedVelocity) {
    TMatch m = MatchAuRepos();
    DeplaceJoueur(m, 1, 0, 8);
    EXPECT_DOUBLE_EQ(m.Mouvements[1].VX, 4);
    EXPECT_DOUBLE_EQ(m.Mouvements[1].X, 101);
    DeplaceJoueur(m, 1, 0, 8);
    EXPECT_DOUBLE_EQ(m.Mouvements[1].VX, 8);
    EXPECT_DOUBLE_EQ(m.Mouvements[1].X, 103);
    DeplaceJoueur(m, 1, 180, 8);  // a full turn takes velocity down by 4 per frame
    EXPECT_DOUBLE_EQ(m.Mouvements[1].VX, 4);
}

struct CasCap {
    int p, direction;
    double vx, vy;  // sign of the wanted velocity in the world frame
};

TEST(DeplaceJoueur, HeadingTurnedIntoTheWorldFrame) {
    const CasCap cas[] = {{1, 0, 1, 0}, {7, 0, -1, 0}, {1, 90, 0, -1}, {7, 90, 0, -1}, {1, 270, 0, 1}, {7, 180, 1, 0}};
    for (const auto& c : cas) {
        TMatch m = MatchAuRepos();
        DeplaceJoueur(m, c.p, c.direction, 8);
        EXPECT_NEAR(m.Mouvements[c.p].VXVoulue, 8 * c.vx, 1e-9) << c.p << " " << c.direction;
        EXPECT_NEAR(m.Mouvements[c.p].VYVoulue, 8 * c.vy, 1e-9) << c.p << " " << c.direction;
    }
}

TEST(DeplaceJoueur, NegativeSpeedRunsBackwards) {
    TMatch m = MatchAuRepos();
    DeplaceJoueur(m, 1, 0, -4);
    EXPECT_DOUBLE_EQ(m.Mouvements[1].X, 99);
}

TEST(DeplaceJoueur, PlayersRunningIntoEachOtherStopAboutTwelveApart) {
    TMatch m = MatchAuRepos();
    m.Mouvements[1] = {200, 240, 0, 0, 0, 0};
    m.Mouvements[7] = {260, 240, 0, 0, 0, 0};
    for (int i = 0; i < 60; ++i) {
        DeplaceJoueur(m, 1, 0, 8);
        DeplaceJoueur(m, 7, 0, 8);
    }
    double d = LibDistance(m.Mouvements[1].X, m.Mouvements[1].Y, m.Mouvements[7].X, m.Mouvements[7].Y);
    EXPECT_GE(d, 12);
    EXPECT_LT(d, 16);
}

TEST(DeplaceJoueur, AttackerNeverEntersTheOpponentsGoalArea) {
    TMatch m = MatchAuRepos();
    m.Mouvements[7] = {100, 240, 0, 0, 0, 0};  // team 2 runs at x = 0
    for (int i = 0; i < 200; ++i) DeplaceJoueur(m, 7, 0, 8);
    EXPECT_GE(m.Mouvements[7].X, 30);
    // ... but passes freely along y = 140
    m.Mouvements[7] = {100, 140, 0, 0, 0, 0};
    for (int i = 0; i < 200; ++i) DeplaceJoueur(m, 7, 0, 8);
    EXPECT_EQ(m.Mouvements[7].X, 0);
    // and team 1 may not enter the right-hand area
    m.Mouvements[1] = {540, 240, 0, 0, 0, 0};
    for (int i = 0; i < 200; ++i) DeplaceJoueur(m, 1, 0, 8);
    EXPECT_LE(m.Mouvements[1].X, 610);
}

TEST(DeplaceJoueur, OneDefenderAtATimeInOwnArea) {
    TMatch m = MatchAuRepos();
    m.Mouvements[6] = {10, 240, 0, 0, 0, 0};  // team 1's goalkeeper inside its area
    m.Mouvements[1] = {60, 200, 0, 0, 0, 0};
    for (int i = 0; i < 100; ++i) DeplaceJoueur(m, 1, 180, 8);
    EXPECT_GE(m.Mouvements[1].X, 30);
    m.Mouvements[6] = {10, 400, 0, 0, 0, 0};  // the keeper steps out
    for (int i = 0; i < 100; ++i) DeplaceJoueur(m, 1, 180, 8);
    EXPECT_EQ(m.Mouvements[1].X, 0);
}

TEST(DeplaceJoueur, InsideOwnAreaSpacingDoesNotHold) {
    TMatch m = MatchAuRepos();
    m.Mouvements[7] = {15, 139, 0, 0, 0, 0};  // an opponent just outside the area
    m.Mouvements[6] = {15, 150, 0, 0, 0, 0};
    DeplaceJoueur(m, 6, 90, 8);  // towards world y = 0, within 12 of the opponent
    EXPECT_DOUBLE_EQ(m.Mouvements[6].Y, 149);
}

TEST(DeplaceJoueur, KeptOnThePitch) {
    TMatch m = MatchAuRepos();
    m.Mouvements[3] = {700, -20, 0, 0, 0, 0};
    DeplaceJoueur(m, 3, 0, 0);
    EXPECT_EQ(m.Mouvements[3].X, 640);
    EXPECT_EQ(m.Mouvements[3].Y, 0);
}

TEST(DeplaceTousLesJoueurs, ReshufflesAndRoundsPositions) {
    TMatch m = MatchAuRepos();
    for (int p = 1; p <= 12; ++p) JoueurNumero(m, p).Vitesse = 2;  // 0.5 per frame from rest
    DeplaceTousLesJoueurs(m);
    bool permute = false;
    int somme = 0;
    for (int k = 1; k <= 12; ++k) {
        permute |= m.OrdreJoueurs[k] != k;
        somme += m.OrdreJoueurs[k];
    }
    EXPECT_TRUE(permute);
    EXPECT_EQ(somme, 78);
    // 100.5 rounds to 100, 180.5 to 180 (halves to even)
    EXPECT_EQ(m.Mouvements[1].X, 100.5);
    EXPECT_EQ(m.Equipes[1][2].X, 100);
    EXPECT_EQ(m.Equipes[1][3].X, 180);
    EXPECT_EQ(m.Equipes[2][2].X, 100);  // team 2 heads for x = 0: 99.5 -> 100
}

}  // namespace

namespace {

// The spacing rule compares squared distances; it must agree with the distance itself.
TEST(DeplaceJoueur, SpacingAgreesWithTheDistanceAtTheBoundary) {
    THasard h;
    InitialiseHasard(h, 8);
    for (int n = 0; n < 20000; ++n) {
        TMatch m = MatchAuRepos();
        double ox = 300 + Random(h, 2000) / 100.0, oy = 200 + Random(h, 2000) / 100.0;
        m.Mouvements[7] = {ox, oy, 0, 0, 0, 0};
        m.Mouvements[1] = {300 + Random(h, 4000) / 1000.0 - 2, 200 + Random(h, 4000) / 1000.0 - 2, 0, 0, 0, 0};
        double nx = m.Mouvements[1].X + 1, ny = m.Mouvements[1].Y;  // heading 0 speed 8 from rest: +1
        bool attendu = LibDistance(ox, oy, nx, ny) >= 12;
        DeplaceJoueur(m, 1, 0, 8);
        ASSERT_EQ(m.Mouvements[1].X == nx, attendu) << ox << "," << oy;
    }
    // exactly 12 apart is allowed
    TMatch m = MatchAuRepos();
    m.Mouvements[7] = {213, 240, 0, 0, 0, 0};
    m.Mouvements[1] = {200, 240, 0, 0, 0, 0};
    DeplaceJoueur(m, 1, 0, 8);
    EXPECT_EQ(m.Mouvements[1].X, 201);
}

}  // namespace
