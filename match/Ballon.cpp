#include "match/Ballon.h"

#include <cmath>
#include <cstdint>

#include "lib/Arrondi.h"
#include "lib/Lib.h"

namespace {

// Keeps the ball on the pitch, reversing the velocity component that hit an edge.
void RebonditSurLesBords(TBalle& b) {
    if (b.X < 0) {
        b.X = 0;
        b.VX = -b.VX;
    }
    if (b.X > 640) {
        b.X = 640;
        b.VX = -b.VX;
    }
    if (b.Y < 0) {
        b.Y = 0;
        b.VY = -b.VY;
    }
    if (b.Y > 480) {
        b.Y = 480;
        b.VY = -b.VY;
    }
}

// Watches a ball that gets nowhere and throws it in from the touchline y = 0.
void SurveilleBalleImmobile(TMatch& m) {
    if (LibDistance(m.Balle.X, m.Balle.Y, m.BalleReference.X, m.BalleReference.Y) >= 50) {
        m.CompteurImmobile = 0;
        m.BalleReference = m.Balle;
    } else {
        m.CompteurImmobile = m.CompteurImmobile + 1;
    }
    if (m.CompteurImmobile == 100) {
        m.Balle.X = 50 + Random(m.Hasard, 540);
        m.Balle.Y = 0;
        m.Balle.VX = 0;
        m.Balle.VY = 26;
    }
}

// Every player in reach who wants to kick strikes in turn; the last one wins.
void FrappesDesJoueurs(TMatch& m) {
    const TBalleArrondie balle = BalleArrondie(m);  // the kicks change its speed, not its place
    for (int k = 1; k <= 12; ++k) {
        int p = m.OrdreJoueurs[k];
        TJoueur& j = JoueurNumero(m, p);
        while (j.AngleFrappe < 0) j.AngleFrappe += 360;
        while (j.AngleFrappe >= 360) j.AngleFrappe -= 360;
        if (!(APortee(balle, j.X, j.Y) && j.Frappe && std::fabs(m.Balle.VX) < VitesseIntouchable &&
              std::fabs(m.Balle.VY) < VitesseIntouchable))
            continue;
        if (j.Force == 0) {
            m.Balle.VX = 0;
            m.Balle.VY = 0;
            continue;
        }
        if (j.Force > NombreForces || j.Force < -NombreForces) j.Force = NombreForces;
        double force = j.Force;
        m.Balle.VX = LibCosDegresEntier(j.AngleFrappe) * (p > 6 ? -force : force);
        m.Balle.VY = LibSinDegresEntier(j.AngleFrappe) * -force;
    }
}

}  // namespace

void TesteBut(TMatch& m) {
    if (240 - m.Terrain.ButHaut < m.Balle.Y && m.Balle.Y < 240 - m.Terrain.ButBas) {
        if (m.Balle.X < 2)
            m.EtatBut = 1;
        else if (m.Balle.X > 638)
            m.EtatBut = 2;
    }
}

void DeplaceBallon(TMatch& m) {
    SurveilleBalleImmobile(m);
    FrappesDesJoueurs(m);
    m.Balle.X = m.Balle.X + m.Balle.VX / 4;
    m.Balle.Y = m.Balle.Y + m.Balle.VY / 4;
    m.BalleTick = m.Balle;
    TesteBut(m);
    m.Balle.VX = m.Balle.VX * Frottement;
    m.Balle.VY = m.Balle.VY * Frottement;
    RebonditSurLesBords(m.Balle);
}

void RouleBalle(TMatch& m) {
    m.Balle.X += m.BalleTick.VX / 4;
    m.Balle.Y += m.BalleTick.VY / 4;
    TesteBut(m);
    RebonditSurLesBords(m.Balle);
}

void RemplitDistancesFrappe(TMatch& m) {
    for (int i = 1; i <= NombreForces; ++i) {
        double v = i;
        double s = 0;
        do {
            s = s + ArrondiReel(v);
            // the factor is applied at extended precision, the speed kept as a double
            v = static_cast<double>(static_cast<long double>(v) * 0.9L);
        } while (!(v < 1));
        m.DistancesFrappe[i] = Arrondi(s);
    }
}
