// Strategy "Dalbec" without the ball: the loose-ball branches, the defence
// against an opponent at the ball, and the goalkeeper.
#include <gtest/gtest.h>

#include "DalbecScene.h"
#include "match/Decision.h"

namespace {

using namespace Dalbec;

// Scene parking: own players at (10n, 230) with Direction 11, Vitesse 3,
// Frappe false, Force 5, AngleFrappe 77; opponents at (0, -230 + 20n).

TEST(DalbecBallonLibre, OursTheNearestGoesForItTheOthersPushUp) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.T, 4, 280, 20);    // nearest
    s.Place(s.T, 2, 100, 100);   // always the centre spot
    s.Place(s.T, 5, 350, -50);   // in the middle third: wider
    s.Place(s.T, 6, 200, 50);
    s.Place(s.T, 3, 620, 0);     // too near the attacked goal line: drops back
    THasard tirages = s.m.Hasard;
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[4].Direction, AngleVers(280, 20, 300, 0));
    EXPECT_EQ(s.T[4].Force, 7);
    EXPECT_EQ(s.T[4].Vitesse, 8);
    EXPECT_FALSE(s.T[4].Frappe);
    EXPECT_EQ(s.T[4].AngleFrappe, FrappeParDefaut(s.m));
    EXPECT_EQ(s.T[2].Direction, AngleVers(100, 100, 320, 0));
    EXPECT_EQ(s.T[5].Direction, AngleVers(350, -50, 500, -65));
    EXPECT_EQ(s.T[6].Direction, AngleVers(200, 50, 500, 45));
    EXPECT_EQ(s.T[3].Direction, AngleVers(620, 0, Random(tirages, 540), 0));
    for (int n : {2, 3, 5, 6}) {
        EXPECT_TRUE(s.T[n].Frappe) << n;
        EXPECT_EQ(s.T[n].Force, 26) << n;
        EXPECT_EQ(s.T[n].Vitesse, 8) << n;
        EXPECT_EQ(s.T[n].AngleFrappe, FrappeParDefaut(s.m)) << n;
    }
}

TEST(DalbecBallonLibre, TheirsTheChaserLeadsByFifteenOrEight) {
    struct Cas {
        int cx;
        int cible;  // x = y + 300 of the lead point
    };
    // ball at rest at (300, 0), an opponent 16 away; the chaser behind it at distance 300 - cx
    const Cas cas[] = {{260, 15}, {270, 15}, {271, 8}, {280, 8}};
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(300, 0);
        s.Place(s.O, 2, 316, 0);
        s.Place(s.T, 3, c.cx, 0);
        CalculeActions(s.m, s.T, s.O);
        EXPECT_EQ(s.T[3].Direction, AngleVers(c.cx, 0, 300 + c.cible, c.cible)) << c.cx;
        EXPECT_EQ(s.T[3].Force, 7);
        EXPECT_EQ(s.T[3].Vitesse, 8);
        EXPECT_FALSE(s.T[3].Frappe);
    }
    TSceneDalbec s;  // a ball within 70 of the own goal centre: 8
    s.Balle(60, 20);
    s.Place(s.O, 2, 60, 45);
    s.Place(s.T, 3, 20, 20);
    s.Place(s.T, 1, 0, 230);
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[3].Direction, AngleVers(20, 20, 68, 28));
}

