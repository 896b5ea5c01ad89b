#include <gtest/gtest.h>

#include <algorithm>

#include "Aide.h"
#include "MatchSansTete.h"
#include "match/Ballon.h"
#include "match/Decision.h"
#include "strategies/Quenti.h"
#include "strategies/QuentiInterne.h"

namespace {

using namespace Quenti;

TEST(QuentiPlacement, TablePositionsAndOneSpeedDrawPerPlayer) {
    const int x[7] = {0, 20, 200, 200, 280, 280, 280};
    const int y[7] = {0, 0, 70, -70, 110, -110, 0};
    for (bool engagement : {false, true}) {
        TMatch m;
        InitialiseHasard(m.Hasard, 5);
        THasard h = m.Hasard;
        TEquipe e{};
        for (TJoueur& j : e) {
            j.Direction = 50;
            j.Frappe = true;
            j.Force = 9;
            j.AngleFrappe = 33;
        }
        ModuleQuenti.PositionneEquipe(m, e, engagement);
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(e[n].X, n == 6 && engagement ? 320 : x[n]) << n;
            EXPECT_EQ(e[n].Y, y[n]) << n;
            EXPECT_EQ(e[n].Vitesse, Random(h, 4) + 4) << n;
            EXPECT_EQ(e[n].Direction, 50);
            EXPECT_TRUE(e[n].Frappe);
            EXPECT_EQ(e[n].Force, 9);
            EXPECT_EQ(e[n].AngleFrappe, 33);
        }
        EXPECT_EQ(m.Hasard.Graine, h.Graine);
    }
}

class QuentiDecision : public ::testing::Test {
protected:
    TMatch m;
    TEquipe t{};

    void SetUp() override {
        InitialiseHasard(m.Hasard, 17);
        m.Balle = TBalle{300, 0, 0, 0};
    }
};

// Draws per field player: strength Random(26), the goal point Random(3),
// Random(100) and, above 98, a random heading Random(360).
TEST_F(QuentiDecision, FieldPlayerAimsAtAPointOfTheGoalAndRunsAtTheBall) {
    // from (200, 70): centre (640, 0) at 351, high post (640, 50) at 357, low post (640, -50) at 345
    const int angles[3] = {351, 357, 345};
    bool auHasard = false;
    bool vers[3] = {};
    for (std::uint32_t graine = 1; graine <= 400; ++graine) {
        InitialiseHasard(m.Hasard, graine);
        THasard h = m.Hasard;
        t[2] = TJoueur{200, 70, 0, 6, false, 0, 0};
        JoueurDeChamp(m, t, 2);
        int force = Random(h, 26);
        int point = Random(h, 3);
        int direction = Random(h, 100) > 98 ? Random(h, 360) : 325;  // 325: straight at the ball (300, 0)
        auHasard = auHasard || direction != 325;
        vers[point] = true;
        EXPECT_TRUE(t[2].Frappe);
        EXPECT_EQ(t[2].Force, force);
        EXPECT_EQ(t[2].AngleFrappe, angles[point]);
        EXPECT_EQ(t[2].Direction, direction);
        EXPECT_EQ(t[2].Vitesse, 6);
        EXPECT_EQ(m.Hasard.Graine, h.Graine);
    }
    EXPECT_TRUE(auHasard);
    EXPECT_TRUE(vers[0] && vers[1] && vers[2]);
}

// Player 6 kicks at 45 to 134 degrees, towards the y' > 0 side, wherever he is.
TEST_F(QuentiDecision, PlayerSixKicksBetween45And134) {
    int plusPetit = 360, plusGrand = -1;
    for (int k = 0; k < 3000; ++k) {
        t[6].X = (k * 37) % 640;
        t[6].Y = (k * 53) % 480 - 240;
        JoueurDeChamp(m, t, 6);
        plusPetit = std::min(plusPetit, t[6].AngleFrappe);
        plusGrand = std::max(plusGrand, t[6].AngleFrappe);
        EXPECT_TRUE(t[6].Frappe);
        EXPECT_GE(t[6].Force, 0);
        EXPECT_LE(t[6].Force, 25);
    }
    EXPECT_EQ(plusPetit, 45);
    EXPECT_EQ(plusGrand, 134);
}

