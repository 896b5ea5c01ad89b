#include "lib/Lib.h"

#include <cmath>

#include "lib/Arrondi.h"
#include "lib/Erreur.h"
#include "lib/Trigo.h"

namespace {

constexpr TPoint PasDePoint{LibPasDePoint, LibPasDePoint};

}  // namespace

double LibCosDegres(double degres) { return TrigoCos(degres * LibFacteurDegre); }
double LibSinDegres(double degres) { return TrigoSin(degres * LibFacteurDegre); }

TTableDegres::TTableDegres() {
    for (int d = -Borne; d <= Borne; ++d) {
        Cos[d + Borne] = LibCosDegres(d);
        Sin[d + Borne] = LibSinDegres(d);
    }
}

int LibHasard(THasard& hasard, int lo, int hi) {
    int mini = LibMin(lo, hi);
    int maxi = LibMax(lo, hi);
    return Random(hasard, maxi - mini + 1) + mini;
}

void LibNormaliseAngle(double& a) {
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
}

double LibArcTangente(double t) { return TrigoAtan(t) / LibFacteurDegre; }

double LibArcSinus(double v) {
    double c = std::sqrt(1 - v * v);
    if (std::fabs(c) >= LibPrecision) return TrigoAtan(v / c);
    return v > 0 ? LibPi / 2 : -LibPi / 2;
}

double LibArcCosinus(double v) { return LibPi / 2 - LibArcSinus(v); }

double LibAngle(double x, double y, double cx, double cy) {
    double d = LibDistance(x, y, cx, cy);
    if (std::fabs(d) < LibPrecision) return 0;
    double a = LibArcCosinus(std::fabs(cx - x) / d);
    if (std::fabs(cy - y) >= LibPrecision && y < cy) a = -a;
    if (std::fabs(cx - x) >= LibPrecision && x < cx) a = LibPi - a;
    if (std::fabs(a) < LibPrecision) a = 0;
    if (a < 0) a += 2 * LibPi;
    return a / LibFacteurDegre;
}

double LibEcartAngle(double x1, double y1, double cx, double cy, double x2, double y2) {
    double a = LibAngle(x1, y1, cx, cy) - LibAngle(x2, y2, cx, cy);
    LibNormaliseAngle(a);
    return a;
}

namespace {

// The directions of the half degrees (k + 1/2) * LibFacteurDegre, k = -1 .. 360,
// on the unit circle, at index k + 1.
struct TDemiDegres {
    double Cos[362];
    double Sin[362];
    TDemiDegres() {
        for (int k = -1; k <= 360; ++k) {
            const double b = (k + 0.5) * LibFacteurDegre;
            Cos[k + 1] = TrigoCos(b);
            Sin[k + 1] = TrigoSin(b);
        }
    }
};

// Filled before main, not at the first call: the quick path then needs no
// guard and no stack frame. (Were it used before being filled, its zeros would
// prove nothing and every heading would take the long way: the same numbers.)
const TDemiDegres DemiDegres;

// LibAngleArrondi the long way (rare: kept out of the quick path's code).
[[gnu::noinline, gnu::cold]] std::int32_t AngleArrondiCalcule(double x, double y, double cx, double cy) {
    double a = LibAngle(x, y, cx, cy);
    LibNormaliseAngle(a);
    return Arrondi(a);
}

// The rough heading from its angle within the octant (0 to 45): Debut + Sens *
// angle, by octant: 4 for dy < 0, 2 for dx < 0, 1 when |dx| < |dy|. A table
// instead of tests: the signs of the headings asked are anybody's guess, and so
// would the tests be.
constexpr double DebutOctant[8] = {0, 90, 180, 90, 360, 270, 180, 270};
constexpr double SensOctant[8] = {1, -1, -1, 1, -1, 1, 1, -1};

// The heading's degree K is guessed from a rough arc tangent, corrected by a
// step, then proved: the direction (dx, dy) lies on the inner side of both half
// degrees around K by more than a billionth of a radian (a sine times a bound
// of the length; the arc routines are far more exact than that). LibAngle's degrees
// are radians over LibFacteurDegre, so the half degrees are taken in the same
// unit. Left to the arc functions (-1 here): the point on or very near the
// centre, or a component so small, or so small against the other, that
// LibAngle's thresholds may treat it as 0.
[[gnu::always_inline]] inline std::int32_t AngleArrondiProuve(double dx, double dy) {
    const TDemiDegres& demi = DemiDegres;
    constexpr double Marge = 1e-9;
    const double ax = std::fabs(dx), ay = std::fabs(dy);
    const double d = ax + ay;  // at least the distance: every test below only grows stricter with it
    auto minuscule = [&](double c) { return (c != 0) & ((c < 1e-6) | (c < 1e-6 * d)); };
    if (!(d >= 1e-6 && d <= 1e7) || (minuscule(ax) | minuscule(ay))) [[unlikely]]
        return -1;
    // Rough degrees (within half a degree) in the octant, then around the circle.
    const double t = (ax < ay ? ax : ay) / (ax > ay ? ax : ay);
    const double octant = t * (45 + 16.26 * (1 - t));
    const int o = 4 * (dy < 0) + 2 * (dx < 0) + (ax < ay);
    const double a = DebutOctant[o] + SensOctant[o] * octant;  // 0 to 360
    int k = static_cast<int>(a + 0.5);
    // (dx, dy) must turn counter-clockwise from the half degree below k and clockwise from the one above.
    for (int pas = 0; pas < 2; ++pas) {
        const double apresBas = demi.Cos[k] * dy - demi.Sin[k] * dx;
        const double avantHaut = demi.Sin[k + 1] * dx - demi.Cos[k + 1] * dy;
        if (apresBas > Marge * d && avantHaut > Marge * d) return k;
        if (apresBas < -Marge * d && k > 0)
            --k;
        else if (avantHaut < -Marge * d && k < 360)
            ++k;
        else
            break;
    }
    return -1;
}

}  // namespace

