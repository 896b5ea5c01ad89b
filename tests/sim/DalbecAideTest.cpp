// Strategy "Dalbec": kick-off placement, position tables and the helpers.
#include <gtest/gtest.h>

#include "DalbecScene.h"
#include "match/Decision.h"
#include "match/Engagement.h"
#include "strategies/Strategies.h"

namespace {

using namespace Dalbec;

TEST(DalbecPlacement, FormationWithAndWithoutTheKickOff) {
    for (bool engagement : {false, true}) {
        TSceneDalbec s;
        THasard attendu = s.m.Hasard;
        PositionneEquipe(s.m, s.T, engagement);
        const int xs[] = {20, 280, 280, 120, 120, engagement ? 320 : 280};
        const int ys[] = {0, 90, -70, 70, -90, 0};
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(s.T[n].X, xs[n - 1]) << n;
            EXPECT_EQ(s.T[n].Y, ys[n - 1]) << n;
            EXPECT_EQ(s.T[n].Vitesse, 4 + Random(attendu, 4)) << n;  // one draw per player, in order
            EXPECT_FALSE(s.T[n].Frappe);
            EXPECT_EQ(s.T[n].Force, 5);
        }
        EXPECT_EQ(s.m.Hasard.Graine, attendu.Graine);
        EXPECT_EQ(s.T[1].Direction, 90);
        for (int n = 2; n <= 6; ++n) EXPECT_EQ(s.T[n].Direction, 11) << n;
        EXPECT_EQ(s.T[6].AngleFrappe, engagement ? 114 : 90);
        EXPECT_EQ(s.T[2].AngleFrappe, 77);
    }
}

TEST(DalbecPlacement, RegisteredAsStrategyThreeAndPlacedInTheWorld) {
    const TModuleStrategie* module = ModuleStrategie(&TableStrategies(), 3);
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->Nom, "Dalbec");
    TMatch m;
    InitialiseHasard(m.Hasard, 3);
    InitialiseCreation(m, &TableStrategies());
    m.Strategie[1] = 3;
    m.Strategie[2] = 3;
    m.EquipeEngagement = 2;
    InitialisePositionJoueurs(m);
    EXPECT_EQ(m.Equipes[1][6].X, 280);
    EXPECT_EQ(m.Equipes[2][6].X, 320);
    EXPECT_EQ(m.Equipes[2][1].X, 620);
    EXPECT_EQ(m.Equipes[2][2].Y, 150);  // y' = 90
}

TEST(DalbecTables, PlayTablesByFieldPlayer) {
    struct Cas {
        const char* table;
        int valeurs[5];
    };
    const Cas cas[] = {
        {PlaceAttaqueX, {320, 585, 585, 500, 500}}, {PlaceAttaqueY, {0, -90, 90, -45, 45}},
        {PlaceLargeY, {0, -120, 120, -65, 65}},     {PlaceDefenseX, {70, 70, 70, 80, 75}},
        {PlaceDefenseY, {60, -60, 25, -25, 0}},
    };
    for (const Cas& c : cas)
        for (int n = 2; n <= 6; ++n) EXPECT_EQ(Place(c.table, n), c.valeurs[n - 2]) << c.table << " " << n;
}

TEST(DalbecSigne, ZeroCountsAsPositive) {
    EXPECT_EQ(Signe(0.0), 1);
    EXPECT_EQ(Signe(-0.0), 1);
    EXPECT_EQ(Signe(2.5), 1);
    EXPECT_EQ(Signe(-1e-12), -1);
}

TEST(DalbecPossession, StrictlyCloserThanSixteenToTheExactBall) {
    struct Cas {
        double bx, by;         // ball
        int ox, oy;            // own player 3
        int ax, ay;            // opponent 2
        int etat, auBallon;
    };
    const Cas cas[] = {
        {300, 0, 300, 15, 0, -150, 1, 3},      // own player at 15
        {300, 0, 300, 16, 0, -150, 0, 0},      // exactly 16: not at the ball
        {10.5, 12.5, 0, 0, 300, -150, 0, 0},   // 16.3 from the exact ball, though within reach of the rounded one
        {300, 0, 310, 0, 301, 0, 1, 3},        // an own player at the ball wins over a closer opponent
        {300, 0, 300, 100, 305, 0, 2, 2},      // only an opponent: his bare index
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(c.bx, c.by);
        s.Place(s.T, 3, c.ox, c.oy);
        s.Place(s.O, 2, c.ax, c.ay);
        EXPECT_EQ(EtatPossession(s.m, s.T, s.O), c.etat) << c.bx << "," << c.oy;
        EXPECT_EQ(JoueurAuBallon(s.m, s.T, s.O), c.auBallon) << c.bx << "," << c.oy;
    }
    TSceneDalbec s;
    s.Balle(100, 100);
    s.Place(s.T, 1, 100, 105);  // the goalkeeper counts
    EXPECT_EQ(EtatPossession(s.m, s.T, s.O), 1);
    EXPECT_EQ(JoueurAuBallon(s.m, s.T, s.O), 1);
}

