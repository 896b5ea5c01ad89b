// Strategy "Dalbec" in possession: the carrier's choices, the remembered
// receiver, the support run and the forward positions, through CalculeActions.
#include <gtest/gtest.h>

#include "DalbecScene.h"
#include "match/Decision.h"

namespace {

using namespace Dalbec;

// Scene parking: own players at (10n, 230) with Direction 11, Vitesse 3,
// Frappe false, Force 5, AngleFrappe 77; opponents on the own goal line.

TEST(DalbecPorteur, NearGoalUnguardedShootsBesideTheCentre) {
    TSceneDalbec s;  // d = 40: shoot or pass, never dribble
    s.Balle(600, 0);
    s.Place(s.T, 3, 600, 0);
    CalculeActions(s.m, s.T, s.O);
    const TJoueur& p = s.T[3];
    EXPECT_TRUE(p.Frappe);
    EXPECT_EQ(p.Force, 26);
    EXPECT_EQ(p.AngleFrappe, AngleVers(600, 0, 640, 30));  // no receiver: 30 on the carrier's side
    EXPECT_EQ(p.Direction, p.AngleFrappe);
    EXPECT_EQ(p.Vitesse, 8);
    EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 0);
}

TEST(DalbecPorteur, NearGoalWithNegativeAimPassesAheadWithOneMore) {
    struct Cas {
        int gardienY;
        bool receveurDevant;
        int angle, force, receveur;
    };
    // carrier 3 at (560, 0), ball (560, 3); the keeper at (630, y) leaves aim 47 (y = -5) or -47 (y = 5)
    const Cas cas[] = {
        {-5, true, AngleVers(560, 3, 640, 47), 26, 0},     // a positive aim is shot at
        {5, true, AngleVers(560, 3, 600, 100), 13, 5},     // negative: the pass of 105, strength 12 + 1
        {5, false, AngleVers(560, 3, 640, 30), 26, 0},     // negative and nobody ahead: 30 beside the centre
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(560, 3);
        s.Place(s.T, 3, 560, 0);
        s.Place(s.O, 1, 630, c.gardienY);
        if (c.receveurDevant) s.Place(s.T, 5, 600, 100);
        CalculeActions(s.m, s.T, s.O);
        EXPECT_EQ(s.T[3].AngleFrappe, c.angle) << c.gardienY << " " << c.receveurDevant;
        EXPECT_EQ(s.T[3].Force, c.force) << c.gardienY << " " << c.receveurDevant;
        EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, c.receveur) << c.gardienY << " " << c.receveurDevant;
    }
}

TEST(DalbecPorteur, FreeBetween130And239DribblesAtGoal) {
    struct Cas {
        double by;
        int ox, oy;   // a second opponent (keeper at (630, gy) when gy < 100)
        int gy;
        int direction, vitesse;
    };
    // carrier 3 at (450, 0): d = 190, strength 20
    const Cas cas[] = {
        {0, 0, -100, 100, 0, 3},                              // nobody guards: straight at the centre, speed kept
        {5, 0, -100, 55, AngleVers(450, 0, 640, 5), 8},       // the point nearest the ball is free
        {0, 545, 0, 0, AngleVers(450, 0, 640, -60), 8},       // every line blocked: outside the far post
    };
    for (const Cas& c : cas) {
        TSceneDalbec s;
        s.Balle(450, c.by);
        s.Place(s.T, 3, 450, 0);
        s.Place(s.O, 2, c.ox, c.oy);
        if (c.gy < 100) s.Place(s.O, 1, 630, c.gy);
        CalculeActions(s.m, s.T, s.O);
        EXPECT_EQ(s.T[3].Direction, c.direction) << c.by << " " << c.gy;
        EXPECT_EQ(s.T[3].AngleFrappe, c.direction) << c.by << " " << c.gy;
        EXPECT_EQ(s.T[3].Vitesse, c.vitesse) << c.by << " " << c.gy;
        EXPECT_EQ(s.T[3].Force, 8);
        EXPECT_TRUE(s.T[3].Frappe);
    }
}

TEST(DalbecPorteur, DribblesFrom130FromGoalShootsCloser) {
    TSceneDalbec s;
    s.Balle(510, 0);
    s.Place(s.T, 3, 510, 0);  // d = 130: strength 15
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[3].Force, 8);
    EXPECT_EQ(s.T[3].Vitesse, 3);
    TSceneDalbec pres;
    pres.Balle(511, 0);
    pres.Place(pres.T, 3, 511, 0);  // d = 129: strength 14
    CalculeActions(pres.m, pres.T, pres.O);
    EXPECT_EQ(pres.T[3].Force, 26);
    EXPECT_EQ(pres.T[3].AngleFrappe, AngleVers(511, 0, 640, 30));
}

