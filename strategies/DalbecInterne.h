#pragma once
// Strategy "Dalbec" inside: its position tables, its helpers and the three
// branches of its decision, shared by its source files and its tests.
//
// Everything works in the team's own frame as the decision sees it: own goal
// centre (0, 0), attacked goal centre (640, 0); T is the own team (written),
// O the opponents (read only); the ball is m.Balle, whose VY keeps the world's
// sign. Distances to the ball are to its exact position.
#include <cstdint>

#include "match/Etat.h"

namespace Dalbec {

// Kick-off tables: one entry per player 1..6.
inline constexpr const char* PlacementX = "0020,0280,0280,0120,0120,0280";
inline constexpr const char* PlacementY = "0000,0090,-070,070,-090,0000";
// Play tables: entry n - 1 for field player n.
inline constexpr const char* PlaceAttaqueX = "0320,0585,0585,0500,0500";
inline constexpr const char* PlaceAttaqueY = "0000,-090,0090,-045,0045";
inline constexpr const char* PlaceLargeY = "0000,-120,0120,-065,0065";
inline constexpr const char* PlaceDefenseX = "0070,0070,0070,0080,0075";
inline constexpr const char* PlaceDefenseY = "0060,-060,0025,-025,0000";

// Results of ChercheTir that are not an aim on the goal line.
inline constexpr int AucunAngleLibre = -100;
inline constexpr int AucunGardien = -200;

inline constexpr double DistanceAuBallon = 16;  // at the ball: strictly closer than this
inline constexpr double DistanceLointaine = 640;  // start of every "nearest" scan

// Entry n of a kick-off table (player n).
std::int32_t Placement(const char* table, int n);
// The value of field player n (2..6) in a play table.
std::int32_t Place(const char* table, int n);

// Values of one decision shared between the outline and the play in possession.
struct TTour {
    int Receveur = 0;      // r: the receiver of this tick, 0 for none
    bool Devant = false;   // the receiver found stands ahead of the passer
    bool Passe = false;    // the carrier passed (long-range branch)
};

// +1 or -1; +1 for 0.
int Signe(double v);

// 0 loose ball, 1 an own player (goalkeeper included) at the ball, 2 only an opponent.
int EtatPossession(const TMatch& m, const TEquipe& T, const TEquipe& O);
// First own player at the ball, else first opponent at the ball, else 0 (a bare index).
int JoueurAuBallon(const TMatch& m, const TEquipe& T, const TEquipe& O);
// Smallest X of the opponents, never above 640.
int AbscisseMinAdverse(const TEquipe& O);
// The nearest to the ball among own field players then opponents is ours; ties stay ours.
bool BalleCoteNous(const TMatch& m, const TEquipe& T, const TEquipe& O);
// Field player other than k nearest to player k, closer than 640; 0 for none.
int CoequipierProche(const TEquipe& T, int k);
// Field player nearest the ball, closer than 640; 0 for none.
int PlusProcheBalle(const TMatch& m, const TEquipe& T);
// Field player nearest the ball among those behind it, else PlusProcheBalle.
int PlusProcheDerriere(const TMatch& m, const TEquipe& T);
// No opponent within 45 of player k (with ignoreBehind, one 2 or more behind the ball does not count).
bool JoueurLibre(const TMatch& m, const TEquipe& T, const TEquipe& O, int k, bool ignoreBehind);
// No opponent within 32 along y of the line, strictly between the two x (increasing x only).
bool LigneLibre(const TEquipe& O, double x1, double y1, double x2, double y2);
// The free, unmarked team-mate in kick range with the shortest pass, ahead of the passer if any.
// idx: the passer in, the receiver out (0 for none); ahead written only when one is found.
void ChercheReceveur(const TMatch& m, const TEquipe& T, const TEquipe& O, int& idx, bool& ahead);
// The point (640, a), a in -47..47, nearest the ball; 0 when none is closer than 650.
int PointButProche(const TMatch& m);
// The opponent guarding the attacked goal: among those with -60 < Y < 60, the one
// nearest the goal centre (640, 0), the first on ties; 0 for none.
int GardienAdverse(const TEquipe& O);
// Where carrier k aims on the attacked goal line, or 0, AucunAngleLibre, AucunGardien.
int ChercheTir(const TMatch& m, const TEquipe& T, const TEquipe& O, int k);

// The ball rounded to whole units.
int BalleX(const TMatch& m);
int BalleY(const TMatch& m);
// The ball's direction of motion along x and y of the team's frame.
int SigneX(const TMatch& m);
int SigneY(const TMatch& m);
// The heading from the ball towards (640, 20).
std::int32_t FrappeParDefaut(const TMatch& m);
// The heading from player n to the point n units ahead of the ball on each axis.
std::int32_t VersPointDevant(const TMatch& m, const TJoueur& j, int n);
// A player too close to either goal line turns back to the middle of the pitch.
void CorrigeProfondeur(TMatch& m, TJoueur& j, int limite, int ty);

void ActionsAttaque(TMatch& m, TEquipe& T, const TEquipe& O, int k, TTour& tour);
void ActionsBallonLibre(TMatch& m, TEquipe& T, const TEquipe& O);
void ActionsDefense(TMatch& m, TEquipe& T, const TEquipe& O, int k);
void ActionsGardien(TMatch& m, TEquipe& T, const TEquipe& O, int h);

// The module's two entry points.
void PositionneEquipe(TMatch& m, TEquipe& T, bool engagement);
void CalculeActions(TMatch& m, TEquipe& T, const TEquipe& O);

}  // namespace Dalbec
