#pragma once
// A small fixture for the "Orvin" strategy tests: one decision seen from the
// strategy's own frame (own goal at x = 0, goal centre at y = 0), with both
// teams and the ball set by hand.
#include <gtest/gtest.h>

#include "Aide.h"
#include "strategies/OrvinInterne.h"

class OrvinTest : public ::testing::Test {
protected:
    TMatch M = MatchAuRepos();
    TEquipe T{};
    TEquipe O{};
    Orvin::TContexte C{M, T, O, M.Modules.Orvin};

    // Everybody parked out of the way: our goalkeeper in goal, our field
    // players along x = 500 each marked from 20 behind by an opponent, the
    // opposing goalkeeper in his goal; the ball at rest on our goalkeeper's left.
    void SetUp() override {
        Place(T[1], 20, 0);
        const int ys[] = {150, -150, 80, -80, 220};
        for (int i = 2; i <= 6; ++i) {
            Place(T[i], 500, ys[i - 2]);
            Place(O[i], 520, ys[i - 2]);
        }
        Place(O[1], 600, 0);
        Balle(100, 200);
    }

    static void Place(TJoueur& j, int x, int y) {
        j = TJoueur{};
        j.X = x;
        j.Y = y;
    }

    void Balle(double x, double y, double vx = 0, double vy = 0) { M.Balle = TBalle{x, y, vx, vy}; }
};
