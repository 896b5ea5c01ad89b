#include "strategies/Orvin.h"

#include <cmath>

#include "lib/Arrondi.h"
#include "lib/Lib.h"
#include "lib/Str.h"
#include "match/Ballon.h"
#include "match/Decision.h"
#include "strategies/OrvinInterne.h"

const TModuleStrategie ModuleOrvin{"Orvin", Orvin::PositionneEquipe, Orvin::CalculeActions};

namespace Orvin {

namespace {

// Position tables, one number per player.
constexpr const char* EngagementX = "0020,0120,0120,0280,0280,0280";
constexpr const char* EngagementY = "0000,0100,-100,090,-090,0000";
constexpr const char* AttaqueX = "0030,0280,0380,0530,0530,0570";
constexpr const char* AttaqueY = "0000,0000,-000,0160,-160,0000";
constexpr const char* DefenseX = "0030,0050,0050,0080,0080,0070";
constexpr const char* DefenseY = "0000,0050,-050,0035,-035,0000";

constexpr std::int32_t Loin = 800;  // farther than anything on the pitch

// The eight directions the supporting runs try, in order.
constexpr int DirectionsSoutien[8] = {90, 270, 315, 45, 0, 225, 135, 180};

double Distance(TZone p, TZone q) { return LibDistance(p.X, p.Y, q.X, q.Y); }

double DistanceBalleReelle(const TMatch& m, const TJoueur& j) { return LibDistance(j.X, j.Y, m.Balle.X, m.Balle.Y); }

TZone Decale(TZone p, int rayon, int angle) {
    return {p.X + Arrondi(rayon * LibCosDegresEntier(angle)), p.Y + Arrondi(rayon * LibSinDegresEntier(angle))};
}

// The freest of the eight points at the given radius around player i; his own spot if none scores.
TZone MeilleurEspace(const TContexte& c, int i, int rayon) {
    TZone meilleur = Position(c.T[i]);
    std::int32_t score = 0;
    for (int a : DirectionsSoutien) {
        TZone q = Decale(Position(c.T[i]), rayon, a);
        std::int32_t s = LibMin(DistanceAdversaire(c, q), DistancePartenaire(c, q));
        if (s > score) {
            score = s;
            meilleur = q;
        }
    }
    return meilleur;
}

}  // namespace

TContexte Contexte(TMatch& m, TEquipe& equipe, const TEquipe& adversaires) {
    return TContexte{m, equipe, adversaires, m.Modules.Orvin};
}

std::int32_t Cap(double px, double py, double qx, double qy) {
    return LibAngleArrondi(qx, qy, px, py);
}

TZone PointBalle(const TMatch& m) { return {Arrondi(m.Balle.X), Arrondi(m.Balle.Y)}; }

TZone Position(const TJoueur& j) { return {j.X, j.Y}; }

// ---- Placement ----

void PositionneEquipe(TMatch& m, TEquipe& placements, bool engagement) {
    TModuleOrvin& v = m.Modules.Orvin;
    v.Receveur = 0;
    for (int n = 1; n <= 6; ++n) {
        placements[n].X = StrMotNEntier(EngagementX, ',', n);
        placements[n].Y = StrMotNEntier(EngagementY, ',', n);
        placements[n].Direction = 0;
        placements[n].Vitesse = 0;
        v.ZoneAttaque[n] = {StrMotNEntier(AttaqueX, ',', n), StrMotNEntier(AttaqueY, ',', n)};
        v.ZoneDefense[n] = {StrMotNEntier(DefenseX, ',', n), StrMotNEntier(DefenseY, ',', n)};
    }
    if (engagement) {
        placements[6].X = 320;
        placements[6].Y = 0;
    }
}

// ---- Decision ----

void CalculeActions(TMatch& m, TEquipe& equipe, const TEquipe& adversaires) {
    TContexte c = Contexte(m, equipe, adversaires);
    PrologueTick(c);
    Gardien(c);
    TableDesRoles(c);
    SuiviPasse(c);
}

// Default wishes for everybody, and who is at the ball.
void PrologueTick(TContexte& c) {
    c.V.BalleCampAdverse = c.M.Balle.X > 320;
    c.V.PorteurBalle = 0;
    const TBalleArrondie balle = BalleArrondie(c.M);
    bool nousALaBalle = false;
    for (int i = 1; i <= 6; ++i) {
        TJoueur& j = c.T[i];
        c.V.AdversaireMarque[i] = false;
        j.Frappe = true;
        j.Force = 0;
        j.AngleFrappe = j.Direction;
        j.Vitesse = 8;
        if (APortee(balle, j.X, j.Y)) {
            nousALaBalle = true;
            c.V.PorteurBalle = i;
        }
    }
    bool euxALaBalle = false;
    for (int j = 1; j <= 6; ++j)
        if (APortee(balle, c.O[j].X, c.O[j].Y)) euxALaBalle = true;
    c.V.EtatBalle = (nousALaBalle ? 1 : 0) + (euxALaBalle ? 2 : 0);
}

namespace {

// A goalkeeper at the ball with nobody to pass to clears towards the wing on the ball's side.
void Degagement(TContexte& c) {
    TJoueur& k = c.T[1];
    const TBalle& b = c.M.Balle;
    const TZone balle = PointBalle(c.M);
    const int portee = c.M.DistancesFrappe[NombreForces];
    auto libre = [&](int a) {
        TZone q{Arrondi(b.X + portee * LibCosDegresEntier(a)), Arrondi(b.Y + portee * LibSinDegresEntier(a))};
        return PasseLibre(c, balle, q);
    };
    if (b.Y > 0) {
        k.AngleFrappe = 50 + Random(c.M.Hasard, 40);
        for (int a = 90; a >= 30; --a)
            if (libre(a)) k.AngleFrappe = a;
    } else {
        k.AngleFrappe = -50 - Random(c.M.Hasard, 40);
        for (int a = -90; a <= 30; ++a)
            if (libre(a)) k.AngleFrappe = a;
    }
}

// The goalkeeper at the ball passes or clears, always at full strength.
void GardienALaBalle(TContexte& c) {
    TJoueur& k = c.T[1];
    const TBalle& b = c.M.Balle;
    int r = MeilleurReceveur(c, 1);
    k.Force = NombreForces;
    if (r == -1) {
        for (int i = 2; i <= 6; ++i) {
            const TJoueur& t = c.T[i];
            if (LibDistance(k.X, k.Y, t.X, t.Y) < c.M.DistancesFrappe[NombreForces] &&
                PasseLibre(c, PointBalle(c.M), Position(t)) && DistanceAdversaire(c, Position(t)) > 60) {
                r = i;
                k.AngleFrappe = Cap(b.X, b.Y, t.X, t.Y);
                k.Force = NombreForces;
            }
        }
    } else {
        k.AngleFrappe = Cap(b.X, b.Y, c.T[r].X, c.T[r].Y);
    }
    if (r == -1) Degagement(c);
}

}  // namespace

// The goalkeeper keeps to an arc 60 in front of the goal centre, facing the ball.
void Gardien(TContexte& c) {
    TJoueur& k = c.T[1];
    const TBalle& b = c.M.Balle;
    const int centre = c.M.Terrain.ButCentre;
    k.AngleFrappe = k.Y > 0 ? 80 : -80;
    int g = Cap(0, centre, b.X, b.Y);
    double gx = 60 * LibCosDegresEntier(g);
    double gy = centre + 60 * LibSinDegresEntier(g);
    k.Direction = AngleVers(k.X, k.Y, Arrondi(gx), Arrondi(gy));
    k.Vitesse = LibMin(Arrondi(LibDistance(k.X, k.Y, gx, gy)), 8);
    if (BalleProche(c.M, k.X, k.Y)) {
        GardienALaBalle(c);
        return;
    }
    if (DistanceBalleReelle(c.M, k) < 320 && (b.Y < 80 && b.Y > -80) && SortieGardien(c) &&
        (c.V.EtatBalle == 0 || c.V.EtatBalle == 2)) {
        k.Direction = Cap(k.X, k.Y, b.X, b.Y);
        k.Vitesse = 8;
    }
}

namespace {

// Ball in our half: chaser and defensive points, or support and marking around our carrier.
void RoleCampPropre(TContexte& c, int i, int chasseur) {
    TModuleOrvin& v = c.V;
    if (v.EtatBalle == 0 || v.EtatBalle == 2) {
        if (i == chasseur) return Intercepte(c, i);
        switch (i) {
            case 2:
            case 3: return SurveilleAttaquant(c, i);
            case 4: return OrienteVers(c, i, v.ZoneDefense[4]);
            case 5: return CouvreAxe(c, i, v.ZoneDefense[5].X + 80);
            default: return OrienteVers(c, i, v.ZoneDefense[6]);
        }
    }
    if (i == v.PorteurBalle) return PorteurDeBalle(c, i);
    if (v.EtatBalle == 1) return Soutien(c, i);
    switch (i) {
        case 2: return SurveilleAttaquant(c, i);
        case 3: return CouvreAxe(c, i, v.ZoneDefense[3].X + 80);
        default: return Marque(c, i);
    }
}

// Ball in their half: chaser and zones, or runs, calls and cover around our carrier.
void RoleCampAdverse(TContexte& c, int i, int chasseur) {
    TModuleOrvin& v = c.V;
    if (v.EtatBalle == 0 || v.EtatBalle == 2) {
        if (i == chasseur) return Intercepte(c, i);
        switch (i) {
            case 2: return OrienteVers(c, i, v.ZoneDefense[2]);
            case 3: return OrienteVers(c, i, v.EtatBalle == 0 ? v.ZoneAttaque[3] : v.ZoneDefense[3]);
            case 4: return SurveilleAttaquant(c, i);
            default: return v.EtatBalle == 0 ? Soutien(c, i) : Marque(c, i);
        }
    }
    if (i == v.PorteurBalle) return PorteurDeBalle(c, i);
    if (v.EtatBalle == 1) {
        switch (i) {
            case 2:
            case 3: return Repli(c, i);
            case 4: return v.PorteurBalle == 6 ? Appel(c, 4, 6) : Attaquant(c, i);
            case 5: return Attaquant(c, i);
            default: return Appel(c, 6, v.PorteurBalle);
        }
    }
    switch (i) {
        case 2:
        case 3: return OrienteVers(c, i, v.ZoneDefense[i]);
        case 4: return SurveilleAttaquant(c, i);
        default: return Soutien(c, i);
    }
}

}  // namespace

// Field players 2 to 6 in order: the half of the ball and who is at it choose each one's role.
void TableDesRoles(TContexte& c) {
    const TModuleOrvin& v = c.V;
    const bool personneANous = v.EtatBalle == 0 || v.EtatBalle == 2;
    int chasseur = -1;
    if (personneANous) chasseur = v.BalleCampAdverse ? JoueurProcheBalle(c) : DefenseurProcheBalle(c);
    for (int i = 2; i <= 6; ++i) {
        if (v.BalleCampAdverse)
            RoleCampAdverse(c, i, chasseur);
        else
            RoleCampPropre(c, i, chasseur);
    }
}

// The last receiver of a pass runs at the ball until he reaches it or 25 ticks have gone.
void SuiviPasse(TContexte& c) {
    TModuleOrvin& v = c.V;
    if (v.Receveur == 0) return;
    v.CompteurPasse += 1;
    TJoueur& r = c.T[v.Receveur];
    if (v.CompteurPasse == 26 || BalleProche(c.M, r.X, r.Y)) {
        v.CompteurPasse = 0;
        v.Receveur = 0;
        return;
    }
    TZone balle = PointBalle(c.M);
    r.Vitesse = 8;
    r.Direction = AngleVers(r.X, r.Y, balle.X, balle.Y);
}

// ---- Behaviours of field player i ----

// Runs to where the ball will be after as many ticks as he needs at 8 a tick.
void Intercepte(TContexte& c, int i) {
    TJoueur& j = c.T[i];
    const TBalle& b = c.M.Balle;
    int n = Arrondi(DistanceBalleReelle(c.M, j)) / 8;
    double px = b.X, py = b.Y, vx = b.VX, vy = b.VY;
    for (int k = 0; k < n; ++k) {
        px += vx;
        py -= vy;  // the ball's VY keeps the world's sign
        vx *= 0.9;
        vy *= 0.9;
    }
    j.Direction = Cap(j.X, j.Y, px, py);
}

int AdversaireLePlusBas(const TContexte& c) {
    int choisi = 0;
    std::int32_t xMin = 640;
    for (int j = 1; j <= 6; ++j) {
        if (c.O[j].X < xMin) {
            xMin = c.O[j].X;
            choisi = j;
        }
    }
    return choisi;
}

// Shadows the opponent deepest in our half; with all of them on our goal line at 640, the first.
void SurveilleAttaquant(TContexte& c, int i) {
    int j = AdversaireLePlusBas(c);
    if (j == 0) j = 1;
    OrienteVers(c, i, Position(c.O[j]));
}

// Stands on the line from the own goal centre through the ball, no farther out than cap.
void CouvreAxe(TContexte& c, int i, std::int32_t cap) {
    const TBalle& b = c.M.Balle;
    std::int32_t e = LibMin(Arrondi(b.X), cap);
    std::int32_t y = (b.X >= 1 || b.X <= -1) ? Arrondi(b.Y / b.X * e) : 0;
    OrienteVers(c, i, {e, y});
}

// Unmarked: back to his attacking position; marked: to the freest spot 20 away.
void Soutien(TContexte& c, int i) {
    if (Marquage(c, i) > 20) return OrienteVers(c, i, c.V.ZoneAttaque[i]);
    OrienteVers(c, i, MeilleurEspace(c, i, 20));
}

// Near the far post or free: towards it on the ball's side; otherwise to the freest spot 60 away.
void Attaquant(TContexte& c, int i) {
    const TJoueur& j = c.T[i];
    if (LibDistance(j.X, j.Y, 605, 70) < 80 || Marquage(c, i) > 60) {
        if (c.M.Balle.Y > 0)
            OrienteVers(c, i, {605, 70});
        else
            OrienteVers(c, i, {605, -70});
        return;
    }
    OrienteVers(c, i, MeilleurEspace(c, i, 60));
}

// A supporting run to a free spot 80 from teammate n, sweeping from straight back towards the middle.
void Appel(TContexte& c, int i, int n) {
    const TJoueur& a = c.T[n];
    const int s = a.Y > 0 ? 22 : -22;
    TZone cible{a.X - 80, a.Y};
    std::int32_t meilleur = 0;
    for (int k = 0; k < 8; ++k) {
        TZone q = Decale(Position(a), 80, 180 + k * s);
        std::int32_t r = DistanceAdversaire(c, q);
        if (r > meilleur && q.X < 640 && q.Y < 240 && q.Y > -240 && PasseLibre(c, Position(a), q)) {
            cible = q;
            meilleur = r;
        }
    }
    OrienteVers(c, i, cible);
}

// Takes the free opponent nearest the own goal and stands 20 in front of him on his way there.
void Marque(TContexte& c, int i) {
    const int centre = c.M.Terrain.ButCentre;
    int choisi = 0;
    std::int32_t dMin = Loin;
    for (int j = 1; j <= 6; ++j) {
        if (c.V.AdversaireMarque[j]) continue;
        std::int32_t d = Arrondi(LibDistance(c.O[j].X, c.O[j].Y, 0, centre));
        if (d < dMin) {
            dMin = d;
            choisi = j;
        }
    }
    if (choisi == 0) return;  // cannot happen on the pitch: everybody is within 800 of the goal
    c.V.AdversaireMarque[choisi] = true;
    const TJoueur& o = c.O[choisi];
    TZone mq = Decale(Position(o), 20, AngleVers(o.X, o.Y, 0, centre));
    if (!PasseLibre(c, Position(c.T[i]), mq)) mq.Y = mq.Y > 0 ? mq.Y - 30 : mq.Y + 30;
    if (LibDistance(mq.X, mq.Y, 0, centre) > 150) mq = {mq.X / 2, mq.Y / 2};
    OrienteVers(c, i, mq);
}

// Defenders hang back while we hold the ball in their half.
void Repli(TContexte& c, int i) {
    if (c.V.PorteurBalle < 4) return OrienteVers(c, i, c.V.ZoneDefense[i]);
    Soutien(c, i);
    int j = AdversaireLePlusBas(c);
    std::int32_t xMin = j == 0 ? 640 : c.O[j].X;
    if (c.T[i].X + 30 > xMin) OrienteVers(c, i, c.V.ZoneDefense[i]);
}

// ---- Shared tests ----

std::int32_t DistanceBalle(const TContexte& c, int i) { return Arrondi(DistanceBalleReelle(c.M, c.T[i])); }

namespace {

// The smallest of the six rounded distances from p. On whole coordinates the
// squares are exact and the rounded root grows with them, so the root of the
// smallest square rounds to the smallest rounded distance.
std::int32_t DistanceLaPlusCourte(const TEquipe& e, TZone p) {
    std::int64_t carreMin = -1;
    for (const TJoueur& j : e) {
        const std::int64_t dx = p.X - j.X, dy = p.Y - j.Y;
        const std::int64_t carre = dy * dy + dx * dx;
        if (carreMin < 0 || carre < carreMin) carreMin = carre;
    }
    return LibMin(Loin, Arrondi(std::sqrt(static_cast<double>(carreMin))));
}

}  // namespace

std::int32_t DistancePartenaire(const TContexte& c, TZone p) { return DistanceLaPlusCourte(c.T, p); }

std::int32_t DistanceAdversaire(const TContexte& c, TZone p) { return DistanceLaPlusCourte(c.O, p); }

std::int32_t Marquage(const TContexte& c, int i) { return DistanceAdversaire(c, Position(c.T[i])); }

// On the exact distances, unlike the distance searches above.
int AdversaireProche(const TContexte& c, TZone p) {
    int choisi = 0;
    double dMin = Loin;
    for (int j = 1; j <= 6; ++j) {
        double d = Distance(p, Position(c.O[j]));
        if (d < dMin) {
            dMin = d;
            choisi = j;
        }
    }
    return choisi;
}

namespace {

// The segment p-q of a pass or a run, tested against the six opponents. The
// prepared line is made on the first opponent that needs it.
struct TSegmentOrvin {
    TZone P, Q;
    std::int64_t Longueur2;  // |q - p|^2
    bool Prepare = false;
    TSegmentPrepare S;  // written when Prepare is set, not before (no zeroing of 160 bytes per lane)
    TSegmentOrvin(TZone p, TZone q)
        : P(p), Q(q), Longueur2(std::int64_t{q.X - p.X} * (q.X - p.X) + std::int64_t{q.Y - p.Y} * (q.Y - p.Y)) {}
};

// Opponent j's distance to the segment (p != q): the foot of the perpendicular
// must lie on it, else Loin.
std::int32_t DistanceAuSegmentPrepare(const TContexte& c, int j, TSegmentOrvin& s) {
    const TJoueur& o = c.O[j];
    if (!s.Prepare) {
        s.S = LibPrepareSegment(s.P.X, s.P.Y, s.Q.X, s.Q.Y);
        s.Prepare = true;
    }
    TPoint pied;
    if (!LibPiedSurSegment(s.S, o.X, o.Y, pied)) return Loin;
    return Arrondi(LibDistance(pied.X, pied.Y, o.X, o.Y));
}

// Where opponent j stands against the segment, on whole numbers (exact): with
// u = q - p, Produit is |u| times his signed distance to the whole line, AvantP
// |u| times the way along from p to his foot, ApresQ |u| times the way back from q.
struct TMesure {
    std::int64_t Produit, AvantP, ApresQ;
};

TMesure Mesure(const TJoueur& o, const TSegmentOrvin& s) {
    const std::int64_t ux = s.Q.X - s.P.X, uy = s.Q.Y - s.P.Y;
    const std::int64_t avantP = ux * (o.X - s.P.X) + uy * (o.Y - s.P.Y);
    return {ux * (o.Y - s.P.Y) - uy * (o.X - s.P.X), avantP, s.Longueur2 - avantP};
}

// He stands at least quarts/4 from the segment's whole line.
bool LoinDeLaLigne(const TSegmentOrvin& s, const TMesure& m, std::int64_t quarts) {
    return 16 * m.Produit * m.Produit >= quarts * quarts * s.Longueur2;
}

// The foot of his perpendicular falls a quarter or more beyond an end: the
// distance is Loin. The foot computed above lies within a millionth of the
// exact one, far inside these quarters.
bool PiedDehors(const TSegmentOrvin& s, const TMesure& m) {
    return (m.AvantP < 0 && 16 * m.AvantP * m.AvantP >= s.Longueur2) ||
           (m.ApresQ < 0 && 16 * m.ApresQ * m.ApresQ >= s.Longueur2);
}

// The foot falls a quarter or more inside both ends: it lies on the segment.
bool PiedDedans(const TSegmentOrvin& s, const TMesure& m) {
    return m.AvantP > 0 && 16 * m.AvantP * m.AvantP >= s.Longueur2 && m.ApresQ > 0 &&
           16 * m.ApresQ * m.ApresQ >= s.Longueur2;
}

// The distance to the line |Produit| / |u| rounded, when it lies at least 1/64
// from a half (the computed distance is within a millionth of it, so it rounds
// the same way); false when it is left to the computation.
bool DistanceArrondie(const TSegmentOrvin& s, const TMesure& m, std::int32_t& distance) {
    const std::int64_t a = m.Produit < 0 ? -m.Produit : m.Produit;
    // A guess in single precision (the checks below prove it or hand over).
    const auto k = static_cast<std::int64_t>(static_cast<float>(a) / std::sqrt(static_cast<float>(s.Longueur2)) + 0.5f);
    const std::int64_t haut = 64 * k + 31, bas = 64 * k - 31;  // 64 times k + 1/2 - 1/64 and k - 1/2 + 1/64
    const std::int64_t a2 = 4096 * a * a;                        // 64 times the distance, squared, times |u|^2
    if (a2 > haut * haut * s.Longueur2) return false;
    if (bas > 0 && a2 < bas * bas * s.Longueur2) return false;
    distance = static_cast<std::int32_t>(k);
    return true;
}

// Opponent j's distance to the segment (p != q), as DistanceAuSegmentPrepare
// gives it, from whole numbers where they settle it.
std::int32_t DistanceJugee(const TContexte& c, int j, TSegmentOrvin& s, const TMesure& m) {
    if (PiedDehors(s, m)) return Loin;
    std::int32_t d;
    if (PiedDedans(s, m) && DistanceArrondie(s, m, d)) return d;
    return DistanceAuSegmentPrepare(c, j, s);
}

}  // namespace

std::int32_t DistanceAuSegment(const TContexte& c, int j, TZone p, TZone q) {
    if (p == q) return Loin;
    TSegmentOrvin s(p, q);
    return DistanceJugee(c, j, s, Mesure(c.O[j], s));
}

// The smallest distance; an opponent known to round to at least the smallest
// so far (from e - 1/4 on) is passed over. Once the smallest is down to
// plancher the answer is only known to be at most plancher (the callers keep
// a lane only when it beats the best so far).
std::int32_t EcartLigne(const TContexte& c, TZone p, TZone q, std::int32_t plancher) {
    std::int32_t e = Loin;
    if (p == q) return e;
    TSegmentOrvin s(p, q);
    int j = 0;
    for (const TJoueur& o : c.O) {  // opponents 1 to 6
        ++j;
        if (!(e > plancher)) break;
        const TMesure m = Mesure(o, s);
        if (LoinDeLaLigne(s, m, 4 * std::int64_t{e} - 1) || PiedDehors(s, m)) continue;
        e = LibMin(e, DistanceJugee(c, j, s, m));
    }
    return e;
}

// The pass's length over 3.5 must stay below EcartLigne: stops at the first
// opponent too close; one known to round above that length (from + 3/4 on) is
// not. Where the foot is well inside the lane, whole numbers settle it
// unless the distance lies within 1/64 of seuil + 1/2 (as in DistanceArrondie).
bool PasseLibre(const TContexte& c, TZone p, TZone q) {
    const std::int32_t seuil = Arrondi(Distance(p, q) / 3.5);
    if (!(seuil < Loin)) return false;
    if (p == q) return true;
    TSegmentOrvin s(p, q);
    const std::int64_t bas = 64 * std::int64_t{seuil} + 31, haut = bas + 2;  // 64 times seuil + 1/2 -+ 1/64
    const std::int64_t bloque = bas * bas * s.Longueur2, libre = haut * haut * s.Longueur2;
    int j = 0;
    for (const TJoueur& o : c.O) {  // opponents 1 to 6
        ++j;
        const TMesure m = Mesure(o, s);
        if (LoinDeLaLigne(s, m, 4 * std::int64_t{seuil} + 3) || PiedDehors(s, m)) continue;
        if (PiedDedans(s, m)) {
            const std::int64_t a2 = 4096 * m.Produit * m.Produit;  // 64 times the distance, squared, times |u|^2
            if (a2 <= bloque) return false;                      // rounds to seuil or less
            if (a2 >= libre) continue;                           // rounds above seuil
        }
        if (!(seuil < DistanceJugee(c, j, s, m))) return false;
    }
    return true;
}

int MeilleurReceveur(const TContexte& c, int n) {
    int meilleur = -1;
    std::int32_t meilleurX = 0;
    for (int i = 2; i <= 6; ++i) {
        if (i == n) continue;
        // the three tests only read: the lane, the dearest, comes last
        std::int32_t m = Marquage(c, i);
        if (!(m > 60)) continue;
        if (ForcePourDistance(c.M, m).AuMaximum) continue;
        if (!PasseLibre(c, Position(c.T[n]), Position(c.T[i]))) continue;
        if (c.T[i].X > meilleurX || c.T[i].X > 400) {
            meilleur = i;
            meilleurX = c.T[i].X;
        }
    }
    return meilleur;
}

int JoueurProcheBalle(const TContexte& c) {
    int choisi = -1;
    std::int32_t dMin = Loin;
    for (int i = 1; i <= 6; ++i) {
        std::int32_t d = DistanceBalle(c, i);
        if (d < dMin) {
            dMin = d;
            choisi = i;
        }
    }
    return choisi;
}

int DefenseurProcheBalle(const TContexte& c) {
    const std::int32_t xBalle = Arrondi(c.M.Balle.X);
    int choisi = -1;
    std::int32_t dMin = Loin;
    for (int i = 2; i <= 6; ++i) {
        std::int32_t d = DistanceBalle(c, i);
        if (c.T[i].X < xBalle && d < dMin) {
            dMin = d;
            choisi = i;
        }
    }
    if (choisi != -1) return choisi;
    for (int i = 2; i <= 6; ++i) {
        std::int32_t d = DistanceBalle(c, i);
        if (d < dMin) {
            dMin = d;
            choisi = i;
        }
    }
    return choisi;
}

bool SortieGardien(const TContexte& c) {
    int j = AdversaireProche(c, PointBalle(c.M));
    if (j == 0) return true;
    const TJoueur& o = c.O[j];
    for (int i = 2; i <= 6; ++i) {
        const TJoueur& t = c.T[i];
        if (t.X + 15 < o.X) {
            std::int32_t gauche = 2 * (o.X - t.X) + o.Y;
            if (gauche < 0) gauche = -gauche;
            if (gauche > (t.Y < 0 ? -t.Y : t.Y)) return false;
        }
    }
    return true;
}

void OrienteVers(TContexte& c, int i, TZone q) { c.T[i].Direction = AngleVers(c.T[i].X, c.T[i].Y, q.X, q.Y); }

}  // namespace Orvin
