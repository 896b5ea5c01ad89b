#include "strategies/Maelys.h"

#include <cmath>

#include "lib/Arrondi.h"
#include "lib/Str.h"
#include "match/Ballon.h"
#include "match/Decision.h"
#include "strategies/MaelysInterne.h"

namespace Maelys {

namespace {

constexpr const char* EngagementX = "0020,0120,0120,0280,0280,0280";
constexpr const char* EngagementY = "0000,0100,-100,090,-090,0000";
constexpr const char* OffensivesX = "0030,0400,0400,0530,0530,0570";
constexpr const char* OffensivesY = "0000,0070,-070,0080,-080,0000";
constexpr const char* DefensivesX = "0030,0050,0050,0080,0080,0070";
constexpr const char* DefensivesY = "0000,0080,-080,0060,-060,0000";

constexpr int RayonArc = 50;      // the goalkeeper's arc in front of his goal
constexpr int RayonChasse = 90;   // closer than this, a player goes for the ball
constexpr int SortieLibre = 50;   // the goalkeeper comes out only when no opponent is this close to the ball
constexpr int Presse = 60;        // a marker closer than this presses the player at the ball
constexpr int AbordDuBut = 520;   // past this x a dribbler runs straight at the goal

// A table value plus Random(80) minus Random(80), drawn in this order.
int AvecEcart(TMatch& m, const char* table, int n) {
    int v = StrMotNEntier(table, ',', n);
    v += Random(m.Hasard, 80);
    v -= Random(m.Hasard, 80);
    return v;
}

bool ALaBalle(const TMatch& m, const TJoueur& j) { return BalleProche(m, j.X, j.Y); }

double DistanceBalle(const TMatch& m, const TJoueur& j) { return LibDistance(m.Balle.X, m.Balle.Y, j.X, j.Y); }

// Runs at the exact ball position, no faster than 8 and no faster than the distance.
void CourtALaBalle(const TMatch& m, TJoueur& j) {
    j.Direction = Cap(j.X, j.Y, m.Balle.X, m.Balle.Y);
    j.Vitesse = LibMin(Arrondi(DistanceBalle(m, j)), 8);
}

// Heading from the exact ball position to player j.
int CapBalleVers(const TMatch& m, const TJoueur& j) { return Cap(m.Balle.X, m.Balle.Y, j.X, j.Y); }

// The goalkeeper's still ball: a pass to a free teammate, or a clearance to the ball's side.
void RelanceGardien(TMatch& m, TEquipe& t, const TEquipe& o) {
    TJoueur& k = t[1];
    int partenaire = ChoixPartenaire(m, t, o, 1);
    k.Frappe = true;
    k.Force = 26;
    if (partenaire != -1) {
        k.AngleFrappe = CapBalleVers(m, t[partenaire]);
        k.Force = ForcePourDistance(m, Arrondi(DistanceBalle(m, t[partenaire]))).Force;
    } else if (m.Balle.Y > 0) {
        k.AngleFrappe = 45 + Random(m.Hasard, 45);
    } else {
        k.AngleFrappe = -45 - Random(m.Hasard, 45);
    }
}

// Pressed: push the ball at the goal centre when the lane is open, else pass or clear.
void SousPression(TMatch& m, TEquipe& t, const TEquipe& o, int i) {
    TJoueur& p = t[i];
    const TPoint but{640, double(m.Terrain.ButCentre)};
    if (LigneDegagee(o, TPoint{double(p.X), double(p.Y)}, but)) {
        p.Direction = Cap(p.X, p.Y, but.X, but.Y);
        p.AngleFrappe = p.Direction;
        p.Frappe = true;
        p.Force = p.Vitesse;
        return;
    }
    int partenaire = ChoixPartenaire(m, t, o, i);
    p.Frappe = true;
    p.Force = 26;
    if (partenaire != -1)
        p.AngleFrappe = CapBalleVers(m, t[partenaire]);
    else
        p.AngleFrappe = Random(m.Hasard, 90) - 45;
}

// Runs with the ball towards a point wide of the goal, or at the goal once near it.
void Dribble(const TMatch& m, TJoueur& p) {
    if (p.X >= AbordDuBut)
        p.Direction = Cap(p.X, p.Y, 640, m.Terrain.ButCentre);
    else if (p.Y < 0)
        p.Direction = Cap(p.X, p.Y, 550, -150);
    else
        p.Direction = Cap(p.X, p.Y, 550, 150);
    p.AngleFrappe = p.Direction;
    p.Force = p.Vitesse;
    p.Frappe = true;
}

void PositionneEquipe(TMatch& m, TEquipe& t, bool engagement) {
    TModuleMaelys& module = m.Modules.Maelys;
    for (int n = 1; n <= 6; ++n) {
        t[n].X = AvecEcart(m, EngagementX, n);
        t[n].Y = AvecEcart(m, EngagementY, n);
        t[n].Vitesse = 0;
        t[n].Direction = 0;
        module.ZonesOffensives[n] = {StrMotNEntier(OffensivesX, ',', n), StrMotNEntier(OffensivesY, ',', n)};
        module.ZonesDefensives[n] = {StrMotNEntier(DefensivesX, ',', n), StrMotNEntier(DefensivesY, ',', n)};
    }
    if (engagement) {
        t[6].X = 320;
        t[6].Y = 0;
    }
}

void CalculeActions(TMatch& m, TEquipe& t, const TEquipe& o) {
    int etat = EtatJeu(m, t, o);
    Portier(m, t, o);
    for (int i = 2; i <= 6; ++i) JoueurDeChamp(m, t, o, i, etat);
}

}  // namespace

int Cap(double px, double py, double qx, double qy) { return LibAngleArrondi(qx, qy, px, py); }

int EtatJeu(const TMatch& m, const TEquipe& t, const TEquipe& o) {
    int etat = 0;
    for (const TJoueur& j : t)
        if (ALaBalle(m, j)) etat = 1;
    for (const TJoueur& j : o)
        if (ALaBalle(m, j)) return etat + 2;
    return etat;
}

void Portier(TMatch& m, TEquipe& t, const TEquipe& o) {
    TJoueur& k = t[1];
    const double butY = m.Terrain.ButCentre;
    int g = Cap(0, butY, m.Balle.X, m.Balle.Y);
    const double gx = 0 + RayonArc * LibCosDegresEntier(g);
    const double gy = butY + RayonArc * LibSinDegresEntier(g);
    k.Direction = AngleVers(k.X, k.Y, Arrondi(gx), Arrondi(gy));
    k.Vitesse = LibMin(Arrondi(LibDistance(k.X, k.Y, gx, gy)), 8);
    if (ALaBalle(m, k)) {
        if (std::fabs(m.Balle.VX) < LibPrecision && std::fabs(m.Balle.VY) < LibPrecision) {
            RelanceGardien(m, t, o);
        } else {
            k.Frappe = true;  // a touch at strength 0 stops the ball
            k.Force = 0;
        }
    } else if (DistanceBalle(m, k) < RayonChasse && AdversaireBalle(m, o) > SortieLibre) {
        CourtALaBalle(m, k);
    }
}

void JoueurDeChamp(TMatch& m, TEquipe& t, const TEquipe& o, int i, int etatJeu) {
    TJoueur& p = t[i];
    const TModuleMaelys& module = m.Modules.Maelys;
    p.Frappe = false;
    if (Random(m.Hasard, 100) > 95) {
        p.Vitesse = 4 + Random(m.Hasard, 4);
        p.Direction = Random(m.Hasard, 360);
    }
    if (etatJeu == 1) {
        p.Vitesse = 8;
        p.Direction = AngleVers(p.X, p.Y, module.ZonesOffensives[i].X, module.ZonesOffensives[i].Y);
    } else if (etatJeu == 2) {
        p.Vitesse = 8;
        p.Direction = AngleVers(p.X, p.Y, module.ZonesDefensives[i].X, module.ZonesDefensives[i].Y);
    }
    if (DistanceBalle(m, p) < RayonChasse) CourtALaBalle(m, p);
    if (ALaBalle(m, p)) DecisionBalle(m, t, o, i);
}

void DecisionBalle(TMatch& m, TEquipe& t, const TEquipe& o, int i) {
    TJoueur& p = t[i];
    TPoint cible{};
    if (TirPossible(m, t, o, i, cible)) {
        p.AngleFrappe = Cap(p.X, p.Y, cible.X, cible.Y);
        p.Force = 26;
        p.Frappe = true;
        p.Direction = 8;  // eight degrees, whatever the shot's heading
        return;
    }
    int marqueur = DistanceMarqueur(t, o, i);
    if (marqueur < Presse && marqueur > AdversaireBalle(m, o)) {
        SousPression(m, t, o, i);
        return;
    }
    Dribble(m, p);
}

int DistanceMarqueur(const TEquipe& t, const TEquipe& o, int i) {
    int plusPres = 800;
    for (const TJoueur& j : o) plusPres = LibMin(plusPres, Arrondi(LibDistance(t[i].X, t[i].Y, j.X, j.Y)));
    return plusPres;
}

int AdversaireBalle(const TMatch& m, const TEquipe& o) {
    int plusPres = 800;
    for (const TJoueur& j : o) plusPres = LibMin(plusPres, Arrondi(DistanceBalle(m, j)));
    return plusPres;
}

bool LigneDegagee(const TEquipe& o, TPoint p, TPoint q) {
    const TDroite ligne = LibDroite(p.X, p.Y, q.X, q.Y);
    bool trouve = false;
    double ecartMin = 0;
    TPoint piedMin{};
    for (const TJoueur& j : o) {
        TPoint pied = LibIntersectionDroites(ligne, LibPerpendiculaire(ligne, j.X, j.Y));
        if (!LibPointSurSegment(p.X, p.Y, q.X, q.Y, pied.X, pied.Y)) continue;
        double ecart = LibDistance(j.X, j.Y, pied.X, pied.Y);
        if (!trouve || ecart < ecartMin) {
            trouve = true;
            ecartMin = ecart;
            piedMin = pied;
        }
    }
    if (!trouve) return true;
    return LibDistance(p.X, p.Y, piedMin.X, piedMin.Y) / 2 < ecartMin;
}

bool TirPossible(const TMatch& m, const TEquipe& t, const TEquipe& o, int i, TPoint& cible) {
    const TPoint depart{double(t[i].X), double(t[i].Y)};
    const TPoint cibles[3] = {{640, double(m.Terrain.ButBas + 5)},
                              {640, double(m.Terrain.ButHaut - 5)},
                              {640, double(m.Terrain.ButCentre)}};
    bool possible = false;
    for (const TPoint& c : cibles) {
        if (LigneDegagee(o, depart, c)) {
            possible = true;
            cible = c;
        }
    }
    return possible;
}

int ChoixPartenaire(const TMatch& m, const TEquipe& t, const TEquipe& o, int i) {
    int choisi = -1;
    int meilleur = 0;
    for (int j = 1; j <= 6; ++j) {
        if (j == i) continue;
        if (!LigneDegagee(o, TPoint{double(t[i].X), double(t[i].Y)}, TPoint{double(t[j].X), double(t[j].Y)}))
            continue;
        int marqueur = DistanceMarqueur(t, o, j);
        // passed over when his nearest opponent plus 30 needs the strongest kick
        if (ForcePourDistance(m, marqueur + 30).AuMaximum) continue;
        if (marqueur > meilleur) {
            meilleur = marqueur;
            choisi = j;
        }
    }
    return choisi;
}

}  // namespace Maelys

const TModuleStrategie ModuleMaelys{"Maelys", Maelys::PositionneEquipe, Maelys::CalculeActions};
