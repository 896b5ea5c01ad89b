#pragma once
// Strategy "Maelys" inside: the routines of one decision, on the own team T
// and the opponents O, both in the team's frame, with the ball as the tick
// hands it over. Open to the tests.
#include "lib/Lib.h"
#include "match/Etat.h"

namespace Maelys {

// 1 if an own player is at the ball, plus 2 if an opponent is.
int EtatJeu(const TMatch& m, const TEquipe& t, const TEquipe& o);

// The goalkeeper's decision: hold the arc of radius 50, trap a moving ball,
// distribute a still one, come out at a free ball.
void Portier(TMatch& m, TEquipe& t, const TEquipe& o);

// One field player's decision (course change, zones, ball chase, ball).
void JoueurDeChamp(TMatch& m, TEquipe& t, const TEquipe& o, int i, int etatJeu);

// Shot, pass or push under pressure, or dribble, for field player i at the ball.
void DecisionBalle(TMatch& m, TEquipe& t, const TEquipe& o, int i);

// Distance from own player i to the nearest opponent, rounded; 800 at most.
int DistanceMarqueur(const TEquipe& t, const TEquipe& o, int i);

// Distance from the ball to the nearest opponent, rounded; 800 at most.
int AdversaireBalle(const TMatch& m, const TEquipe& o);

// The lane from p to q is open: the opponent nearest the lane stands farther
// from it than half the way from p to his foot on it.
bool LigneDegagee(const TEquipe& o, TPoint p, TPoint q);

// Own player i has an open shot; cible is the last open one of the low post,
// the high post and the centre of the attacked goal.
bool TirPossible(const TMatch& m, const TEquipe& t, const TEquipe& o, int i, TPoint& cible);

// The teammate own player i passes to: in an open lane, the most loosely
// marked, yet none whose nearest opponent is 209 or more away; -1 when none.
int ChoixPartenaire(const TMatch& m, const TEquipe& t, const TEquipe& o, int i);

// Whole-degree heading from (px, py) to (qx, qy), exact points.
int Cap(double px, double py, double qx, double qy);

}  // namespace Maelys