TEST(DalbecAbscisseMinAdverse, NeverAbove640) {
    TSceneDalbec s;
    for (int n = 1; n <= 6; ++n) s.Place(s.O, n, 700 + n, 0);
    EXPECT_EQ(AbscisseMinAdverse(s.O), 640);
    s.Place(s.O, 5, 333, 0);
    s.Place(s.O, 6, 333, 10);
    EXPECT_EQ(AbscisseMinAdverse(s.O), 333);
}

TEST(DalbecBalleCoteNous, TiesStayOursAndTheGoalkeeperTakesNoPart) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.T, 4, 300, 40);
    s.Place(s.O, 3, 300, -40);  // as close as our nearest field player
    EXPECT_TRUE(BalleCoteNous(s.m, s.T, s.O));
    s.Place(s.O, 3, 300, -39);
    EXPECT_FALSE(BalleCoteNous(s.m, s.T, s.O));
    s.Place(s.T, 1, 300, 1);  // our goalkeeper right at the ball changes nothing
    EXPECT_FALSE(BalleCoteNous(s.m, s.T, s.O));
    // nobody closer than 640
    TSceneDalbec loin;
    loin.Balle(640, 240);
    for (int n = 1; n <= 6; ++n) {
        loin.Place(loin.T, n, 0, -240);
        loin.Place(loin.O, n, 0, -240);
    }
    EXPECT_FALSE(BalleCoteNous(loin.m, loin.T, loin.O));
}

TEST(DalbecNearest, ScansKeepTheFirstOnTies) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.T, 2, 340, 0);   // nearest, 40 away
    s.Place(s.T, 3, 260, 30);  // behind the ball, 50 away
    s.Place(s.T, 4, 300, 40);  // as near as 2, but not behind (X = bx)
    s.Place(s.T, 5, 270, 30);  // behind, 42.4 away
    s.Place(s.T, 6, 600, 0);
    EXPECT_EQ(PlusProcheBalle(s.m, s.T), 2);
    EXPECT_EQ(PlusProcheDerriere(s.m, s.T), 5);
    s.Place(s.T, 3, 280, 0);
    EXPECT_EQ(PlusProcheDerriere(s.m, s.T), 3);
    // nobody behind: the nearest
    for (int n = 3; n <= 6; ++n) s.Place(s.T, n, 400, 60 * n - 300);
    EXPECT_EQ(PlusProcheDerriere(s.m, s.T), 2);
    // nobody closer than 640
    TSceneDalbec loin;
    loin.Balle(640, 240);
    for (int n = 1; n <= 6; ++n) loin.Place(loin.T, n, 0, -240);
    EXPECT_EQ(PlusProcheBalle(loin.m, loin.T), 0);
    EXPECT_EQ(PlusProcheDerriere(loin.m, loin.T), 0);
}

TEST(DalbecCoequipierProche, SkipsHimselfAndTheGoalkeeper) {
    TSceneDalbec s;
    s.Place(s.T, 1, 300, 1);
    s.Place(s.T, 3, 300, 0);
    s.Place(s.T, 5, 300, 50);
    s.Place(s.T, 6, 300, -50);  // same distance as 5
    EXPECT_EQ(CoequipierProche(s.T, 3), 5);
    EXPECT_EQ(CoequipierProche(s.T, 1), 3);  // the goalkeeper as the reference
    for (int n = 2; n <= 6; ++n) s.Place(s.T, n, n == 2 ? 640 : 0, n == 2 ? 240 : -240);
    EXPECT_EQ(CoequipierProche(s.T, 2), 0);
}