TEST(DalbecPorteur, FarFromGoalPassesAheadWithoutTheExtraStrength) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.T, 3, 300, 0);
    s.Place(s.T, 4, 400, 50);  // 112 away: strength 13
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[3].Force, 13);
    EXPECT_EQ(s.T[3].AngleFrappe, AngleVers(300, 0, 400, 50));
    EXPECT_EQ(s.T[3].Direction, s.T[3].AngleFrappe);
    EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 4);
    // the receiver runs to 8 ahead of the ball
    EXPECT_EQ(s.T[4].Direction, AngleVers(400, 50, 308, 8));
    EXPECT_EQ(s.T[4].Vitesse, 8);
    EXPECT_EQ(s.T[4].Force, 8);
    EXPECT_EQ(s.T[4].AngleFrappe, FrappeParDefaut(s.m));
    EXPECT_FALSE(s.T[4].Frappe);  // left as it was
}

TEST(DalbecPorteur, FarAndFreeDribblesOn) {
    TSceneDalbec s;
    s.Balle(300, -100);
    s.Place(s.T, 3, 300, -100);  // nobody guards: aim 60 on his side, -60
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[3].Direction, AngleVers(300, -100, 640, -60));
    EXPECT_EQ(s.T[3].AngleFrappe, s.T[3].Direction);
    EXPECT_EQ(s.T[3].Force, 8);
    EXPECT_EQ(s.T[3].Vitesse, 8);
}

TEST(DalbecPorteur, FarAndFreeWithTheGuardBehindAimsSixtyAside) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.T, 3, 300, 0);
    s.Place(s.O, 2, 100, 0);  // the only one in the band, behind the carrier: aim 0, taken as none
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[3].Direction, AngleVers(300, 0, 640, 60));
}

TEST(DalbecPorteur, FarMarkedBeyond400TriesTeamMatesJustBehindFromHimself) {
    TSceneDalbec s;
    s.Balle(410, 190);
    s.Place(s.T, 3, 410, 200);
    s.Place(s.O, 2, 420, 230);
    s.Place(s.T, 2, 330, 150);  // 94 from the carrier (strength 11), 89 from the ball (10)
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[3].AngleFrappe, AngleVers(410, 190, 330, 150));
    EXPECT_EQ(s.T[3].Force, 12);
    EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 2);
}

TEST(DalbecPorteur, FarAndMarkedTriesTeamMatesInOrder) {
    // carrier 3 at (300, 0) marked from (310, -40); 2 ahead but marked; 4 ahead, free, out of pass range
    auto scene = [] {
        TSceneDalbec s;
        s.Balle(300, 0);
        s.Place(s.T, 3, 300, 0);
        s.Place(s.O, 4, 310, -40);
        s.Place(s.T, 2, 340, 60);
        s.Place(s.O, 5, 350, 90);
        s.Place(s.T, 4, 560, 0);
        return s;
    };
    TSceneDalbec s = scene();
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[3].AngleFrappe, 0);
    EXPECT_EQ(s.T[3].Direction, 0);
    EXPECT_EQ(s.T[3].Force, 27);  // strength for 260 is 26, plus one
    EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 4);

    TSceneDalbec marques = scene();
    marques.Place(marques.O, 6, 570, 20);  // 4 marked too: clearance
    CalculeActions(marques.m, marques.T, marques.O);
    EXPECT_EQ(marques.T[3].AngleFrappe, AngleVers(300, 0, 640, 20));
    EXPECT_EQ(marques.T[3].Direction, marques.T[3].AngleFrappe);
    EXPECT_EQ(marques.T[3].Force, 26);
    EXPECT_EQ(marques.T[3].Vitesse, 8);
    EXPECT_EQ(marques.m.Modules.Dalbec.ReceveurAttendu, 0);
}

TEST(DalbecPorteur, MarkedWithEveryTeamMateBehindKeepsLastWishes) {
    TSceneDalbec s;
    s.Balle(370, 0);
    s.Place(s.T, 3, 380, 0);
    s.Place(s.O, 2, 390, 30);
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[3].Direction, 11);
    EXPECT_EQ(s.T[3].Vitesse, 3);
    EXPECT_EQ(s.T[3].AngleFrappe, 77);
    EXPECT_EQ(s.T[3].Force, 8);
    EXPECT_TRUE(s.T[3].Frappe);
}

TEST(DalbecReceveur, RunsOnUntilSomebodyWithHisIndexReachesTheBall) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.T, 3, 300, 0);
    s.Place(s.T, 4, 400, 50);
    CalculeActions(s.m, s.T, s.O);
    ASSERT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 4);

    // another carrier, near goal, who shoots: 4 still runs at the ball
    s.Place(s.T, 6, 560, 100);
    s.Balle(560, 100);
    s.T[4].Direction = 11;
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[6].Force, 26);
    EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 4);
    EXPECT_EQ(s.T[4].Direction, AngleVers(400, 50, 568, 108));
    EXPECT_EQ(s.T[4].Vitesse, 8);

    // the opposing player 4 at the ball, nobody of ours: cleared all the same
    TSceneDalbec autre = s;
    autre.Place(autre.T, 6, 60, 230);
    autre.Balle(200, -100);
    autre.Place(autre.O, 4, 205, -100);
    CalculeActions(autre.m, autre.T, autre.O);
    EXPECT_EQ(autre.m.Modules.Dalbec.ReceveurAttendu, 0);

    // our player 4 at the ball, alone: cleared
    s.Place(s.T, 6, 60, 230);
    s.Place(s.T, 3, 60, 200);
    s.Balle(400, 50);
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 0);
}