TEST(DalbecBallonLibre, TheirsTheOthersDropBackStepUpOrConverge) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.O, 2, 320, 10);
    s.Place(s.T, 3, 260, 0);     // the chaser
    s.Place(s.T, 4, 150, 100);   // back to his place
    s.Place(s.T, 5, 330, -40);   // within 70 of the ball: at the lead point at 8
    s.Place(s.T, 2, 100, -100);
    s.Place(s.T, 6, 100, 100);
    THasard tirages = s.m.Hasard;
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[4].Direction, AngleVers(150, 100, 70, 25));
    EXPECT_EQ(s.T[5].Direction, AngleVers(330, -40, 308, 8));
    for (int n : {2, 4, 5, 6}) {  // a random poke each, in order
        EXPECT_EQ(s.T[n].AngleFrappe, Random(tirages, 360)) << n;
        EXPECT_EQ(s.T[n].Force, 8) << n;
        EXPECT_TRUE(s.T[n].Frappe) << n;
        EXPECT_EQ(s.T[n].Vitesse, 8) << n;
    }

    // the opponents 300 up: a defender more than 100 behind them steps up to 90 behind
    TSceneDalbec h = s;
    for (int n = 1; n <= 6; ++n) h.Place(h.O, n, 400 + n, -200);
    h.Place(h.O, 2, 320, 10);
    h.T = s.T;
    h.Place(h.T, 4, 150, 100);
    CalculeActions(h.m, h.T, h.O);
    EXPECT_EQ(h.T[4].Direction, AngleVers(150, 100, 230, 120));

    // a ball in front of the own goal: everybody converges
    TSceneDalbec c;
    c.Balle(90, 50);
    c.Place(c.O, 2, 110, 55);
    c.Place(c.T, 3, 70, 40);
    c.Place(c.T, 4, 300, -100);
    CalculeActions(c.m, c.T, c.O);
    EXPECT_EQ(c.T[4].Direction, AngleVers(300, -100, 98, 58));
}

TEST(DalbecBallonLibre, SomebodyChasesEvenWhenEveryoneIsFarAway) {
    TSceneDalbec s;
    s.Balle(640, 240);
    for (int n = 1; n <= 6; ++n) {
        s.Place(s.T, n, 0, -240);
        s.Place(s.O, n, 0, -240 + n);
    }
    s.Place(s.T, 4, 10, -240);
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[4].Direction, AngleVers(10, -240, 655, 255));
    EXPECT_EQ(s.T[4].Force, 7);
}

TEST(DalbecDefense, ThePresserTargetsBehindTheBall) {
    struct Cas {
        double vx;
        int porteurDirection;
        int px;          // presser at (px, 0)
        int tx, ty;
    };
    // ball (300, 7.5) moving towards world y = 480 (VY = 2): sy = -1; opponent 3 at the ball
    const Cas cas[] = {
        {0, 90, 280, 290, 2},      // halves to even: Round(2.5) = 2
        {0, 90, 200, 265, -18},    // more than 50 away: Round(-17.5) = -18
        {0, 200, 280, 296, 4},     // coming our way neither by the ball nor the carrier
        {-1, 200, 280, 290, 2},
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(300, 7.5, c.vx, 2);
        s.Place(s.O, 3, 305, 7);
        s.O[3].Direction = c.porteurDirection;
        s.Place(s.T, 3, c.px, 0);
        CalculeActions(s.m, s.T, s.O);
        EXPECT_EQ(s.T[3].Direction, AngleVers(c.px, 0, c.tx, c.ty)) << c.vx << " " << c.porteurDirection;
        EXPECT_EQ(s.T[3].Force, 8);
        EXPECT_EQ(s.T[3].Vitesse, 8);
        EXPECT_FALSE(s.T[3].Frappe);
        EXPECT_EQ(s.T[3].AngleFrappe, FrappeParDefaut(s.m));
    }
}

TEST(DalbecDefense, CoverPlayerAndTheOthersFollowTheBall) {
    struct Cas {
        double vx;
        int direction5;  // of player 5 at (200, -150)
    };
    const Cas cas[] = {
        {0, 11},                               // the ball does not move along x: kept
        {1, AngleVers(200, -150, 500, -65)},   // going forward: ready for the counter-attack
        {-1, AngleVers(200, -150, 80, -25)},   // coming back: back to his place
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(300, 0, c.vx, 0);
        s.Place(s.O, 3, 305, 0);
        s.Place(s.T, 3, 280, 0);  // presser
        s.Place(s.T, 5, 200, -150);
        s.Place(s.T, 2, 100, 100);
        CalculeActions(s.m, s.T, s.O);
        EXPECT_EQ(s.T[5].Direction, c.direction5) << c.vx;
        EXPECT_EQ(s.T[2].Direction, AngleVers(100, 100, 70, 60)) << c.vx;  // the cover, whatever the ball does
        EXPECT_TRUE(s.T[5].Frappe);
        EXPECT_EQ(s.T[5].Force, 8);
    }
}

