#include "strategies/Quenti.h"

#include "lib/Arrondi.h"
#include "lib/Lib.h"
#include "lib/Str.h"
#include "match/Ballon.h"
#include "match/Decision.h"
#include "strategies/QuentiInterne.h"

namespace Quenti {

namespace {

constexpr const char* EngagementX = "0020,0200,0200,0280,0280,0280";
constexpr const char* EngagementY = "0000,0070,-070,0110,-110,0000";

constexpr int RayonArc = 50;     // the goalkeeper's post in front of his goal
constexpr int RayonSortie = 90;  // closer than this, the goalkeeper comes out at the ball

// Field players keep the speed drawn here until the next kick-off.
void PositionneEquipe(TMatch& m, TEquipe& t, bool engagement) {
    for (int n = 1; n <= 6; ++n) {
        t[n].X = StrMotNEntier(EngagementX, ',', n);
        t[n].Y = StrMotNEntier(EngagementY, ',', n);
        t[n].Vitesse = Random(m.Hasard, 4) + 4;
    }
    if (engagement) t[6].X = 320;
}

void CalculeActions(TMatch& m, TEquipe& t, const TEquipe&) {
    for (int n = 2; n <= 6; ++n) JoueurDeChamp(m, t, n);
    Gardien(m, t);
}

// The attacked goal's centre, high post or low post, by a draw of 0, 1 or 2.
TPoint PointDuBut(const TMatch& m, int tirage) {
    if (tirage == 0) return {640, double(m.Terrain.ButCentre)};
    if (tirage == 1) return {640, double(m.Terrain.ButHaut)};
    return {640, double(m.Terrain.ButBas)};
}

}  // namespace

int Cap(double px, double py, double qx, double qy) { return LibAngleArrondi(qx, qy, px, py); }

void JoueurDeChamp(TMatch& m, TEquipe& t, int n) {
    TJoueur& p = t[n];
    p.Frappe = true;
    p.Force = Random(m.Hasard, 26);  // 0 stops the ball at his feet
    if (n == 6) {
        p.AngleFrappe = Random(m.Hasard, 90) + 45;
    } else {
        TPoint cible = PointDuBut(m, Random(m.Hasard, 3));
        p.AngleFrappe = Cap(p.X, p.Y, cible.X, cible.Y);
    }
    if (Random(m.Hasard, 100) > 98)
        p.Direction = Random(m.Hasard, 360);
    else
        p.Direction = Cap(p.X, p.Y, m.Balle.X, m.Balle.Y);
}

void Gardien(TMatch& m, TEquipe& t) {
    TJoueur& k = t[1];
    const double butY = m.Terrain.ButCentre;
    const double bx = m.Balle.X;
    const double by = m.Balle.Y;
    int f = LibAngleArrondi(bx, by, 0, butY);
    TPoint g = LibTournerPoint(RayonArc, butY, f, 0, butY);
    k.Force = 26;
    k.Direction = AngleVers(k.X, k.Y, Arrondi(g.X), Arrondi(g.Y));
    k.Vitesse = LibMin(Arrondi(LibDistance(g.X, g.Y, k.X, k.Y)), 8);
    if (BalleProche(m, k.X, k.Y)) {
        k.AngleFrappe = by > 0 ? 45 + Random(m.Hasard, 45) : -45 - Random(m.Hasard, 45);
        k.Frappe = true;
        return;
    }
    if (LibDistance(bx, by, k.X, k.Y) < RayonSortie) {
        k.Direction = Cap(k.X, k.Y, bx, by);
        k.Vitesse = LibMin(Arrondi(LibDistance(bx, by, k.X, k.Y)), 8);
    }
}

}  // namespace Quenti

const TModuleStrategie ModuleQuenti{"Quenti", Quenti::PositionneEquipe, Quenti::CalculeActions};
