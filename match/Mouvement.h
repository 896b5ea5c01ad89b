#pragma once
// Player movement: every frame each player eases towards his wanted velocity
// and steps a quarter of it, unless the step would bring him within 12 of
// another player or into a goal area he may not enter.
#include "match/Etat.h"

inline constexpr int VitesseMaximale = 8;      // a wish above this means standing still
inline constexpr double AccelerationMaximale = 4;  // per axis per frame
inline constexpr double EspacementMinimal = 12;

// One movement frame for all twelve players, in a freshly reshuffled order.
void DeplaceTousLesJoueurs(TMatch& m);

// One step of player number p (1..12).
void DeplaceJoueur(TMatch& m, int p, int direction, int vitesse);