TEST(DalbecReceveur, SharedByBothTeamsPlayingThisStrategy) {
    TSceneDalbec s;
    s.Balle(300, 0);
    s.Place(s.T, 3, 300, 0);
    s.Place(s.T, 4, 400, 50);
    CalculeActions(s.m, s.T, s.O);
    ASSERT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 4);
    // the other side, its player 2 at the ball, runs its own player 4 at the ball
    TSceneDalbec autre;
    TEquipe U = autre.T;
    U[2].X = 300;
    U[2].Y = 0;
    U[4].X = 200;
    U[4].Y = -150;
    CalculeActions(s.m, U, autre.O);
    EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 4);
    EXPECT_EQ(U[4].Direction, AngleVers(200, -150, 308, 8));
}

TEST(DalbecSoutien, NearestTeamMateRunsBeyondThePlayTowardsTheAxis) {
    TSceneDalbec s;
    s.Balle(600, 0);
    s.Place(s.T, 3, 600, 0);
    s.Place(s.T, 2, 560, 40);  // behind the carrier: found by ChercheReceveur but no pass
    CalculeActions(s.m, s.T, s.O);
    const TJoueur& soutien = s.T[2];
    EXPECT_EQ(soutien.Direction, AngleVers(560, 40, 660, -60));  // carrier on y = 0: towards -60
    EXPECT_EQ(soutien.Vitesse, 3);
    EXPECT_FALSE(soutien.Frappe);
    EXPECT_EQ(soutien.Force, 8);
    EXPECT_EQ(soutien.AngleFrappe, 77);
    // the others take forward positions, at most 100 ahead of the carrier
    const TJoueur& avant = s.T[5];  // parked at (50, 230)
    EXPECT_EQ(avant.Direction, AngleVers(50, 230, 500, -45));
    EXPECT_TRUE(avant.Frappe);
    EXPECT_EQ(avant.Force, 26);
    EXPECT_EQ(avant.Vitesse, 8);
    EXPECT_EQ(avant.AngleFrappe, FrappeParDefaut(s.m));
    EXPECT_EQ(s.T[4].Direction, AngleVers(40, 230, 55, 0));  // too near the own goal line: steps out
}

TEST(DalbecSoutien, ForwardsStayWithin100OfTheCarrierAndSupportMirrorsHisSide) {
    TSceneDalbec s;
    s.Balle(200, -100);
    s.Place(s.T, 3, 200, -100);
    s.Place(s.T, 6, 150, -150);
    s.Place(s.O, 2, 210, -70);  // marks the carrier; nobody ahead to try
    CalculeActions(s.m, s.T, s.O);
    EXPECT_EQ(s.T[6].Direction, AngleVers(150, -150, 260, -40));
    EXPECT_EQ(s.T[5].Direction, AngleVers(50, 230, 300, -45));
}

TEST(DalbecPorteur, GoalkeeperCarrierIsOverriddenButHisTeamMatesKeepTheirRoles) {
    TSceneDalbec s;  // field players parked at (10n, 230), all free and in kick range
    s.Balle(20, 0);
    s.Place(s.T, 1, 20, 0);
    CalculeActions(s.m, s.T, s.O);
    // the branch passes to 3 (ahead, 230 away) with strength 25; the goalkeeper's own
    // pass to the first team-mate 10 ahead of him replaces it: 3, with 25 + 2
    const TJoueur& g = s.T[1];
    EXPECT_EQ(g.AngleFrappe, AngleVers(20, 0, 30, 230));
    EXPECT_EQ(g.Force, 27);
    EXPECT_EQ(g.Direction, 0);  // towards the ball he stands on
    EXPECT_EQ(g.Vitesse, 8);
    EXPECT_TRUE(g.Frappe);
    EXPECT_EQ(s.m.Modules.Dalbec.ReceveurAttendu, 3);
    EXPECT_EQ(s.T[3].Direction, AngleVers(30, 230, 28, 8));  // the receiver, to the lead point
    EXPECT_EQ(s.T[3].Force, 8);
    EXPECT_EQ(s.T[2].Direction, AngleVers(20, 230, 80, -60));  // the support, nearest the goalkeeper
    EXPECT_EQ(s.T[2].Force, 8);
    EXPECT_EQ(s.T[6].Direction, AngleVers(60, 230, 120, 45));  // forwards within 100 of him
    EXPECT_EQ(s.T[6].Force, 26);
}

}  // namespace
