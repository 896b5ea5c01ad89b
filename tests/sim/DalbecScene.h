#pragma once
// A scene for strategy "Dalbec" tests, already in the team's own frame (own
// goal centre (0, 0), attacked goal centre (640, 0)): both teams parked where
// they touch nothing, the ball at rest on the centre spot.
#include "lib/Hasard.h"
#include "match/Ballon.h"
#include "match/Etat.h"
#include "strategies/DalbecInterne.h"

struct TSceneDalbec {
    TMatch m;
    TEquipe T{};
    TEquipe O{};

    TSceneDalbec() {
        InitialiseHasard(m.Hasard, 4242);
        RemplitDistancesFrappe(m);
        // own players along the touchline y' = 230 and opponents on the own
        // goal line, far from the middle: out of every corridor and kick range
        for (int n = 1; n <= 6; ++n) {
            T[n] = TJoueur{10 * n, 230, 11, 3, false, 5, 77};
            O[n] = TJoueur{0, -230 + 20 * n, 0, 0, false, 0, 0};
        }
        m.Balle = TBalle{320, 0, 0, 0};
    }

    void Place(TEquipe& e, int n, int x, int y) {
        e[n].X = x;
        e[n].Y = y;
    }
    void Balle(double x, double y, double vx = 0, double vy = 0) { m.Balle = TBalle{x, y, vx, vy}; }
};
