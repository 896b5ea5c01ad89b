#include <gtest/gtest.h>

#include <vector>

#include "match/Ballon.h"
#include "match/Decision.h"
#include "strategies/MaelysInterne.h"

namespace {

using namespace Maelys;

struct TPlace {
    int X, Y;
};

// Opponents at the given places, the rest behind the lane's start (-50, 0).
TEquipe Adversaires(std::vector<TPlace> places) {
    TEquipe o{};
    for (int j = 1; j <= 6; ++j) {
        o[j].X = -50;
        o[j].Y = 0;
    }
    for (std::size_t k = 0; k < places.size(); ++k) {
        o[int(k) + 1].X = places[k].X;
        o[int(k) + 1].Y = places[k].Y;
    }
    return o;
}

// Only the opponent nearest the lane counts: it is open when he stands
// farther from it than half the way from the start to his foot on it.
TEST(MaelysLigneDegagee, NearestOpponentToTheLaneDecides) {
    struct Cas {
        std::vector<TPlace> Adverses;
        TPoint Q;
        bool Ouverte;
    };
    const TPoint droite{100, 0};
    const std::vector<Cas> cas = {
        {{}, droite, true},
        {{{50, 0}}, droite, false},
        {{{20, 10}}, droite, false},  // half the way is 10: not farther
        {{{20, 11}}, droite, true},
        {{{20, -11}}, droite, true},
        {{{105, 3}}, droite, true},   // foot beyond the end
        {{{100, 3}}, droite, false},  // foot on the end itself
        {{{80, 7}, {10, 6}}, droite, true},
        {{{10, 6}, {80, 7}}, droite, true},
        {{{10, 6}, {90, 6}}, droite, true},   // equally near: the first counts
        {{{90, 6}, {10, 6}}, droite, false},
        {{{50, 40}}, TPoint{100, 100}, false},  // foot (45, 45), 7.1 away
        {{{10, -20}}, TPoint{100, 100}, true},  // foot (-5, -5) off the segment
        {{{20, -20}}, TPoint{100, 100}, true},  // foot on the start: 0 < 28.3
        {{{0, 0}, {1, 1}}, TPoint{0, 0}, true},  // a lane to itself has no foot
    };
    for (const Cas& c : cas) {
        TEquipe o = Adversaires(c.Adverses);
        EXPECT_EQ(LigneDegagee(o, TPoint{0, 0}, c.Q), c.Ouverte)
            << c.Adverses.size() << " (" << (c.Adverses.empty() ? 0 : c.Adverses[0].X) << ", "
            << (c.Adverses.empty() ? 0 : c.Adverses[0].Y) << ") to (" << c.Q.X << ", " << c.Q.Y << ")";
    }
}

class MaelysBalle : public ::testing::Test {
protected:
    TMatch m;
    TEquipe t{};
    TEquipe o{};

    void SetUp() override {
        InitialiseHasard(m.Hasard, 11);
        RemplitDistancesFrappe(m);
        for (TJoueur& j : t) {
            j.X = 100;  // far from every opponent below: nobody worth a pass
            j.Y = -200;
        }
    }

    void Opposants(int x, int y) {
        for (TJoueur& j : o) {
            j.X = x;
            j.Y = y;
        }
    }

