#include <gtest/gtest.h>

#include <cmath>

#include "Aide.h"
#include "match/Ballon.h"
#include "match/Decision.h"
#include "match/Engagement.h"
#include "strategies/Maelys.h"
#include "strategies/MaelysInterne.h"

namespace {

using namespace Maelys;

void Met(TJoueur& j, int x, int y) {
    j.X = x;
    j.Y = y;
}

void MetTous(TEquipe& e, int x, int y) {
    for (TJoueur& j : e) Met(j, x, y);
}

// One team's decision in its own frame: the ball and both teams are set by
// hand; the own players and the opponents start parked far from the ball.
class MaelysDecision : public ::testing::Test {
protected:
    TMatch m;
    TEquipe t{};
    TEquipe o{};

    void SetUp() override {
        InitialiseHasard(m.Hasard, 7);
        RemplitDistancesFrappe(m);
        MetTous(t, 100, 200);
        MetTous(o, 600, -200);
        m.Balle = TBalle{300, 0, 0, 0};
    }

    // The generator drawn the way the routine under test must draw it.
    THasard Copie() const { return m.Hasard; }
};

// Own side alone, opponents alone, both or nobody within 16 of the ball.
TEST_F(MaelysDecision, EtatJeuCountsOwnPlayersAsOneAndOpponentsAsTwo) {
    struct Cas {
        bool Propre, Adverse;
        int Attendu;
    };
    for (Cas c : {Cas{false, false, 0}, Cas{true, false, 1}, Cas{false, true, 2}, Cas{true, true, 3}}) {
        SetUp();
        if (c.Propre) Met(t[3], 310, 0);
        if (c.Adverse) Met(o[5], 300, 16);  // 16 is still within reach
        EXPECT_EQ(EtatJeu(m, t, o), c.Attendu) << c.Propre << c.Adverse;
    }
}

// The goalkeeper heads for the point 50 from his goal centre towards the ball.
TEST_F(MaelysDecision, GoalkeeperHoldsTheArcTowardsTheBall) {
    struct Cas {
        int KX, KY;
        double BX, BY;
        int Direction, Vitesse;
    };
    for (Cas c : {Cas{20, 0, 300, 0, 0, 8}, Cas{45, 0, 300, 0, 0, 5}, Cas{50, 0, 300, 0, 0, 0},
                  Cas{20, 0, 0, 200, 112, 8}, Cas{20, 0, 200, -200, 293, 8}}) {
        SetUp();
        Met(t[1], c.KX, c.KY);
        m.Balle = TBalle{c.BX, c.BY, 0, 0};
        Portier(m, t, o);
        EXPECT_EQ(t[1].Direction, c.Direction) << c.KX << "," << c.BX << "," << c.BY;
        EXPECT_EQ(t[1].Vitesse, c.Vitesse) << c.KX << "," << c.BX << "," << c.BY;
    }
}

// He comes out at a ball closer than 90 while no opponent is within 50 of it.
TEST_F(MaelysDecision, GoalkeeperComesOutUnder90WhenNoOpponentIsWithin50OfTheBall) {
    struct Cas {
        int BalleY, AdversaireY;
        int Direction;
    };
    // heading 90 is straight at the ball; 121 is towards the arc point
    for (Cas c : {Cas{89, -200, 90}, Cas{90, -200, 121}, Cas{89, 139, 121}, Cas{89, 140, 90}}) {
        SetUp();
        Met(t[1], 50, 0);
        Met(o[4], 50, c.AdversaireY);
        m.Balle = TBalle{50, double(c.BalleY), 0, 0};
        Portier(m, t, o);
        EXPECT_EQ(t[1].Direction, c.Direction) << c.BalleY << "," << c.AdversaireY;
        EXPECT_EQ(t[1].Vitesse, 8);
    }
}

TEST_F(MaelysDecision, GoalkeeperTrapsAMovingBall) {
    for (TBalle b : {TBalle{35, 0, 3, 0}, TBalle{35, 0, 0, -1e-7}}) {
        SetUp();
        Met(t[1], 30, 0);
        t[1].Force = 12;
        t[1].AngleFrappe = 77;
        m.Balle = b;
        const THasard avant = m.Hasard;
        Portier(m, t, o);
        EXPECT_TRUE(t[1].Frappe);
        EXPECT_EQ(t[1].Force, 0);
        EXPECT_EQ(t[1].AngleFrappe, 77);
        EXPECT_EQ(m.Hasard.Graine, avant.Graine);
    }
}

// A ball slower than 1e-8 on both axes is at rest: he passes to the most
// loosely marked teammate with just the strength to reach him.
TEST_F(MaelysDecision, GoalkeeperPassesAStillBallToTheFreestTeammate) {
    Met(t[1], 30, 0);
    m.Balle = TBalle{35, 0, 5e-9, -5e-9};
    MetTous(o, 200, 200);
    for (int j = 2; j <= 6; ++j) Met(t[j], 150, 180);  // marked at 54
    Met(t[4], 200, 100);                               // marked at 100
    Portier(m, t, o);
    EXPECT_TRUE(t[1].Frappe);
    EXPECT_EQ(t[1].AngleFrappe, 31);  // from the ball (35, 0) to (200, 100)
    EXPECT_EQ(t[1].Force, 21);        // 193 away: strength 20 rolls 192, 21 rolls 200
}

// With nobody to pass to he clears at full strength towards the ball's side.
TEST_F(MaelysDecision, GoalkeeperClearsAStillBallToItsSideWhenNobodyIsFree) {
    for (int balleY : {10, 0, -10}) {
        SetUp();
        Met(t[1], 30, 0);
        m.Balle = TBalle{35, double(balleY), 0, 0};
        THasard h = Copie();
        int tirage = Random(h, 45);
        Portier(m, t, o);
        EXPECT_TRUE(t[1].Frappe);
        EXPECT_EQ(t[1].Force, 26);
        EXPECT_EQ(t[1].AngleFrappe, balleY > 0 ? 45 + tirage : -45 - tirage) << balleY;
        EXPECT_EQ(m.Hasard.Graine, h.Graine);
    }
}

// A seed whose first Random(100) is the given value.
std::uint32_t GraineTirage(int premier) {
    for (std::uint32_t g = 1;; ++g) {
        THasard h;
        InitialiseHasard(h, g);
        if (Random(h, 100) == premier) return g;
    }
}

// A seed whose first Random(100) does (or does not) call for a course change.
std::uint32_t GraineChangement(bool changement) { return GraineTirage(changement ? 96 : 95); }

TEST_F(MaelysDecision, FieldPlayerOffTheBallKeepsHisCourseAndCannotKick) {
    for (int etat : {0, 3}) {
        SetUp();
        InitialiseHasard(m.Hasard, GraineChangement(false));
        Met(t[2], 100, 0);
        t[2].Direction = 123;
        t[2].Vitesse = 6;
        t[2].Frappe = true;
        JoueurDeChamp(m, t, o, 2, etat);
        EXPECT_EQ(t[2].Direction, 123);
        EXPECT_EQ(t[2].Vitesse, 6);
        EXPECT_FALSE(t[2].Frappe);
    }
}

// Draws: Random(100), above 95 then Random(4) for the speed and Random(360)
// for the heading.
TEST_F(MaelysDecision, RandomCourseChangeDrawsSpeedThenHeading) {
    for (int premier : {96, 99}) {
        SetUp();
        InitialiseHasard(m.Hasard, GraineTirage(premier));
        THasard h = Copie();
        Random(h, 100);
        int vitesse = 4 + Random(h, 4);
        int direction = Random(h, 360);
        Met(t[2], 100, 0);
        JoueurDeChamp(m, t, o, 2, 0);
        EXPECT_EQ(t[2].Vitesse, vitesse);
        EXPECT_EQ(t[2].Direction, direction);
        EXPECT_EQ(m.Hasard.Graine, h.Graine);
    }
}

// The side alone at the ball runs to its attacking zones, the side without it
// to its defensive zones, at full speed, after any random change.
TEST_F(MaelysDecision, ZonesByWhoHoldsTheBall) {
    struct Cas {
        int Etat;
        bool Changement;
        int Direction;
    };
    for (Cas c : {Cas{1, false, 13}, Cas{2, false, 122}, Cas{1, true, 13}, Cas{2, true, 122}}) {
        SetUp();
        m.Modules.Maelys.ZonesOffensives[2] = {400, 70};
        m.Modules.Maelys.ZonesDefensives[2] = {50, 80};
        InitialiseHasard(m.Hasard, GraineChangement(c.Changement));
        Met(t[2], 100, 0);
        t[2].Vitesse = 3;
        JoueurDeChamp(m, t, o, 2, c.Etat);
        EXPECT_EQ(t[2].Direction, c.Direction) << c.Etat << c.Changement;
        EXPECT_EQ(t[2].Vitesse, 8);
    }
}

TEST_F(MaelysDecision, FieldPlayerChasesABallCloserThan90) {
    struct Cas {
        double BX, BY;
        int Direction, Vitesse;
    };
    // from (100, 0), running on heading 200 at 6 before the decision
    for (Cas c : {Cas{189, 0, 0, 8}, Cas{190, 0, 200, 6}, Cas{150, 30, 31, 8}, Cas{100, -89.4, 270, 8}}) {
        SetUp();
        InitialiseHasard(m.Hasard, GraineChangement(false));
        Met(t[2], 100, 0);
        t[2].Direction = 200;
        t[2].Vitesse = 6;
        m.Balle = TBalle{c.BX, c.BY, 0, 0};
        JoueurDeChamp(m, t, o, 2, 0);
        EXPECT_EQ(t[2].Direction, c.Direction) << c.BX << "," << c.BY;
        EXPECT_EQ(t[2].Vitesse, c.Vitesse) << c.BX << "," << c.BY;
    }
}

// At the ball the chase sets his speed to the distance, and the dribble pushes
// the ball with that speed.
TEST_F(MaelysDecision, DribblerPushesTheBallWithTheSpeedOfHisRun) {
    InitialiseHasard(m.Hasard, GraineChangement(false));
    Met(t[2], 100, 0);
    m.Balle = TBalle{103, 4, 0, 0};
    MetTous(o, 160, 0);  // lanes to the goal closed, nobody pressing
    JoueurDeChamp(m, t, o, 2, 1);
    EXPECT_EQ(t[2].Vitesse, 5);
    EXPECT_TRUE(t[2].Frappe);
    EXPECT_EQ(t[2].Force, 5);
    EXPECT_EQ(t[2].Direction, AngleVers(100, 0, 550, 150));
    EXPECT_EQ(t[2].AngleFrappe, t[2].Direction);
}

TEST_F(MaelysDecision, EveryFieldPlayerWithin90RunsAtTheBall) {
    m.Balle = TBalle{300, 0, 0, 0};
    Met(t[2], 250, 50);
    Met(t[3], 250, -50);
    Met(t[4], 350, 50);
    Met(t[5], 350, -50);
    Met(t[6], 300, 80);
    ModuleMaelys.CalculeActions(m, t, o);
    EXPECT_EQ(t[2].Direction, 315);
    EXPECT_EQ(t[3].Direction, 45);
    EXPECT_EQ(t[4].Direction, 225);
    EXPECT_EQ(t[5].Direction, 135);
    EXPECT_EQ(t[6].Direction, 270);
}

TEST_F(MaelysDecision, DistancesToTheNearestOpponentAreRoundedHalvesToEven) {
    MetTous(o, 600, -200);
    Met(o[3], 0, 0);
    Met(t[2], 0, 800);
    m.Balle = TBalle{10.5, 0, 0, 0};
    EXPECT_EQ(AdversaireBalle(m, o), 10);
    m.Balle = TBalle{11.5, 0, 0, 0};
    EXPECT_EQ(AdversaireBalle(m, o), 12);
    EXPECT_EQ(DistanceMarqueur(t, o, 2), 800);  // nobody nearer than 800
    Met(t[2], 3, 4);
    EXPECT_EQ(DistanceMarqueur(t, o, 2), 5);
}

// Module variables: written by the placement, one set per match.
TEST(MaelysPlacement, ZonesBelongToTheMatchState) {
    TMatch m1, m2;
    InitialiseHasard(m1.Hasard, 3);
    TEquipe e{};
    ModuleMaelys.PositionneEquipe(m1, e, false);
    const TModuleMaelys& z = m1.Modules.Maelys;
    EXPECT_EQ(z.ZonesOffensives[1], (TModuleMaelys::TZone{30, 0}));
    EXPECT_EQ(z.ZonesOffensives[3], (TModuleMaelys::TZone{400, -70}));
    EXPECT_EQ(z.ZonesOffensives[6], (TModuleMaelys::TZone{570, 0}));
    EXPECT_EQ(z.ZonesDefensives[2], (TModuleMaelys::TZone{50, 80}));
    EXPECT_EQ(z.ZonesDefensives[5], (TModuleMaelys::TZone{80, -60}));
    EXPECT_EQ(z.ZonesDefensives[6], (TModuleMaelys::TZone{70, 0}));
    EXPECT_EQ(m2.Modules.Maelys, TModuleMaelys{});
}

// Each coordinate is its base plus one Random(80) minus the next, X before Y,
// player by player; player 6 goes to the centre spot for a kick-off, after
// his draws.
TEST(MaelysPlacement, JitterDrawsInOrderAndKickOffTakesTheCentreSpot) {
    const int baseX[7] = {0, 20, 120, 120, 280, 280, 280};
    const int baseY[7] = {0, 0, 100, -100, 90, -90, 0};
    for (bool engagement : {false, true}) {
        TMatch m;
        InitialiseHasard(m.Hasard, 99);
        THasard h = m.Hasard;
        TEquipe e{};
        for (TJoueur& j : e) {
            j.Direction = 50;
            j.Vitesse = 7;
            j.Frappe = true;
            j.Force = 9;
            j.AngleFrappe = 33;
        }
        ModuleMaelys.PositionneEquipe(m, e, engagement);
        for (int n = 1; n <= 6; ++n) {
            int x = baseX[n] + Random(h, 80);
            x -= Random(h, 80);
            int y = baseY[n] + Random(h, 80);
            y -= Random(h, 80);
            if (n == 6 && engagement) x = 320, y = 0;
            EXPECT_EQ(e[n].X, x) << n;
            EXPECT_EQ(e[n].Y, y) << n;
            EXPECT_EQ(e[n].Vitesse, 0);
            EXPECT_EQ(e[n].Direction, 0);
            EXPECT_TRUE(e[n].Frappe);
            EXPECT_EQ(e[n].Force, 9);
            EXPECT_EQ(e[n].AngleFrappe, 33);
        }
        EXPECT_EQ(m.Hasard.Graine, h.Graine);
    }
}

// Two placements differ; whatever the jitter, the match keeps them in the own half.
TEST(MaelysPlacement, KickOffsPlaceEveryoneInTheOwnHalf) {
    const TTableStrategies table{TModuleStrategie{}, ModuleMaelys, TModuleStrategie{}, TModuleStrategie{}};
    TMatch m = MatchAuRepos(&table);
    m.Strategie[1] = 1;
    m.Strategie[2] = 1;
    bool auMilieu = false;
    TTableau<TEquipe, 2> avant = m.Equipes;
    for (int k = 0; k < 50; ++k) {
        m.EquipeEngagement = 1 + k % 2;
        InitialisePositionJoueurs(m);
        EXPECT_NE(m.Equipes, avant);
        avant = m.Equipes;
        for (int p = 1; p <= 12; ++p) {
            const TJoueur& j = JoueurNumero(m, p);
            EXPECT_TRUE(p <= 6 ? j.X <= 320 : j.X >= 320) << p;
            if (j.X == 320 && ElementDuJoueur(p) != 6) auMilieu = true;
        }
        const TJoueur& tireur = m.Equipes[m.EquipeEngagement][6];
        EXPECT_EQ(tireur.X, 320);
        EXPECT_EQ(tireur.Y, 240);
    }
    EXPECT_TRUE(auMilieu);
}

// Through the tick and the ball step: the goalkeeper at a moving ball stops
// it dead; at a ball at rest he plays it.
TEST(MaelysTick, GoalkeeperStopsAMovingBallThenPlaysItOnceStill) {
    const TTableStrategies table{TModuleStrategie{}, ModuleMaelys, TModuleStrategie{}, TModuleStrategie{}};
    TMatch m = MatchAuRepos(&table);
    m.Strategie[1] = 1;
    m.Strategie[2] = 2;  // an empty entry: team 2 does nothing
    m.Equipes[1][1].X = 30;
    m.Equipes[1][1].Y = 240;
    m.Balle = TBalle{38, 230, -5, 2};
    CalculDeplacements(m);
    DeplaceBallon(m);
    EXPECT_EQ(m.Balle.VX, 0);
    EXPECT_EQ(m.Balle.VY, 0);
    EXPECT_EQ(m.Balle.X, 38);
    CalculDeplacements(m);
    DeplaceBallon(m);
    EXPECT_GT(std::hypot(m.Balle.VX, m.Balle.VY), 0);
}

}  // namespace
