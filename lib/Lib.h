#pragma once
// Plane geometry and small arithmetic helpers shared by the match, the
// strategies and the cameras. Angles grow counter-clockwise from +x towards +y,
// in whatever frame the caller gives its points.
#include <cmath>
#include <cstdint>

#include "lib/Hasard.h"

inline constexpr double LibPrecision = 1e-8;        // below this a real counts as zero
inline constexpr double LibPasDePoint = -10000.0;   // both coordinates of a point that does not exist
inline constexpr double LibFacteurDegre = 0.01745329252;  // radians per degree, as the match uses it
inline constexpr double LibPi = 3.1415926535897932385;

struct TPoint {
    double X;
    double Y;
};

// The line A*x + B*y + C = 0.
struct TDroite {
    double A;
    double B;
    double C;
};

inline bool LibPointExiste(const TPoint& p) { return p.X != LibPasDePoint && p.Y != LibPasDePoint; }

// Sine and cosine of a heading in degrees, turned into radians with the match's factor.
double LibCosDegres(double degres);
double LibSinDegres(double degres);

// Sine and cosine of every whole degree from -1080 to 1080, computed once with the two above.
struct TTableDegres {
    static constexpr int Borne = 1080;
    double Cos[2 * Borne + 1];
    double Sin[2 * Borne + 1];
    TTableDegres();
};

inline const TTableDegres& LibTableDegres() {
    static const TTableDegres table;
    return table;
}

// The same for a whole number of degrees, from the table for its range (identical results).
inline double LibCosDegresEntier(int degres) {
    if (degres < -TTableDegres::Borne || degres > TTableDegres::Borne) return LibCosDegres(degres);
    return LibTableDegres().Cos[degres + TTableDegres::Borne];
}
inline double LibSinDegresEntier(int degres) {
    if (degres < -TTableDegres::Borne || degres > TTableDegres::Borne) return LibSinDegres(degres);
    return LibTableDegres().Sin[degres + TTableDegres::Borne];
}

inline void Echange(std::int32_t& a, std::int32_t& b) {
    std::int32_t t = a;
    a = b;
    b = t;
}
int LibHasard(THasard& hasard, int lo, int hi);
inline int LibMin(int a, int b) { return a < b ? a : b; }
inline int LibMax(int a, int b) { return a > b ? a : b; }
inline double LibMinReel(double a, double b) { return a < b ? a : b; }
inline double LibMaxReel(double a, double b) { return a > b ? a : b; }

void LibNormaliseAngle(double& a);
double LibArcTangente(double t);  // degrees
double LibArcSinus(double v);     // radians
double LibArcCosinus(double v);   // radians
double LibAngle(double x, double y, double cx, double cy);
double LibEcartAngle(double x1, double y1, double cx, double cy, double x2, double y2);
// LibAngle(x, y, cx, cy) brought into [0, 360) and rounded to whole degrees (as
// Arrondi does), found without the arc functions when the heading is clearly
// inside one degree: the same number.
std::int32_t LibAngleArrondi(double x, double y, double cx, double cy);

inline double LibDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
}
double LibDistanceDroite(double a, double b, double c, double px, double py);
double LibDistanceSegment(double x1, double y1, double x2, double y2, double px, double py);
bool LibPointSurSegment(double x1, double y1, double x2, double y2, double px, double py);
// True when (xm, ym) lies between (x1, y1) and (x2, y2), an end counting as between.
inline bool LibEntre(double x1, double y1, double xm, double ym, double x2, double y2) {
    auto nul = [](double v) { return std::fabs(v) < LibPrecision; };
    if (nul(y2 - ym) && nul(x2 - xm)) return true;
    if (nul(ym - y1) && nul(xm - x1)) return true;
    if (!nul(y2 - ym) && !nul(ym - y1)) return (y2 > ym && ym > y1) || (y2 < ym && ym < y1);
    return (x2 > xm && xm > x1) || (x2 < xm && xm < x1);
}
TPoint LibTournerPoint(double px, double py, double angle, double cx, double cy);
TPoint LibPointEllipse(double angle, double rx, double ry, double cx, double cy);

TDroite LibDroite(double x1, double y1, double x2, double y2);
bool LibYSurDroite(double x, const TDroite& d, double& y);
bool LibXSurDroite(double y, const TDroite& d, double& x);
void LibTrouverSegmentSurDroite(const TDroite& d, TPoint& p1, TPoint& p2);
TDroite LibPerpendiculaire(const TDroite& d, double px, double py);
TPoint LibProjection(const TDroite& d, double px, double py);
TPoint LibIntersectionDroites(const TDroite& d1, const TDroite& d2);
TPoint LibIntersectionSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                               double y4);

// A segment prepared for the feet of many perpendiculars: what depends only on
// the segment is computed once (the decisions test every opponent against the
// same line of pass).
struct TSegmentPrepare {
    double X1, Y1, X2, Y2;
    TDroite Ligne;           // LibDroite(X1, Y1, X2, Y2)
    bool PiedPossible;       // the line and its perpendiculars cross
    double PerpA, PerpB;     // the perpendiculars' A and B (their C depends on the point)
    double Determinant, PerpBLigneC, PerpALigneC;
    double DX, DY, LigneCDX, DiviseurProjection, MoinsC, MoinsCSurB;  // LibProjection's terms
    double Norme;            // sqrt(A*A + B*B) of the line
};

TSegmentPrepare LibPrepareSegment(double x1, double y1, double x2, double y2);

// The foot of the perpendicular from (px, py) to the segment's line, and whether
// it lies on the segment: bit for bit what
//   l = LibDroite(x1, y1, x2, y2); pied = LibIntersectionDroites(l, LibPerpendiculaire(l, px, py));
//   LibPointExiste(pied) && LibPointSurSegment(x1, y1, x2, y2, pied.X, pied.Y)
// computes.
bool LibPiedSurSegment(const TSegmentPrepare& s, double px, double py, TPoint& pied);
