#pragma once
// The routines of strategy "Orvin", shared by its two source files and its
// tests. Everything works in the team's own frame (own goal at x = 0, goal
// centre at y = Terrain.ButCentre) on the team being decided (T), its
// opponents (O) and the ball as the decision tick hands them over.
#include <cstdint>

#include "match/Etat.h"

namespace Orvin {

using TZone = TModuleOrvin::TZone;

// One decision: the match, the own team (written), the opponents (read) and the module's variables.
struct TContexte {
    TMatch& M;
    TEquipe& T;
    const TEquipe& O;
    TModuleOrvin& V;
};

TContexte Contexte(TMatch& m, TEquipe& equipe, const TEquipe& adversaires);

// Entry points of the strategy.
void PositionneEquipe(TMatch& m, TEquipe& placements, bool engagement);
void CalculeActions(TMatch& m, TEquipe& equipe, const TEquipe& adversaires);

// Steps of the decision.
void PrologueTick(TContexte& c);
void Gardien(TContexte& c);
void TableDesRoles(TContexte& c);
void SuiviPasse(TContexte& c);

// Heading in whole degrees from (px, py) to (qx, qy), from the exact coordinates.
std::int32_t Cap(double px, double py, double qx, double qy);
TZone PointBalle(const TMatch& m);  // the ball rounded to whole units
TZone Position(const TJoueur& j);

// Distances and searches.
std::int32_t DistanceBalle(const TContexte& c, int i);
std::int32_t DistancePartenaire(const TContexte& c, TZone p);
std::int32_t DistanceAdversaire(const TContexte& c, TZone p);
std::int32_t Marquage(const TContexte& c, int i);
int AdversaireProche(const TContexte& c, TZone p);
int AdversaireLePlusBas(const TContexte& c);  // the opponent deepest in our half (smallest x)
std::int32_t DistanceAuSegment(const TContexte& c, int j, TZone p, TZone q);
// The smallest distance of an opponent to the segment p-q; when it is plancher
// or less, only that is sure (the search stops there).
std::int32_t EcartLigne(const TContexte& c, TZone p, TZone q, std::int32_t plancher = 0);
bool PasseLibre(const TContexte& c, TZone p, TZone q);
int MeilleurReceveur(const TContexte& c, int n);
int JoueurProcheBalle(const TContexte& c);
int DefenseurProcheBalle(const TContexte& c);
bool SortieGardien(const TContexte& c);
void OrienteVers(TContexte& c, int i, TZone q);

// Behaviours of field player i.
void Intercepte(TContexte& c, int i);
void SurveilleAttaquant(TContexte& c, int i);
void CouvreAxe(TContexte& c, int i, std::int32_t cap);
void Soutien(TContexte& c, int i);
void Attaquant(TContexte& c, int i);
void Appel(TContexte& c, int i, int n);
void Marque(TContexte& c, int i);
void Repli(TContexte& c, int i);

// The ball carrier.
void PorteurDeBalle(TContexte& c, int n);
void Passe(TContexte& c, int n, int j);
bool PositionDeTir(const TContexte& c, int i);
std::int32_t AngleTir(const TContexte& c, TZone b);
std::int32_t Echappee(const TContexte& c, int n, int r);
bool Crochet(TContexte& c, int n, int k);
std::int32_t PasseBande(const TContexte& c, int n);
int PartenaireProche(const TContexte& c, int n);

}  // namespace Orvin
