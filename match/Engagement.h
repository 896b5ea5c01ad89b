#pragma once
// Kick-off: the ball to the centre spot, both teams placed by their strategies.
#include "match/Etat.h"

// Ball on the centre spot at rest; the goal state cleared.
void InitialisePositionBalle(TMatch& m);

// Both teams placed by their strategies, each in its own frame, team 1 first;
// nobody beyond the halfway line; the movement state takes the new positions.
void InitialisePositionJoueurs(TMatch& m);