TEST(DalbecDefense, CoverIsPlayedAgainWhenTheBallIsNearOurGoal) {
    struct Cas {
        double bx;
        int tirageDe3;  // which draw player 3's kick heading is
    };
    // player 2 presses, so player 3 covers; draws: the cover, then 3 (again, if bx < 90), 4, 5, 6
    const Cas cas[] = {{80, 2}, {90, 1}};
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(c.bx, 0);
        s.Place(s.O, 3, c.bx + 5, 0);
        s.Place(s.T, 2, c.bx - 20, 0);
        s.Place(s.T, 3, 100, 150);
        s.Place(s.T, 4, 100, -150);
        s.Place(s.T, 5, 200, 150);
        s.Place(s.T, 6, 200, -150);
        THasard tirages = s.m.Hasard;
        int tirage[6];
        for (int& t : tirage) t = Random(tirages, 360);
        CalculeActions(s.m, s.T, s.O);
        EXPECT_EQ(s.T[3].AngleFrappe, tirage[c.tirageDe3 - 1]) << c.bx;
        EXPECT_EQ(s.T[6].AngleFrappe, tirage[c.tirageDe3 + 2]) << c.bx;
    }
}

TEST(DalbecGardien, SpeedByDistanceToTheBall) {
    struct Cas {
        double bx;
        int vitesse;
        int force;
    };
    const Cas cas[] = {{119, 8, 0}, {120, 7, 0}, {121, 2, 0}};
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(c.bx, 0);
        s.Place(s.T, 1, 20, 0);
        s.T[1].Frappe = false;
        ActionsGardien(s.m, s.T, s.O, 0);
        EXPECT_EQ(s.T[1].Vitesse, c.vitesse) << c.bx;
        EXPECT_EQ(s.T[1].Force, c.force) << c.bx;
        EXPECT_EQ(s.T[1].Direction, 0) << c.bx;
        EXPECT_EQ(s.T[1].AngleFrappe, 77) << c.bx;
        EXPECT_TRUE(s.T[1].Frappe) << c.bx;
    }
}

TEST(DalbecGardien, FarFromTheBallKeepsToTheLineFromGoalToBall) {
    struct Cas {
        int gx, gy;
        double bx, by;
        int tx, ty;
    };
    const Cas cas[] = {
        {20, 50, 0, 200, 25, 0},      // a ball on the goal line: q = 0
        {20, 0, 400, 200, 25, 10},    // on the line at x = 20
        {20, 0, 1, 240, 25, 320},     // limited to 320
        {80, 0, 400, 200, 10, 40},    // out of his goal: back to x = 10
        {80, 0, 1, 240, 10, 20},      // out, far to the side
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(c.bx, c.by);
        s.Place(s.T, 1, c.gx, c.gy);
        ActionsGardien(s.m, s.T, s.O, 0);
        EXPECT_EQ(s.T[1].Direction, AngleVers(c.gx, c.gy, c.tx, c.ty)) << c.gx << " " << c.bx << "," << c.by;
    }
}

TEST(DalbecGardien, LooseBallRollingTowardsGoal) {
    TSceneDalbec s;  // in front of him: straight across to the ball's line
    s.Balle(60, 30, -2, 0);
    s.Place(s.T, 1, 20, 0);
    s.Place(s.O, 2, 80, 30);
    ActionsGardien(s.m, s.T, s.O, 0);
    EXPECT_EQ(s.T[1].Direction, AngleVers(20, 0, 20, 38));
    EXPECT_EQ(s.T[1].Force, 0);
    EXPECT_EQ(s.T[1].Vitesse, 8);
    ActionsGardien(s.m, s.T, s.O, 2);  // not when an opponent has it
    EXPECT_EQ(s.T[1].Direction, AngleVers(20, 0, 60, 30));

    TSceneDalbec derriere;  // behind him: to 8 ahead of it
    derriere.Balle(25, 20, -1, 0);
    derriere.Place(derriere.T, 1, 40, 0);
    derriere.Place(derriere.O, 2, 30, 45);
    ActionsGardien(derriere.m, derriere.T, derriere.O, 0);
    EXPECT_EQ(derriere.T[1].Direction, AngleVers(40, 0, 17, 28));

    TSceneDalbec loin;  // far and behind him: to the goal line
    loin.Balle(50, 150, -1, 0);
    loin.Place(loin.T, 1, 200, 0);
    loin.Place(loin.O, 2, 50, 170);
    ActionsGardien(loin.m, loin.T, loin.O, 0);
    EXPECT_EQ(loin.T[1].Direction, AngleVers(200, 0, 0, 150));
}

