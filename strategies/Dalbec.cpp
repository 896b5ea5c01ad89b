// Strategy "Dalbec": placement, helpers and the decision outline. The play in
// possession is in DalbecAttaque.cpp, the play without the ball and the
// goalkeeper in DalbecDefense.cpp.
#include "strategies/Dalbec.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

#include "lib/Arrondi.h"
#include "lib/Hasard.h"
#include "lib/Lib.h"
#include "lib/Str.h"
#include "match/Decision.h"
#include "strategies/DalbecInterne.h"

namespace Dalbec {

namespace {

double DistanceBalle(const TMatch& m, const TJoueur& j) { return LibDistance(j.X, j.Y, m.Balle.X, m.Balle.Y); }

double DistanceJoueurs(const TJoueur& a, const TJoueur& b) { return LibDistance(a.X, a.Y, b.X, b.Y); }

// First player of the team closer than 16 to the ball, 0 for none.
int PremierAuBallon(const TMatch& m, const TEquipe& e) {
    // Checked from 1 to 6, so when several are near the ball the lowest number wins.
    for (int n = 1; n <= 6; ++n)
        if (DistanceBalle(m, e[n]) < DistanceAuBallon) return n;
    return 0;
}

}  // namespace

// Reads the nth comma-separated integer of table.
std::int32_t Placement(const char* table, int n) { return StrMotNEntier(table, ',', n); }

namespace {

// The field players' place tables, read once: every decision looks them up.
struct TTablesPlaces {
    static constexpr int Nombre = 5;
    const char* Tables[Nombre] = {PlaceAttaqueX, PlaceAttaqueY, PlaceLargeY, PlaceDefenseX, PlaceDefenseY};
    // Valeurs[t][k-1] holds field k of table t, the value for player k+1.
    std::int32_t Valeurs[Nombre][5];
    TTablesPlaces() {
        for (int t = 0; t < Nombre; ++t)
            for (int k = 1; k <= 5; ++k) Valeurs[t][k - 1] = StrMotNEntier(Tables[t], ',', k);
    }
};

}  // namespace

// Player n, from 2 to 6, uses field n-1; the lookup compares pointers, so any other table, even
// with the same text, is parsed on each call.
std::int32_t Place(const char* table, int n) {
    assert(n >= 2 && n <= 6);
    static const TTablesPlaces lues;
    for (int t = 0; t < TTablesPlaces::Nombre; ++t)
        if (table == lues.Tables[t]) return lues.Valeurs[t][n - 2];
    return StrMotNEntier(table, ',', n - 1);
}

// Zero counts as positive.
int Signe(double v) { return v < 0 ? -1 : 1; }

int EtatPossession(const TMatch& m, const TEquipe& T, const TEquipe& O) {
    // Our team is tried first, so a ball with players of both sides near it counts as ours.
    if (PremierAuBallon(m, T) != 0) return 1;
    if (PremierAuBallon(m, O) != 0) return 2;
    return 0;
}

int JoueurAuBallon(const TMatch& m, const TEquipe& T, const TEquipe& O) {
    int k = PremierAuBallon(m, T);
    return k != 0 ? k : PremierAuBallon(m, O);
}

int AbscisseMinAdverse(const TEquipe& O) {
    // Yields 640 when no opponent stands further back.
    int mini = 640;
    for (const TJoueur& o : O)
        if (o.X < mini) mini = o.X;
    return mini;
}

bool BalleCoteNous(const TMatch& m, const TEquipe& T, const TEquipe& O) {
    // Our field players are scanned first and an opponent must be strictly nearer to take over, so
    // a tie counts as ours; nobody within DistanceLointaine gives false.
    double mini = DistanceLointaine;
    bool nous = false;
    for (int n = 2; n <= 6; ++n) {
        double d = DistanceBalle(m, T[n]);
        if (d < mini) {
            mini = d;
            nous = true;
        }
    }
    for (int n = 1; n <= 6; ++n) {
        double d = DistanceBalle(m, O[n]);
        if (d < mini) {
            mini = d;
            nous = false;
        }
    }
    return nous;
}

int CoequipierProche(const TEquipe& T, int k) {
    // The goalkeeper and k are skipped; 0 when no team-mate is nearer than DistanceLointaine.
    double mini = DistanceLointaine;
    int choisi = 0;
    for (int n = 2; n <= 6; ++n) {
        if (n == k) continue;
        double d = DistanceJoueurs(T[k], T[n]);
        if (d < mini) {
            mini = d;
            choisi = n;
        }
    }
    return choisi;
}

int PlusProcheBalle(const TMatch& m, const TEquipe& T) {
    double mini = DistanceLointaine;
    int choisi = 0;
    for (int n = 2; n <= 6; ++n) {
        double d = DistanceBalle(m, T[n]);
        if (d < mini) {
            mini = d;
            choisi = n;
        }
    }
    return choisi;
}

int PlusProcheDerriere(const TMatch& m, const TEquipe& T) {
    double mini = DistanceLointaine;
    int choisi = 0;
    for (int n = 2; n <= 6; ++n) {
        // Only players with X strictly below the ball's count; when there is none the nearest
        // overall is taken.
        if (!(T[n].X < m.Balle.X)) continue;
        double d = DistanceBalle(m, T[n]);
        if (d < mini) {
            mini = d;
            choisi = n;
        }
    }
    return choisi != 0 ? choisi : PlusProcheBalle(m, T);
}

bool JoueurLibre(const TMatch& m, const TEquipe& T, const TEquipe& O, int k, bool ignoreBehind) {
    for (const TJoueur& o : O)
        if (DistanceJoueurs(T[k], o) < 45 && (!ignoreBehind || o.X > m.Balle.X - 2)) return false;
    return true;
}

bool LigneLibre(const TEquipe& O, double x1, double y1, double x2, double y2) {
    if (std::fabs(x1 - x2) > LibPrecision) {
        // The line is y = s x + c: from (100,0) to (300,100), s is 0.5 and c is -50, so an
        // opponent at (200,40) is 10 from it with X between, and blocks.
        double s = (y1 - y2) / (x1 - x2);
        double c = y1 - s * x1;
        for (const TJoueur& o : O)
            if (std::fabs(s * o.X + c - o.Y) < 32 && x1 < o.X && o.X < x2) return false;
    } else {
        // A vertical line uses the horizontal gap to x2 and Y strictly between y1 and y2.
        for (const TJoueur& o : O)
            if (std::fabs(o.X - x2) < 32 && y1 < o.Y && o.Y < y2) return false;
    }
    return true;
}

void ChercheReceveur(const TMatch& m, const TEquipe& T, const TEquipe& O, int& idx, bool& ahead) {
    // idx enters as the passer and leaves as the receiver, 0 for none; the nearest free,
    // reachable, clear team-mate ahead of the passer is preferred, else the nearest of them, and
    // ahead is written only when one is found.
    const int passeur = idx;
    int devant = 0, longueurDevant = 0;
    int autre = 0, longueurAutre = 0;
    for (int n = 2; n <= 6; ++n) {
        if (n == passeur || !JoueurLibre(m, T, O, n, false)) continue;
        if (ForcePourDistance(m, Arrondi(DistanceBalle(m, T[n]))).AuMaximum) continue;
        if (!LigneLibre(O, m.Balle.X, m.Balle.Y, T[n].X, T[n].Y)) continue;
        int longueur = Arrondi(LibDistance(m.Balle.X, m.Balle.Y, T[n].X, T[n].Y));
        if (T[n].X > T[passeur].X && (devant == 0 || longueur < longueurDevant)) {
            devant = n;
            longueurDevant = longueur;
        }
        if (autre == 0 || longueur < longueurAutre) {
            autre = n;
            longueurAutre = longueur;
        }
    }
    int receveur = devant != 0 ? devant : autre;
    if (receveur != 0) ahead = T[receveur].X > T[passeur].X;
    idx = receveur;
}

int PointButProche(const TMatch& m) {
    double mini = 650;
    int choisi = 0;
    // Scans the goal line x = 640 from -47 to 47; on a tie the lower point stays.
    for (int a = -47; a <= 47; ++a) {
        double d = LibDistance(m.Balle.X, m.Balle.Y, 640, a);
        if (d < mini) {
            mini = d;
            choisi = a;
        }
    }
    return choisi;
}

int GardienAdverse(const TEquipe& O) {
    double mini = 0;
    int choisi = 0;
    for (int n = 1; n <= 6; ++n) {
        // Only opponents with Y strictly within 60 of the axis count; the nearest of them to
        // (640,0) is taken.
        if (!(-60 < O[n].Y && O[n].Y < 60)) continue;
        double d = LibDistance(O[n].X, O[n].Y, 640, 0);
        if (choisi == 0 || d < mini) {
            mini = d;
            choisi = n;
        }
    }
    return choisi;
}

int ChercheTir(const TMatch& m, const TEquipe& T, const TEquipe& O, int k) {
    // Results: 0 when the ball is over 15 away or the keeper is not ahead, AucunGardien, the
    // nearest goal point when clear, else the clear point furthest in Y from the keeper, else
    // AucunAngleLibre.
    if (DistanceBalle(m, T[k]) > 15) return 0;
    int g = GardienAdverse(O);
    if (g == 0) return AucunGardien;
    if (O[g].X <= T[k].X) return 0;
    int a0 = PointButProche(m);
    if (LigneLibre(O, m.Balle.X, m.Balle.Y, 640, a0)) return a0;
    int meilleur = 0;
    int choisi = AucunAngleLibre;
    for (int a = -47; a <= 47; ++a) {
        int ecart = std::abs(O[g].Y - a);
        if (ecart > meilleur && LigneLibre(O, m.Balle.X, m.Balle.Y, 640, a)) {
            meilleur = ecart;
            choisi = a;
        }
    }
    return choisi;
}

int BalleX(const TMatch& m) { return Arrondi(m.Balle.X); }
int BalleY(const TMatch& m) { return Arrondi(m.Balle.Y); }
int SigneX(const TMatch& m) { return Signe(m.Balle.VX); }
int SigneY(const TMatch& m) { return Signe(-m.Balle.VY); }

std::int32_t FrappeParDefaut(const TMatch& m) { return AngleVers(BalleX(m), BalleY(m), 640, 20); }

// Aims n beyond the ball along the signs of its velocity: ball at (300,50) with VX and VY positive
// and n of 8 gives (308,42).
std::int32_t VersPointDevant(const TMatch& m, const TJoueur& j, int n) {
    return AngleVers(j.X, j.Y, BalleX(m) + n * SigneX(m), BalleY(m) + n * SigneY(m));
}

void CorrigeProfondeur(TMatch& m, TJoueur& j, int limite, int ty) {
    // Both corrections keep ty as target ordinate; the second replaces the first for a player
    // beyond 600.
    if (j.X < limite) j.Direction = AngleVers(j.X, j.Y, 55, ty);
    if (j.X > 600) j.Direction = AngleVers(j.X, j.Y, Random(m.Hasard, 540), ty);
}

void PositionneEquipe(TMatch& m, TEquipe& T, bool engagement) {
    for (int n = 1; n <= 6; ++n) {
        T[n].X = Placement(PlacementX, n);
        T[n].Y = Placement(PlacementY, n);
        T[n].Vitesse = 4 + Random(m.Hasard, 4);
    }
    T[1].Direction = 90;
    if (engagement) T[6].X = 320;
    T[6].AngleFrappe = AngleVers(T[6].X, T[6].Y, T[2].X, T[2].Y);
}

void CalculeActions(TMatch& m, TEquipe& T, const TEquipe& O) {
    TTour tour;
    const int h = EtatPossession(m, T, O);
    const int k = JoueurAuBallon(m, T, O);
    std::int32_t& attendu = m.Modules.Dalbec.ReceveurAttendu;
    // The remembered receiver is forgotten once he is the one at the ball.
    if (k == attendu) attendu = 0;
    // Every player starts the tick with force 8 before the branch chooses; the goalkeeper acts
    // after it whatever the state.
    for (TJoueur& j : T) j.Force = 8;
    switch (h) {
        case 1: ActionsAttaque(m, T, O, k, tour); break;
        case 0: ActionsBallonLibre(m, T, O); break;
        case 2: ActionsDefense(m, T, O, k); break;
        default: assert(false);
    }
    ActionsGardien(m, T, O, h);
}

}  // namespace Dalbec

const TModuleStrategie ModuleDalbec{"Dalbec", Dalbec::PositionneEquipe, Dalbec::CalculeActions};