TEST(DalbecJoueurLibre, AnOpponentTwoBehindTheBallDoesNotMark) {
    struct Cas {
        int ox;
        bool ignoreBehind, libre;
    };
    // ball at bx = 300; the only opponent 30 from player 3, at X = ox
    const Cas cas[] = {
        {298, true, true}, {299, true, false}, {298, false, false}, {299, false, false},
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(300, 100);
        s.Place(s.T, 3, c.ox, 30);
        s.Place(s.O, 4, c.ox, 0);
        EXPECT_EQ(JoueurLibre(s.m, s.T, s.O, 3, c.ignoreBehind), c.libre) << c.ox << " " << c.ignoreBehind;
    }
    TSceneDalbec s;
    s.Place(s.T, 3, 300, 0);
    s.Place(s.O, 1, 300, 45);  // 45 is not closer than 45
    EXPECT_TRUE(JoueurLibre(s.m, s.T, s.O, 3, false));
    s.Place(s.O, 1, 300, 44);  // the goalkeeper marks like anybody
    EXPECT_FALSE(JoueurLibre(s.m, s.T, s.O, 3, false));
}

TEST(DalbecLigneLibre, OnlyTheIncreasingStretchIsExamined) {
    struct Cas {
        double x1, y1, x2, y2;
        int ox, oy;
        bool libre;
    };
    const Cas cas[] = {
        {50, 0, 100, 0, 75, 31, false}, {50, 0, 100, 0, 75, 32, true},  {50, 0, 100, 0, 100, 0, true},
        {50, 0, 100, 0, 50, 0, true},   {100, 0, 50, 0, 75, 0, true},    {0, 0, 100, 100, 50, 82, true},
        {0, 0, 100, 100, 50, 18, true}, {0, 0, 100, 100, 50, 19, false},  // gap along y, not at right angles
        {100, 0, 100, 50, 120, 25, false}, {100, 0, 100, 50, 132, 25, true},  // along y
        {100, 0, 100, 50, 100, 50, true},  {100, 50, 100, 0, 100, 25, true},
        {100, 0, 100 + 1e-9, 50, 100, 25, false},  // a difference of 1e-9 counts as a line along y
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Place(s.O, 1, c.ox, c.oy);  // the goalkeeper blocks like anybody
        EXPECT_EQ(LigneLibre(s.O, c.x1, c.y1, c.x2, c.y2), c.libre)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " opp " << c.ox << "," << c.oy;
    }
}

TEST(DalbecChercheReceveur, PrefersAheadThenShortestThenLowerIndex) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.T, 3, 300, 0);  // the passer
    s.Place(s.T, 2, 250, 0);  // behind, 50 away
    int idx = 3;
    bool ahead = true;
    ChercheReceveur(s.m, s.T, s.O, idx, ahead);
    EXPECT_EQ(idx, 2);
    EXPECT_FALSE(ahead);

    s.Place(s.T, 5, 400, 50);  // ahead, pass length 112
    s.Place(s.T, 4, 400, -50);  // ahead, same length, lower index
    idx = 3;
    ChercheReceveur(s.m, s.T, s.O, idx, ahead);
    EXPECT_EQ(idx, 4);
    EXPECT_TRUE(ahead);

    s.Place(s.O, 2, 410, -60);  // marks 4
    idx = 3;
    ChercheReceveur(s.m, s.T, s.O, idx, ahead);
    EXPECT_EQ(idx, 5);

    TSceneDalbec memeX = s;  // level with the passer is not ahead
    memeX.Place(memeX.T, 5, 300, 50);
    idx = 3;
    ChercheReceveur(memeX.m, memeX.T, memeX.O, idx, ahead);
    EXPECT_EQ(idx, 2);
    EXPECT_FALSE(ahead);

    s.Place(s.O, 3, 350, 30);  // blocks the line to 5
    idx = 3;
    ChercheReceveur(s.m, s.T, s.O, idx, ahead);
    EXPECT_EQ(idx, 2);
    EXPECT_FALSE(ahead);

    // nobody within kick range (239 or more) or free: none, ahead not written
    s.Place(s.T, 2, 61, 0);
    s.Place(s.T, 6, 540, 0);  // 240 away
    idx = 3;
    ahead = true;
    ChercheReceveur(s.m, s.T, s.O, idx, ahead);
    EXPECT_EQ(idx, 0);
    EXPECT_TRUE(ahead);
    s.Place(s.T, 6, 537, -20);  // 237.8 away: in range
    idx = 3;
    ChercheReceveur(s.m, s.T, s.O, idx, ahead);
    EXPECT_EQ(idx, 6);
}

TEST(DalbecPointButProche, TheBallsYRoundedHalvesDownAndLimited) {
    struct Cas {
        double bx, by;
        int attendu;
    };
    const Cas cas[] = {
        {500, 10.5, 10}, {500, 11.5, 11}, {500, -10.5, -11}, {500, 100, 47}, {500, -100, -47},
        {640, 20, 20},   {0, 240, 0},  // farther than 650 from every point
        {1, 3, 3},
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(c.bx, c.by);
        EXPECT_EQ(PointButProche(s.m), c.attendu) << c.bx << "," << c.by;
    }
}

