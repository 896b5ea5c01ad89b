#pragma once
// Plane geometry and small arithmetic helpers shared by the match, the
// strategies and the cameras. Angles grow counter-clockwise from +x towards +y,
// in whatever frame the caller gives its points.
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
// The same for a whole number of degrees, from a table for the usual range (identical results).
double LibCosDegresEntier(int degres);
double LibSinDegresEntier(int degres);

void Echange(std::int32_t& a, std::int32_t& b);
int LibHasard(THasard& hasard, int lo, int hi);
int LibMin(int a, int b);
int LibMax(int a, int b);
double LibMinReel(double a, double b);
double LibMaxReel(double a, double b);

void LibNormaliseAngle(double& a);
double LibArcTangente(double t);  // degrees
double LibArcSinus(double v);     // radians
double LibArcCosinus(double v);   // radians
double LibAngle(double x, double y, double cx, double cy);
double LibEcartAngle(double x1, double y1, double cx, double cy, double x2, double y2);

double LibDistance(double x1, double y1, double x2, double y2);
double LibDistanceDroite(double a, double b, double c, double px, double py);
double LibDistanceSegment(double x1, double y1, double x2, double y2, double px, double py);
bool LibPointSurSegment(double x1, double y1, double x2, double y2, double px, double py);
bool LibEntre(double x1, double y1, double xm, double ym, double x2, double y2);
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