TEST(DalbecGardien, AtTheBallPassesToAFreeTeamMateAhead) {
    TSceneDalbec s;
    s.Balle(20, 0);
    s.Place(s.T, 1, 20, 0);
    s.Place(s.T, 2, 29, 100);   // not 10 ahead of him
    s.Place(s.T, 3, 120, 50);   // 112 away: strength 13
    s.Place(s.T, 4, 130, -50);
    ActionsGardien(s.m, s.T, s.O, 1);
    EXPECT_EQ(s.T[1].AngleFrappe, AngleVers(20, 0, 120, 50));
    EXPECT_EQ(s.T[1].Force, 15);
    EXPECT_EQ(s.T[1].Direction, 0);
    EXPECT_EQ(s.T[1].Vitesse, 8);
}

TEST(DalbecGardien, ClearanceFallbacks) {
    // nobody to pass to: field players within 10 of his x
    auto scene = [] {
        TSceneDalbec s;
        s.Balle(20, 0);
        s.Place(s.T, 1, 20, 0);
        for (int n = 2; n <= 6; ++n) s.Place(s.T, n, 25, 40 * n - 160);
        return s;
    };
    TSceneDalbec libre = scene();  // every line free: the first, a = -80
    ActionsGardien(libre.m, libre.T, libre.O, 1);
    EXPECT_EQ(libre.T[1].AngleFrappe, AngleVers(20, 0, 640, -80));

    TSceneDalbec dernier = scene();  // only the line to (640, 80) is free
    dernier.Place(dernier.O, 2, 620, 45);
    dernier.Place(dernier.O, 3, 620, -10);
    dernier.Place(dernier.O, 4, 620, -60);
    ActionsGardien(dernier.m, dernier.T, dernier.O, 1);
    EXPECT_EQ(dernier.T[1].AngleFrappe, AngleVers(20, 0, 640, 80));
    EXPECT_EQ(dernier.T[1].Direction, dernier.T[1].AngleFrappe);
    EXPECT_EQ(dernier.T[1].Force, 26);

    TSceneDalbec bouche = dernier;  // every line blocked: towards (400, 75)
    bouche.Place(bouche.O, 5, 100, 0);
    ActionsGardien(bouche.m, bouche.T, bouche.O, 1);
    EXPECT_EQ(bouche.T[1].AngleFrappe, AngleVers(20, 0, 400, 75));
    EXPECT_EQ(bouche.T[1].Direction, bouche.T[1].AngleFrappe);
    EXPECT_EQ(bouche.T[1].Force, 26);
    EXPECT_TRUE(bouche.T[1].Frappe);
}

TEST(DalbecGardien, APassHeadedAt180CountsAsNone) {
    TSceneDalbec s;
    s.Balle(34, 0);
    s.Place(s.T, 1, 20, 0);
    s.Place(s.T, 2, 30, 0);  // behind the ball, 10 ahead of him: heading 180
    ActionsGardien(s.m, s.T, s.O, 1);
    EXPECT_EQ(s.T[1].AngleFrappe, AngleVers(34, 0, 640, -80));
    EXPECT_EQ(s.T[1].Force, 26);
}

TEST(DalbecGardien, OutOfHisGoalHeKicksButRunsBack) {
    TSceneDalbec s;
    s.Balle(90, 0);
    s.Place(s.T, 1, 80, 0);
    ActionsGardien(s.m, s.T, s.O, 1);
    EXPECT_EQ(s.T[1].AngleFrappe, AngleVers(90, 0, 640, -80));
    EXPECT_EQ(s.T[1].Force, 26);
    EXPECT_EQ(s.T[1].Direction, 180);
}

}  // namespace