// The goalkeeper runs to the point 50 from his goal centre towards the ball,
// and at a ball closer than 90 (strictly) at the ball itself.
TEST_F(QuentiDecision, GoalkeeperGuardsThePointOnTheArcAndComesOutUnder90) {
    struct Cas {
        int KX, KY;
        double BX, BY;
        int Direction, Vitesse;
    };
    for (Cas c : {Cas{20, 0, 300, 0, 0, 8}, Cas{45, 0, 300, 0, 0, 5}, Cas{50, 0, 300, 0, 0, 0},
                  Cas{20, 0, 0, 200, 112, 8}, Cas{50, 0, 50, 89, 90, 8}, Cas{50, 0, 50, 90, 121, 8},
                  Cas{50, 0, 50, 20, 90, 8}}) {
        SetUp();
        t[1] = TJoueur{c.KX, c.KY, 0, 0, false, 0, 0};
        m.Balle = TBalle{c.BX, c.BY, 0, 0};
        Gardien(m, t);
        EXPECT_EQ(t[1].Direction, c.Direction) << c.KX << " ball " << c.BX << "," << c.BY;
        EXPECT_EQ(t[1].Vitesse, c.Vitesse) << c.KX << " ball " << c.BX << "," << c.BY;
        EXPECT_EQ(t[1].Force, 26);
        EXPECT_FALSE(t[1].Frappe);
    }
}

// At the ball he clears to the ball's side at 45 to 89 degrees and goes no
// further: no coming out.
TEST_F(QuentiDecision, GoalkeeperAtTheBallClearsToItsSide) {
    for (double by : {3.0, 0.0, -3.0}) {
        SetUp();
        t[1] = TJoueur{20, 0, 0, 0, false, 0, 0};
        m.Balle = TBalle{25, by, 4, 4};
        THasard h = m.Hasard;
        int tirage = Random(h, 45);
        Gardien(m, t);
        EXPECT_TRUE(t[1].Frappe);
        EXPECT_EQ(t[1].AngleFrappe, by > 0 ? 45 + tirage : -45 - tirage) << by;
        EXPECT_EQ(t[1].Direction, AngleVers(20, 0, 50, by > 0 ? 6 : (by < 0 ? -6 : 0))) << by;
        EXPECT_EQ(m.Hasard.Graine, h.Graine);
    }
}

TEST_F(QuentiDecision, GoalkeeperKeepsKickingOnceHeHasTouchedTheBall) {
    t[1] = TJoueur{20, 0, 0, 0, true, 0, 70};
    Gardien(m, t);
    EXPECT_TRUE(t[1].Frappe);
    EXPECT_EQ(t[1].Force, 26);
    EXPECT_EQ(t[1].AngleFrappe, 70);
}

// A field player's strength 0 stops the ball dead at his feet.
TEST(QuentiTick, StrengthZeroStopsTheBall) {
    const TTableStrategies table{TModuleStrategie{}, TModuleStrategie{}, ModuleQuenti, TModuleStrategie{}};
    for (std::uint32_t graine = 1;; ++graine) {
        TMatch m = MatchAuRepos(&table);
        InitialiseHasard(m.Hasard, graine);
        THasard h = m.Hasard;
        if (Random(h, 26) != 0) continue;  // player 2, first to draw, kicks at 0
        m.Strategie[1] = 2;
        m.Strategie[2] = 1;  // an empty entry
        m.Equipes[1][2].X = 320;
        m.Equipes[1][2].Y = 250;
        m.Balle = TBalle{325, 245, 3, -4};
        CalculDeplacements(m);
        DeplaceBallon(m);
        EXPECT_EQ(m.Balle.VX, 0);
        EXPECT_EQ(m.Balle.VY, 0);
        break;
    }
}

// The speeds drawn at a kick-off carry the field players through the whole
// period of play; only the goalkeeper's changes.
TEST(QuentiTick, FieldPlayersKeepTheirKickOffSpeedsUntilTheNextKickOff) {
    TMatchSansTete match(2, 2, 4242);
    TTableau<TEquipe, 2> depart = match.M.Equipes;
    int engagements = 0;
    bool gardienChange = false;
    for (int trame = 0; trame < 40000; ++trame) {
        if (match.UneTrame()) {
            ++engagements;
            depart = match.M.Equipes;
            continue;
        }
        for (int e = 1; e <= 2; ++e) {
            for (int n = 2; n <= 6; ++n) {
                EXPECT_EQ(match.M.Equipes[e][n].Vitesse, depart[e][n].Vitesse) << trame;
                EXPECT_GE(match.M.Equipes[e][n].Vitesse, 4);
                EXPECT_LE(match.M.Equipes[e][n].Vitesse, 7);
            }
            gardienChange = gardienChange || match.M.Equipes[e][1].Vitesse != depart[e][1].Vitesse;
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(engagements, 0);
    EXPECT_TRUE(gardienChange);
}

}  // namespace
