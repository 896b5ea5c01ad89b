// Strategy "Dalbec" in possession: the carrier shoots, dribbles, passes or
// clears; the receiver runs onto the ball; a team-mate supports the carrier;
// the others take attacking positions.
#include <cassert>

#include "lib/Arrondi.h"
#include "lib/Lib.h"
#include "match/Decision.h"
#include "strategies/DalbecInterne.h"

namespace Dalbec {

namespace {

int LongueurPasse(const TMatch& m, const TJoueur& j) {
    return Arrondi(LibDistance(m.Balle.X, m.Balle.Y, j.X, j.Y));
}

// Kicks towards (x, y) from the ball and runs the same way at full speed.
void FrappeVers(const TMatch& m, TJoueur& porteur, int x, int y) {
    porteur.AngleFrappe = AngleVers(BalleX(m), BalleY(m), x, y);
    porteur.Vitesse = 8;
    porteur.Direction = porteur.AngleFrappe;
}

// Runs towards (640, aim) pushing the ball ahead with small kicks.
void DribbleVers(TJoueur& porteur, int aim) {
    porteur.Force = 8;
    porteur.Direction = AngleVers(porteur.X, porteur.Y, 640, aim);
    porteur.Vitesse = 8;
    porteur.AngleFrappe = porteur.Direction;
}

// Close enough to goal: run at it when free and still 130 away, else shoot or pass.
void PorteurAPortee(const TMatch& m, TEquipe& T, const TEquipe& O, int k, int force, TTour& tour) {
    TJoueur& porteur = T[k];
    if (JoueurLibre(m, T, O, k, true) && force >= 15) {
        int aim = ChercheTir(m, T, O, k);
        if (aim == AucunGardien) {
            porteur.AngleFrappe = AngleVers(porteur.X, porteur.Y, 640, 0);
            porteur.Direction = porteur.AngleFrappe;
            porteur.Force = 8;
            return;
        }
        if (aim == AucunAngleLibre) aim = -60 * Signe(porteur.Y);
        DribbleVers(porteur, aim);
        return;
    }
    int aim = ChercheTir(m, T, O, k);
    int cibleX = 640;
    porteur.Force = 26;
    if (aim < 0) {
        int idx = k;
        ChercheReceveur(m, T, O, idx, tour.Devant);
        if (idx != 0 && tour.Devant) {
            porteur.Force = ForcePourDistance(m, LongueurPasse(m, T[idx])).Force + 1;
            tour.Receveur = idx;
            cibleX = T[idx].X;
            aim = T[idx].Y;
        } else {
            aim = 30 * Signe(porteur.Y);
        }
    }
    FrappeVers(m, porteur, cibleX, aim);
}

// Marked far from goal: passes to the first free team-mate tried, else clears.
void PorteurMarqueLoin(const TMatch& m, TEquipe& T, const TEquipe& O, int k, TTour& tour) {
    TJoueur& porteur = T[k];
    for (int n = 2; n <= 6; ++n) {
        if (n == k) continue;
        int longueur;
        if (T[n].X >= porteur.X || m.Balle.X > 500)
            longueur = LongueurPasse(m, T[n]);
        else if (porteur.X > 400 && T[n].X >= porteur.X - 100)
            longueur = Arrondi(LibDistance(porteur.X, porteur.Y, T[n].X, T[n].Y));
        else
            continue;
        if (JoueurLibre(m, T, O, n, false) && LigneLibre(O, m.Balle.X, m.Balle.Y, T[n].X, T[n].Y)) {
            FrappeVers(m, porteur, T[n].X, T[n].Y);
            porteur.Force = ForcePourDistance(m, longueur).Force + 1;
            tour.Receveur = n;
            return;
        }
        porteur.AngleFrappe = FrappeParDefaut(m);
        porteur.Direction = porteur.AngleFrappe;
        porteur.Vitesse = 8;
        porteur.Force = 26;
    }
}

// Out of shooting range: a pass ahead, else a dribble when free, else PorteurMarqueLoin.
void PorteurLoin(const TMatch& m, TEquipe& T, const TEquipe& O, int k, TTour& tour) {
    TJoueur& porteur = T[k];
    int idx = k;
    ChercheReceveur(m, T, O, idx, tour.Devant);
    if (idx != 0 && tour.Devant) {
        porteur.Force = ForcePourDistance(m, LongueurPasse(m, T[idx])).Force;
        tour.Receveur = idx;
        tour.Passe = true;
        FrappeVers(m, porteur, T[idx].X, T[idx].Y);
    }
    if (tour.Passe) return;
    if (JoueurLibre(m, T, O, k, true)) {
        int aim = ChercheTir(m, T, O, k);
        if (aim < 1) aim = 60 * Signe(porteur.Y);
        DribbleVers(porteur, aim);
        return;
    }
    PorteurMarqueLoin(m, T, O, k, tour);
}

void Porteur(const TMatch& m, TEquipe& T, const TEquipe& O, int k, TTour& tour) {
    T[k].Frappe = true;
    int d = Arrondi(LibDistance(T[k].X, T[k].Y, 640, 0));
    int force = ForcePourDistance(m, d).Force;
    if (force <= 25)
        PorteurAPortee(m, T, O, k, force, tour);
    else
        PorteurLoin(m, T, O, k, tour);
}

// The receiver of this tick, or the one remembered, runs onto the ball.
void Receveur(TMatch& m, TEquipe& T, int k, TTour& tour) {
    std::int32_t& attendu = m.Modules.Dalbec.ReceveurAttendu;
    if (!(tour.Receveur > 0 || (attendu > 0 && attendu != k))) return;
    if (tour.Receveur == 0) tour.Receveur = attendu;
    TJoueur& r = T[tour.Receveur];
    r.Direction = VersPointDevant(m, r, 8);
    r.Force = 8;
    r.AngleFrappe = FrappeParDefaut(m);
    r.Vitesse = 8;
    attendu = tour.Receveur;
}

// The carrier's nearest team-mate runs 60 beyond the play, towards the long axis.
// Returns him, or 0 when there is none (nobody within 640, or he is the receiver).
int Soutien(TEquipe& T, int k, const TTour& tour) {
    int s = CoequipierProche(T, k);
    if (s == 0 || s == tour.Receveur) return 0;
    const TJoueur& porteur = T[k];
    T[s].Direction = AngleVers(T[s].X, T[s].Y, LibMax(porteur.X, T[s].X) + 60, porteur.Y - 60 * Signe(porteur.Y));
    return s;
}

// Everybody else moves up, at most 100 ahead of the carrier, ready to shoot.
void PositionsAvant(TMatch& m, TEquipe& T, int k, int r, int s) {
    for (int n = 2; n <= 6; ++n) {
        if (n == k || n == r || n == s) continue;
        TJoueur& j = T[n];
        j.Direction = AngleVers(j.X, j.Y, LibMin(Place(PlaceAttaqueX, n), T[k].X + 100), Place(PlaceAttaqueY, n));
        j.Frappe = true;
        j.Force = 26;
        j.AngleFrappe = FrappeParDefaut(m);
        j.Vitesse = 8;
        CorrigeProfondeur(m, j, 50, BalleY(m));
    }
}

}  // namespace

void ActionsAttaque(TMatch& m, TEquipe& T, const TEquipe& O, int k, TTour& tour) {
    assert(k >= 1 && k <= 6);
    Porteur(m, T, O, k, tour);
    Receveur(m, T, k, tour);
    int s = Soutien(T, k, tour);
    PositionsAvant(m, T, k, tour.Receveur, s);
}

}  // namespace Dalbec
