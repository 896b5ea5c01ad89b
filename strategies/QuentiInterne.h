#pragma once
// Strategy "Quenti" inside, open to the tests.
#include "match/Etat.h"

namespace Quenti {

// Field player n (2..6): always kicks, at a random strength, at a random post
// or the centre of the attacked goal (player 6 at a random angle to the y' > 0
// side); runs at the ball, now and then on a random heading instead.
void JoueurDeChamp(TMatch& m, TEquipe& t, int n);

// The goalkeeper guards the point 50 in front of his goal centre towards the
// ball, comes out at a ball closer than 90 and clears to the ball's side.
void Gardien(TMatch& m, TEquipe& t);

// Whole-degree heading from (px, py) to (qx, qy), exact points.
int Cap(double px, double py, double qx, double qy);

}  // namespace Quenti