// Carrier 3 at (560, 0), the ball at (560, 3): the goal line seen past a keeper at (630, y).
TEST(DalbecChercheTir, AimsFarthestFromTheGuardWhenTheNearPointIsBlocked) {
    struct Cas {
        int gy;
        int attendu;
    };
    const Cas cas[] = {
        {5, -47},   // a from -31 to 41 blocked; -47 is farthest from him
        {-5, 47},   // a from -42 to 30 blocked
        {0, -47},   // -47 and 47 equally far: the lower
        {55, 3},    // the point nearest the ball is free
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(560, 3);
        s.Place(s.T, 3, 560, 0);
        s.Place(s.O, 1, 630, c.gy);
        EXPECT_EQ(ChercheTir(s.m, s.T, s.O, 3), c.attendu) << c.gy;
    }
}

TEST(DalbecChercheTir, EarlyExits) {
    TSceneDalbec s;
    s.Balle(560, 0);
    s.Place(s.T, 3, 560, 0);
    EXPECT_EQ(ChercheTir(s.m, s.T, s.O, 3), AucunGardien);  // nobody with -60 < Y < 60
    s.Place(s.O, 1, 630, 60);
    EXPECT_EQ(ChercheTir(s.m, s.T, s.O, 3), AucunGardien);
    s.Place(s.T, 3, 560, 15);  // 15 from the ball still looks
    EXPECT_EQ(ChercheTir(s.m, s.T, s.O, 3), AucunGardien);
    s.Balle(560, -0.5);        // 15.5 away: 0 without looking at anybody
    EXPECT_EQ(ChercheTir(s.m, s.T, s.O, 3), 0);

    s.Balle(560, 3);
    s.Place(s.T, 3, 560, 0);
    s.Place(s.O, 2, 560, 50);  // in the band but not beyond the carrier
    EXPECT_EQ(ChercheTir(s.m, s.T, s.O, 3), 0);
    s.Place(s.O, 1, 630, 5);   // a keeper nearer the goal is the guard
    EXPECT_EQ(ChercheTir(s.m, s.T, s.O, 3), -47);
    s.Place(s.O, 3, 600, 0);   // every line blocked
    EXPECT_EQ(ChercheTir(s.m, s.T, s.O, 3), AucunAngleLibre);
}

TEST(DalbecProfondeur, StepsOutOrDropsBackDrawingOnlyWhenNeeded) {
    TSceneDalbec s;
    TJoueur j{49, 10, 7, 0, false, 0, 0};
    THasard avant = s.m.Hasard;
    CorrigeProfondeur(s.m, j, 50, 30);
    EXPECT_EQ(j.Direction, AngleVers(49, 10, 55, 30));
    EXPECT_EQ(s.m.Hasard.Graine, avant.Graine);
    j = TJoueur{50, 10, 7, 0, false, 0, 0};
    CorrigeProfondeur(s.m, j, 50, 30);
    EXPECT_EQ(j.Direction, 7);
    j = TJoueur{600, 10, 7, 0, false, 0, 0};
    CorrigeProfondeur(s.m, j, 50, 30);
    EXPECT_EQ(j.Direction, 7);
    EXPECT_EQ(s.m.Hasard.Graine, avant.Graine);
    j = TJoueur{601, 10, 7, 0, false, 0, 0};
    CorrigeProfondeur(s.m, j, 50, 30);
    EXPECT_EQ(j.Direction, AngleVers(601, 10, Random(avant, 540), 30));
    EXPECT_EQ(s.m.Hasard.Graine, avant.Graine);
}

TEST(DalbecPointDevant, AheadOfTheBallOnEachAxis) {
    TSceneDalbec s;
    s.Balle(300.4, 20.6);  // at rest: both signs +1
    TJoueur j{100, 100, 0, 0, false, 0, 0};
    EXPECT_EQ(VersPointDevant(s.m, j, 8), AngleVers(100, 100, 308, 29));
    s.Balle(300.4, 20.6, -3, 2);  // VY keeps the world's sign: moving towards smaller y'
    EXPECT_EQ(VersPointDevant(s.m, j, 15), AngleVers(100, 100, 285, 6));
    EXPECT_EQ(FrappeParDefaut(s.m), AngleVers(300, 21, 640, 20));
}

}  // namespace