    void AuBallon(int i, int x, int y, double bx, double by) {
        t[i].X = x;
        t[i].Y = y;
        m.Balle = TBalle{bx, by, 0, 0};
    }
};

// The shot goes at the last open target of low post, high post, centre;
// the shooter's heading becomes 8 degrees and his speed stays.
TEST_F(MaelysBalle, ShotAtTheLastOpenTargetWithHeading8) {
    struct Cas {
        TPlace Bloqueur;
        int AngleFrappe;
    };
    // from (400, 0): low post (640, -45) at 349, high post (640, 45) at 11, centre at 0
    for (Cas c : {Cas{{50, 200}, 0}, Cas{{420, 8}, 349}, Cas{{420, -8}, 11}}) {
        SetUp();
        Opposants(50, 200);
        o[1].X = c.Bloqueur.X;
        o[1].Y = c.Bloqueur.Y;
        AuBallon(3, 400, 0, 405, 0);
        t[3].Vitesse = 6;
        t[3].Direction = 100;
        TPoint cible{};
        EXPECT_TRUE(TirPossible(m, t, o, 3, cible));
        DecisionBalle(m, t, o, 3);
        EXPECT_EQ(t[3].AngleFrappe, c.AngleFrappe) << c.Bloqueur.X << "," << c.Bloqueur.Y;
        EXPECT_EQ(t[3].Force, 26);
        EXPECT_TRUE(t[3].Frappe);
        EXPECT_EQ(t[3].Direction, 8);
        EXPECT_EQ(t[3].Vitesse, 6);
    }
}

TEST_F(MaelysBalle, NoShotWhenEveryTargetIsCovered) {
    Opposants(340, 0);
    AuBallon(2, 300, 0, 310, 0);
    TPoint cible{-1, -1};
    EXPECT_FALSE(TirPossible(m, t, o, 2, cible));
    EXPECT_EQ(cible.X, -1);
}

// Pressed (nearest opponent under 60 and farther from him than the ball's
// nearest opponent from the ball): a pass to the freest teammate at full strength.
TEST_F(MaelysBalle, PressedPlayerPassesToTheFreestTeammate) {
    Opposants(330, 0);
    AuBallon(2, 300, 0, 310, 0);
    t[2].Direction = 100;
    t[3].X = 300;
    t[3].Y = 150;  // marked at 153
    DecisionBalle(m, t, o, 2);
    EXPECT_TRUE(t[2].Frappe);
    EXPECT_EQ(t[2].Force, 26);
    EXPECT_EQ(t[2].AngleFrappe, 94);  // from the ball (310, 0) to (300, 150)
    EXPECT_EQ(t[2].Direction, 100);
}

TEST_F(MaelysBalle, PressedPlayerWithNobodyFreeKicksWithin45OfStraightOn) {
    Opposants(330, 0);
    AuBallon(2, 300, 0, 310, 0);
    THasard h = m.Hasard;
    int attendu = Random(h, 90) - 45;
    DecisionBalle(m, t, o, 2);
    EXPECT_EQ(t[2].AngleFrappe, attendu);
    EXPECT_EQ(t[2].Force, 26);
    EXPECT_EQ(m.Hasard.Graine, h.Graine);
}

// Not shot, not pressed: he runs wide of the goal, at it past x = 520, and
// pushes the ball along his run with his speed.
TEST_F(MaelysBalle, DribbleTowardsTheWingPointOrTheGoal) {
    struct Cas {
        int X, Y;
        double BX;
        int Direction;
    };
    // opponents stand 40 ahead of him, 50 from the ball: lanes shut, no pressure
    for (Cas c : {Cas{300, 0, 290, AngleVers(300, 0, 550, 150)}, Cas{300, -1, 290, AngleVers(300, -1, 550, -150)},
                  Cas{519, 0, 509, 78}, Cas{520, 0, 510, 0}}) {
        SetUp();
        Opposants(c.X + 40, c.Y);
        AuBallon(4, c.X, c.Y, c.BX, c.Y);
        t[4].Vitesse = 5;
        DecisionBalle(m, t, o, 4);
        EXPECT_EQ(t[4].Direction, c.Direction) << c.X << "," << c.Y;
        EXPECT_EQ(t[4].AngleFrappe, c.Direction);
        EXPECT_EQ(t[4].Force, 5);
        EXPECT_TRUE(t[4].Frappe);
    }
    EXPECT_EQ(AngleVers(300, 0, 550, 150), 31);
    EXPECT_EQ(AngleVers(300, -1, 550, -150), 329);
}

// Pressure needs the ball's nearest opponent strictly nearer the ball than
// the player's nearest opponent is to the player.
TEST_F(MaelysBalle, PressureNeedsTheBallsOpponentNearerThanHisMarker) {
    struct Cas {
        int AdverseX;
        bool Presse;
    };
    // from (300, 0) with the ball at (310, 0); either way every lane is shut
    for (Cas c : {Cas{340, true}, Cas{305, false}}) {
        SetUp();
        Opposants(c.AdverseX, 0);
        AuBallon(4, 300, 0, 310, 0);
        t[4].Vitesse = 5;
        DecisionBalle(m, t, o, 4);
        EXPECT_EQ(t[4].Force, c.Presse ? 26 : 5) << c.AdverseX;
        EXPECT_EQ(t[4].Direction, c.Presse ? 0 : 31) << c.AdverseX;
    }
}

// The teammate in an open lane with the largest distance to his marker,
// the first of equals, the goalkeeper included, none marked from 209 on.
TEST_F(MaelysBalle, ChoixPartenairePrefersTheFreestReachableTeammate) {
    struct Cas {
        int Marquage[7];  // by teammate 1..6; teammate 2 has the ball
        int Attendu;
    };
    for (Cas c : {Cas{{0, 10, 0, 100, 150, 150, 208}, 6}, Cas{{0, 10, 0, 100, 150, 150, 209}, 4},
                  Cas{{0, 200, 0, 100, 150, 150, 209}, 1}, Cas{{0, 209, 0, 300, 209, 500, 209}, -1}}) {
        SetUp();
        Opposants(100, -200);
        t[2].X = 600;
        t[2].Y = 200;
        // each teammate stands his distance to the right of the opponents,
        // beyond whom no lane from (600, 200) passes
        for (int j : {1, 3, 4, 5, 6}) {
            t[j].X = 100 + c.Marquage[j];
            t[j].Y = -200;
        }
        EXPECT_EQ(ChoixPartenaire(m, t, o, 2), c.Attendu) << c.Marquage[1] << "," << c.Marquage[6];
    }
}

TEST_F(MaelysBalle, ChoixPartenairePassesOverAClosedLane) {
    Opposants(320, 2);
    t[2].X = 300;
    t[2].Y = 0;
    t[3].X = 500;  // marked at 180 but behind the opponents
    t[3].Y = 0;
    t[4].X = 300;  // marked at 104
    t[4].Y = -100;
    for (int j : {1, 5, 6}) {
        t[j].X = 0;
        t[j].Y = 200;
    }
    EXPECT_EQ(ChoixPartenaire(m, t, o, 2), 4);
}

}  // namespace