std::int32_t LibAngleArrondi(double x, double y, double cx, double cy) {
    const std::int32_t k = AngleArrondiProuve(x - cx, y - cy);
    return k >= 0 ? k : AngleArrondiCalcule(x, y, cx, cy);
}

double LibDistanceDroite(double a, double b, double c, double px, double py) {
    return std::fabs(a * px + b * py + c) / std::sqrt(a * a + b * b);
}

double LibDistanceSegment(double x1, double y1, double x2, double y2, double px, double py) {
    TDroite l = LibDroite(x1, y1, x2, y2);
    TPoint f = LibProjection(l, px, py);
    if (LibEntre(f.X, f.Y, x1, y1, x2, y2)) return LibDistance(x1, y1, px, py);
    if (LibEntre(f.X, f.Y, x2, y2, x1, y1)) return LibDistance(x2, y2, px, py);
    return LibDistanceDroite(l.A, l.B, l.C, px, py);
}

bool LibPointSurSegment(double x1, double y1, double x2, double y2, double px, double py) {
    return std::fabs(LibDistanceSegment(x1, y1, x2, y2, px, py)) < LibPrecision;
}

TPoint LibTournerPoint(double px, double py, double angle, double cx, double cy) {
    double r = LibDistance(px, py, cx, cy);
    double a = LibAngle(px, py, cx, cy) + angle;
    return LibPointEllipse(a, r, r, cx, cy);
}

TPoint LibPointEllipse(double angle, double rx, double ry, double cx, double cy) {
    double theta = angle;
    LibNormaliseAngle(theta);
    double u = rx * LibCosDegres(90 - theta);
    double w = ry * LibSinDegres(90 - theta);
    double phi;
    if (std::fabs(w) < LibPrecision) {
        phi = std::fabs(theta - 90) < LibPrecision ? 90 : 270;
    } else {
        phi = LibArcTangente(u / w);
        if (theta >= 90 && theta < 270) phi += 180;
    }
    return {cx + rx * LibCosDegres(phi), cy + ry * LibSinDegres(phi)};
}

TDroite LibDroite(double x1, double y1, double x2, double y2) {
    if (std::fabs(x2 - x1) >= LibPrecision) {
        double m = (y2 - y1) / (x2 - x1);
        return {m, -1, ((y1 - y2) * (x2 + x1) / (x2 - x1) + (y2 + y1)) / 2};
    }
    if (std::fabs(y2 - y1) >= LibPrecision) return {1, 0, -x2};
    return {0, 0, 0};
}

bool LibYSurDroite(double x, const TDroite& d, double& y) {
    if (std::fabs(d.B) < LibPrecision) return false;
    y = (-d.A * x - d.C) / d.B;
    return true;
}

bool LibXSurDroite(double y, const TDroite& d, double& x) {
    if (std::fabs(d.A) < LibPrecision) return false;
    x = (-d.B * y - d.C) / d.A;
    return true;
}

void LibTrouverSegmentSurDroite(const TDroite& d, TPoint& p1, TPoint& p2) {
    if (d.A == 0 && d.B == 0) {
        p1 = PasDePoint;
        p2 = PasDePoint;
        return;
    }
    bool trouve1;
    bool trouve2;
    if (std::fabs(d.B) >= LibPrecision) {
        p1.X = 0;
        p2.X = 1;
        trouve1 = LibYSurDroite(0, d, p1.Y);
        trouve2 = LibYSurDroite(1, d, p2.Y);
    } else {
        p1.Y = 0;
        p2.Y = 1;
        trouve1 = LibXSurDroite(0, d, p1.X);
        trouve2 = LibXSurDroite(1, d, p2.X);
    }
    if (!trouve1 || !trouve2) ErreurFatale("LibTrouverSegmentSurDroite", "droite sans point");
}

TDroite LibPerpendiculaire(const TDroite& d, double px, double py) {
    if (std::fabs(d.B) >= LibPrecision) {
        double b = -d.A / d.B;
        return {1, b, -px - b * py};
    }
    return {0, 1, -py};
}

