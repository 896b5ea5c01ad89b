// Strategy "Dalbec" without the ball: a loose ball is chased and the others
// push up or drop back; against an opponent at the ball one player presses,
// one covers and the others follow the ball's motion. And the goalkeeper.
#include <cassert>
#include <cmath>

#include "lib/Arrondi.h"
#include "lib/Hasard.h"
#include "lib/Lib.h"
#include "match/Decision.h"
#include "strategies/DalbecInterne.h"

namespace Dalbec {

namespace {

double DistanceBalle(const TMatch& m, const TJoueur& j) { return LibDistance(j.X, j.Y, m.Balle.X, m.Balle.Y); }

// The player who goes for the ball: the nearest behind it, else the nearest.
// When every field player is 640 or more from the ball the nearest of them
// still goes, so that somebody always does.
int Chasseur(const TMatch& m, const TEquipe& T) {
    int s = PlusProcheDerriere(m, T);
    if (s != 0) return s;
    for (int n = 2; n <= 6; ++n)
        if (s == 0 || DistanceBalle(m, T[n]) < DistanceBalle(m, T[s])) s = n;
    return s;
}

// Ready to poke the ball away in a random direction when it comes near.
void DegagementAuHasard(TMatch& m, TJoueur& j) {
    j.Frappe = true;
    j.Force = 8;
    j.AngleFrappe = Random(m.Hasard, 360);
    j.Vitesse = 8;
}

void VersPlaceDefense(TJoueur& j, int n) {
    j.Direction = AngleVers(j.X, j.Y, Place(PlaceDefenseX, n), Place(PlaceDefenseY, n));
}

// A defender more than 100 behind the most advanced opponent steps up to 90 behind him.
void MonteSurAdversaire(TJoueur& j, int n, const TEquipe& O) {
    int mini = AbscisseMinAdverse(O);
    if (j.X < mini - 100) j.Direction = AngleVers(j.X, j.Y, mini - 90, Place(PlaceLargeY, n));
}

// The loose ball is ours: the nearest goes for it, the others push up.
void BallonLibreANous(TMatch& m, TEquipe& T) {
    int s = PlusProcheBalle(m, T);
    assert(s != 0);
    T[s].AngleFrappe = FrappeParDefaut(m);
    T[s].Direction = AngleVers(T[s].X, T[s].Y, BalleX(m), BalleY(m));
    T[s].Vitesse = 8;
    T[s].Force = 7;
    const int devant = Arrondi(m.Balle.X + 100);
    for (int n = 2; n <= 6; ++n) {
        if (n == s) continue;
        TJoueur& j = T[n];
        const int cibleX = LibMax(Place(PlaceAttaqueX, n), devant);
        j.Direction = AngleVers(j.X, j.Y, cibleX, Place(PlaceAttaqueY, n));
        if (300 < j.X && j.X < 450) j.Direction = AngleVers(j.X, j.Y, cibleX, Place(PlaceLargeY, n));
        if (n == 2) j.Direction = AngleVers(j.X, j.Y, 320, 0);
        j.Frappe = true;
        j.Force = 26;
        j.AngleFrappe = FrappeParDefaut(m);
        j.Vitesse = 8;
        CorrigeProfondeur(m, j, 50, BalleY(m));
    }
}

// The loose ball is not ours: the chaser goes for it, the others drop back.
void BallonLibreAEux(TMatch& m, TEquipe& T, const TEquipe& O) {
    int s = Chasseur(m, T);
    int longueur = DistanceBalle(m, T[s]) >= 30 && LibDistance(m.Balle.X, m.Balle.Y, 0, 0) >= 70 ? 15 : 8;
    T[s].AngleFrappe = FrappeParDefaut(m);
    T[s].Direction = VersPointDevant(m, T[s], longueur);
    T[s].Vitesse = 8;
    T[s].Force = 7;
    for (int n = 2; n <= 6; ++n) {
        if (n == s) continue;
        TJoueur& j = T[n];
        VersPlaceDefense(j, n);
        MonteSurAdversaire(j, n, O);
        DegagementAuHasard(m, j);
        CorrigeProfondeur(m, j, 45, BalleY(m));
        if (m.Balle.X < 100 && -60 < m.Balle.Y && m.Balle.Y < 60) j.Direction = VersPointDevant(m, j, 8);
        if (DistanceBalle(m, j) < 70) j.Direction = VersPointDevant(m, j, 8);
    }
}

// Where the presser heads: just behind the ball, further back when he is far
// and the carrier is coming at us.
void CiblePresseur(const TMatch& m, const TJoueur& presseur, const TJoueur& porteur, int& tx, int& ty) {
    const double bx = m.Balle.X, by = m.Balle.Y;
    const int sy = SigneY(m);
    if (m.Balle.VX < 0 || porteur.Direction < 180) {
        tx = Arrondi(bx - 10);
        ty = Arrondi(by + 5 * sy);
        if (DistanceBalle(m, presseur) > 50) {
            tx = Arrondi(bx - 35);
            ty = Arrondi(by + 25 * sy);
        }
    } else {
        tx = Arrondi(bx - 4);
        ty = Arrondi(by + 4 * sy);
    }
}

// The ordinate of the line from the own goal centre to the ball at x = gx.
double OrdonneeVersBalle(const TMatch& m, int gx) {
    double q = m.Balle.X > 0 ? m.Balle.Y / m.Balle.X : 0;
    return q == 0 ? 0 : gx * q;
}

// The goalkeeper at the ball: a pass to a free team-mate ahead, else a clearance.
void GardienAuBallon(const TMatch& m, TEquipe& T, const TEquipe& O) {
    TJoueur& g = T[1];
    const int bx = BalleX(m), by = BalleY(m);
    g.Force = 26;
    g.AngleFrappe = 180;  // no pass chosen yet
    for (int n = 2; n <= 6; ++n) {
        TForcePourDistance f = ForcePourDistance(m, Arrondi(LibDistance(bx, by, T[n].X, T[n].Y)));
        if (f.Force <= 25 && T[n].X >= g.X + 10 && LigneLibre(O, m.Balle.X, m.Balle.Y, T[n].X, T[n].Y)) {
            g.AngleFrappe = AngleVers(bx, by, T[n].X, T[n].Y);
            g.Frappe = true;
            g.Force = f.Force + 2;
            break;
        }
    }
    if (g.AngleFrappe != 180) return;
    for (int a = -80; a <= 80; ++a) {
        if (LigneLibre(O, g.X, g.Y, 640, a)) {
            g.AngleFrappe = AngleVers(bx, by, 640, a);
            g.Direction = g.AngleFrappe;
            g.Frappe = true;
            g.Force = 26;
            return;
        }
    }
    g.AngleFrappe = AngleVers(bx, by, 400, 75);
    g.Direction = g.AngleFrappe;
    g.Frappe = true;
    g.Force = 26;
}

// The ball within 100: the goalkeeper comes for it and stops it, or plays it.
void GardienProche(TMatch& m, TEquipe& T, const TEquipe& O, int h, double distance) {
    TJoueur& g = T[1];
    g.Direction = AngleVers(g.X, g.Y, BalleX(m), BalleY(m));
    g.Frappe = true;
    if (h == 0 && (m.Balle.VX < 0 || m.Balle.X < 15) && !BalleCoteNous(m, T, O)) {
        if (m.Balle.X + 10 > g.X)
            g.Direction = AngleVers(g.X, g.Y, g.X, BalleY(m) + 8 * SigneY(m));
        else
            g.Direction = VersPointDevant(m, g, 8);
    }
    g.Force = 0;
    g.Vitesse = 8;
    if (distance < DistanceAuBallon) GardienAuBallon(m, T, O);
    if (LibDistance(g.X, g.Y, 0, 0) > 65) {
        double py = OrdonneeVersBalle(m, g.X);
        if (std::fabs(py) < 100)
            g.Direction = AngleVers(g.X, g.Y, 15, Arrondi(py));
        else
            g.Direction = AngleVers(g.X, g.Y, 15, 22 * Signe(py));
    }
}

// The ball 100 or more away: the goalkeeper keeps to his line, between ball and goal centre.
void GardienLoin(TMatch& m, TEquipe& T, const TEquipe& O, int h, double distance) {
    TJoueur& g = T[1];
    g.Vitesse = distance == 100 ? 7 : 2;
    double py = OrdonneeVersBalle(m, g.X);
    if (std::fabs(py) > 320) py = 320 * Signe(py);
    g.Direction = AngleVers(g.X, g.Y, 25, Arrondi(py));
    g.Force = 0;
    if (LibDistance(g.X, g.Y, 0, 0) > 65) {
        if (std::fabs(py) < 100)
            g.Direction = AngleVers(g.X, g.Y, 10, Arrondi(py));
        else
            g.Direction = AngleVers(g.X, g.Y, 10, 20 * Signe(py));
    }
    if (h == 0 && m.Balle.VX < 0 && !BalleCoteNous(m, T, O) && m.Balle.X + 10 < g.X)
        g.Direction = AngleVers(g.X, g.Y, 0, BalleY(m));
}

}  // namespace

void ActionsBallonLibre(TMatch& m, TEquipe& T, const TEquipe& O) {
    if (BalleCoteNous(m, T, O))
        BallonLibreANous(m, T);
    else
        BallonLibreAEux(m, T, O);
}

void ActionsDefense(TMatch& m, TEquipe& T, const TEquipe& O, int k) {
    assert(k >= 1 && k <= 6);
    const int s = Chasseur(m, T);
    int tx = 0, ty = 0;
    CiblePresseur(m, T[s], O[k], tx, ty);
    T[s].Vitesse = 8;
    T[s].AngleFrappe = FrappeParDefaut(m);
    T[s].Direction = AngleVers(T[s].X, T[s].Y, tx, ty);
    T[s].Force = 8;

    const int j = s == 2 ? 3 : 2;
    VersPlaceDefense(T[j], j);
    DegagementAuHasard(m, T[j]);
    CorrigeProfondeur(m, T[j], 50, BalleY(m));

    for (int n = 2; n <= 6; ++n) {
        if (n == s || (n == j && !(m.Balle.X < 90))) continue;
        TJoueur& joueur = T[n];
        if (m.Balle.VX < 0) {
            VersPlaceDefense(joueur, n);
            MonteSurAdversaire(joueur, n, O);
        } else if (m.Balle.X > 140 && m.Balle.VX > 0) {
            joueur.Direction = AngleVers(joueur.X, joueur.Y, Place(PlaceAttaqueX, n), Place(PlaceLargeY, n));
        }
        DegagementAuHasard(m, joueur);
        CorrigeProfondeur(m, joueur, 45, BalleY(m) + 8 * SigneY(m));
        if (DistanceBalle(m, joueur) < 70) joueur.Direction = VersPointDevant(m, joueur, 8);
    }
}

void ActionsGardien(TMatch& m, TEquipe& T, const TEquipe& O, int h) {
    const double distance = DistanceBalle(m, T[1]);
    if (distance < 100)
        GardienProche(m, T, O, h, distance);
    else
        GardienLoin(m, T, O, h, distance);
    T[1].Frappe = true;
}

}  // namespace Dalbec
