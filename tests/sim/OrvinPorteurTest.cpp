// Strategy "Orvin": the decision of the field player at the ball, step by step.
#include "OrvinAide.h"

namespace {

// Player 4 carries. The other field players stand back at x = 100, each marked
// from 20 ahead, so none is ever a receiver or in a shooting position; the
// opposing goalkeeper in his goal blocks the long shots; one opponent (4) is
// spare in the far corner.
class OrvinPorteur : public OrvinTest {
protected:
    void SetUp() override {
        OrvinTest::SetUp();
        const int y[] = {150, -150, 0, 220, -220};  // players 2, 3, (4), 5, 6
        for (int i = 2; i <= 6; ++i) {
            if (i == 4) continue;
            Place(T[i], 100, y[i - 2]);
            Place(O[i], 120, y[i - 2]);
        }
        Place(O[1], 600, 0);
        Place(O[4], 630, -230);
        Porteur(200, 0);
    }

    // Puts the carrier and the ball at (x, y), with the wishes the tick prologue gives him.
    void Porteur(int x, int y, double bx, double by) {
        Place(T[4], x, y);
        T[4].Direction = 7;
        T[4].Vitesse = 8;
        T[4].Frappe = true;
        T[4].AngleFrappe = 7;
        Balle(bx, by);
        M.Modules.Orvin.Receveur = 0;
        M.Modules.Orvin.CompteurPasse = 9;
    }
    void Porteur(int x, int y) { Porteur(x, y, x, y); }

    void Decide() {
        M.Modules.Orvin.BalleCampAdverse = M.Balle.X > 320;
        Orvin::PorteurDeBalle(C, 4);
    }

    void AttendPasse(int receveur, int angle, int force) {
        EXPECT_EQ(M.Modules.Orvin.Receveur, receveur);
        EXPECT_EQ(M.Modules.Orvin.CompteurPasse, 0);
        EXPECT_EQ(T[4].AngleFrappe, angle);
        EXPECT_EQ(T[4].Force, force);
        EXPECT_EQ(T[4].Direction, 7);  // a pass leaves the run alone
        EXPECT_EQ(T[4].Vitesse, 8);
    }

    void AttendCourse(int direction, int angle, int force) {
        EXPECT_EQ(M.Modules.Orvin.Receveur, 0);
        EXPECT_EQ(M.Modules.Orvin.CompteurPasse, 9);
        EXPECT_EQ(T[4].Direction, direction);
        EXPECT_EQ(T[4].AngleFrappe, angle);
        EXPECT_EQ(T[4].Force, force);
        EXPECT_EQ(T[4].Vitesse, 8);
    }
};

TEST_F(OrvinPorteur, ShootsFromAShootingPositionAtTheWidestLine) {
    // 41 from the high post; the goalkeeper at (600, 0) leaves the most room along the line to y = 46
    Porteur(600, 60);
    Place(T[5], 620, 0);  // better placed, but the carrier shoots anyway
    Decide();
    EXPECT_EQ(T[4].Direction, 341);
    EXPECT_EQ(T[4].AngleFrappe, 341);
    EXPECT_EQ(T[4].Force, 26);
    EXPECT_EQ(M.Modules.Orvin.Receveur, 0);
}

TEST_F(OrvinPorteur, PassesToTheLowestNumberedTeammateInAShootingPosition) {
    Porteur(420, 0);
    Place(T[3], 600, -90);
    Place(T[5], 600, 90);
    Place(O[3], 520, -150);
    Place(O[5], 520, 150);
    Decide();
    AttendPasse(3, 333, 25);  // 201 away: the kick must roll 231

    Porteur(420, 0);
    Place(T[3], 100, -150);
    Decide();
    AttendPasse(5, 27, 25);
}

TEST_F(OrvinPorteur, UnderPressureGetsRidOfTheBallEvenBackwards) {
    Porteur(420, 0);
    Place(T[6], 300, 100);   // behind, marked at 168, lane free
    Place(O[4], 445, 15);    // two opponents within 40, ahead of him
    Place(O[6], 445, -15);
    Decide();
    AttendPasse(6, 140, 20);
}

TEST_F(OrvinPorteur, WithoutPressureNoPassBackwardsAndTheHookOrEscapeDecides) {
    Porteur(420, 0);
    Place(T[6], 300, 100);
    Place(O[4], 445, 15);    // one opponent close ahead: no pressure
    Place(O[6], 300, -200);
    Decide();
    // dribble towards the high post, no hook past the opponent beats his
    // distance by more than 2, so the freest escape line: 60 degrees down
    AttendCourse(-60, -60, 8);
}

TEST_F(OrvinPorteur, ForwardPassToTheBestReceiverThenToAnyFreeTeammate) {
    Place(T[6], 380, 50);
    Place(O[6], 380, 150);  // marks him at 100
    Decide();
    AttendPasse(6, 16, 23);

    Porteur(200, 0);
    Place(O[6], 380, -200);  // 250 away: no best receiver, but free and forward
    Decide();
    AttendPasse(6, 16, 23);
}

TEST_F(OrvinPorteur, DribblesTowardsTheNearPostWhenNothingElseWorks) {
    Decide();  // nobody within 80: the dribble stands
    AttendCourse(6, 6, 8);
}

TEST_F(OrvinPorteur, InTheOwnHalfTurnsForTheTouchlineAndHooksPastTheOpponent) {
    Porteur(200, -30);
    Place(O[4], 250, -10);  // marks him at 54, ahead of the ball
    Decide();
    // the run turns for the own touchline; the push goes to (186, -38), 16 from the ball
    AttendCourse(271, 210, 13);
}

TEST_F(OrvinPorteur, BanksTheBallOffTheTouchlineWhenCornered) {
    // the ball just ahead makes the hook's headings differ by 331 without
    // wrapping: no hook; every escape is towards the near touchline: none
    Porteur(200, -225, 210, -227);
    Place(O[4], 230, -215);
    Decide();
    // the nearest partner beyond 40 is player 6 at (100, -220), mirrored to (100, -260)
    EXPECT_EQ(M.Modules.Orvin.Receveur, 6);
    EXPECT_EQ(M.Modules.Orvin.CompteurPasse, 0);
    EXPECT_EQ(T[4].Direction, 199);
    EXPECT_EQ(T[4].AngleFrappe, 199);
    EXPECT_EQ(T[4].Force, 18);
    EXPECT_EQ(T[4].Vitesse, 8);
}

TEST_F(OrvinPorteur, EscapeNearTheTouchlineAndShotLineDefaults) {
    Place(T[4], 200, -225);
    Place(O[4], 230, -215);
    EXPECT_EQ(Orvin::Echappee(C, 4, 80), -1);
    // away from it, with no opponent beside any line, the first heading tried wins
    Place(T[4], 200, -100);
    EXPECT_EQ(Orvin::Echappee(C, 4, 80), 70);
    // away from the touchline the same kind of answer stands: the line 70 down
    // passes 92 from the nearest opponent beside it, every other line closer
    Place(T[4], 200, -100);
    Place(O[4], 230, -85);
    EXPECT_EQ(Orvin::Echappee(C, 4, 80), -70);
    // nobody beside any line to the goal: the lowest line wins
    for (int j = 1; j <= 6; ++j) Place(O[j], 100, 0);
    EXPECT_EQ(Orvin::AngleTir(C, {500, 0}), 342);
}

}  // namespace