TPoint LibProjection(const TDroite& d, double px, double py) {
    if (d.A == 0 && d.B == 0) return PasDePoint;
    TPoint p1;
    TPoint p2;
    LibTrouverSegmentSurDroite(d, p1, p2);
    double dx = p2.X - p1.X;
    double dy = p2.Y - p1.Y;
    double v = px * dx + py * dy;
    TPoint r;
    if (std::fabs(d.A) >= LibPrecision) {
        r.Y = (d.A * v + d.C * dx) / (d.A * dy - d.B * dx);
        r.X = (-d.C - d.B * r.Y) / d.A;
    } else {
        r.Y = -d.C / d.B;
        r.X = (v - dy * r.Y) / dx;
    }
    return r;
}

TPoint LibIntersectionDroites(const TDroite& d1, const TDroite& d2) {
    double d = d1.A * d2.B - d1.B * d2.A;
    if (std::fabs(d) < LibPrecision) return PasDePoint;
    return {(d1.B * d2.C - d2.B * d1.C) / d, (d2.A * d1.C - d1.A * d2.C) / d};
}

TPoint LibIntersectionSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                               double y4) {
    TDroite l1 = LibDroite(x3, y3, x4, y4);
    TDroite l2 = LibDroite(x1, y1, x2, y2);
    TPoint p = LibIntersectionDroites(l1, l2);
    if (p.X == LibPasDePoint || p.Y == LibPasDePoint) return PasDePoint;
    if (LibPointSurSegment(x3, y3, x4, y4, p.X, p.Y) && LibPointSurSegment(x1, y1, x2, y2, p.X, p.Y)) return p;
    return PasDePoint;
}

TSegmentPrepare LibPrepareSegment(double x1, double y1, double x2, double y2) {
    TSegmentPrepare s{};
    s.X1 = x1;
    s.Y1 = y1;
    s.X2 = x2;
    s.Y2 = y2;
    const TDroite& l = s.Ligne = LibDroite(x1, y1, x2, y2);
    // LibPerpendiculaire: A and B do not depend on the point.
    if (std::fabs(l.B) >= LibPrecision) {
        s.PerpA = 1;
        s.PerpB = -l.A / l.B;
    } else {
        s.PerpA = 0;
        s.PerpB = 1;
    }
    // LibIntersectionDroites(l, perpendicular).
    s.Determinant = l.A * s.PerpB - l.B * s.PerpA;
    s.PiedPossible = !(std::fabs(s.Determinant) < LibPrecision);
    s.PerpBLigneC = s.PerpB * l.C;
    s.PerpALigneC = s.PerpA * l.C;
    if (!s.PiedPossible) return s;
    // LibProjection(l, ...) inside LibDistanceSegment: l has a point (A or B is not zero here).
    TPoint p1;
    TPoint p2;
    LibTrouverSegmentSurDroite(l, p1, p2);
    s.DX = p2.X - p1.X;
    s.DY = p2.Y - p1.Y;
    s.LigneCDX = l.C * s.DX;
    s.DiviseurProjection = l.A * s.DY - l.B * s.DX;
    s.MoinsC = -l.C;
    s.MoinsCSurB = -l.C / l.B;
    s.Norme = std::sqrt(l.A * l.A + l.B * l.B);
    return s;
}

bool LibPiedSurSegment(const TSegmentPrepare& s, double px, double py, TPoint& pied) {
    if (!s.PiedPossible) return false;
    const TDroite& l = s.Ligne;
    // The perpendicular's C, then the crossing.
    const double perpC = s.PerpA == 1 ? -px - s.PerpB * py : -py;
    pied = {(l.B * perpC - s.PerpBLigneC) / s.Determinant, (s.PerpALigneC - l.A * perpC) / s.Determinant};
    if (!LibPointExiste(pied)) return false;
    // LibDistanceSegment(X1, Y1, X2, Y2, pied): the projection of the foot, then the nearest end or the line.
    const double v = pied.X * s.DX + pied.Y * s.DY;
    TPoint f;
    if (std::fabs(l.A) >= LibPrecision) {
        f.Y = (l.A * v + s.LigneCDX) / s.DiviseurProjection;
        f.X = (s.MoinsC - l.B * f.Y) / l.A;
    } else {
        f.Y = s.MoinsCSurB;
        f.X = (v - s.DY * f.Y) / s.DX;
    }
    double d;
    if (LibEntre(f.X, f.Y, s.X1, s.Y1, s.X2, s.Y2))
        d = LibDistance(s.X1, s.Y1, pied.X, pied.Y);
    else if (LibEntre(f.X, f.Y, s.X2, s.Y2, s.X1, s.Y1))
        d = LibDistance(s.X2, s.Y2, pied.X, pied.Y);
    else
        d = std::fabs(l.A * pied.X + l.B * pied.Y + l.C) / s.Norme;
    return std::fabs(d) < LibPrecision;
}
