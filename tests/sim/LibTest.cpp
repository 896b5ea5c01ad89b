#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>

#include "Aide.h"
#include "lib/Arrondi.h"
#include "lib/Lib.h"

namespace {

struct CasAngle {
    double x, y, cx, cy, attendu;
};

TEST(LibAngle, DirectionsAroundTheCentre) {
    const CasAngle cas[] = {
        {1, 0, 0, 0, 0},     {0, 1, 0, 0, 90},    {-1, 0, 0, 0, 180}, {0, -1, 0, 0, 270},
        {5, 5, 5, 5, 0},     {-1, -1, 0, 0, 225}, {1, 1, 0, 0, 45},   {3, 4, 2, 3, 45},
        {0, 0, 1e-9, 0, 0},  {1, -1e-9, 0, 0, 0},
    };
    for (const auto& c : cas) {
        EXPECT_NEAR(LibAngle(c.x, c.y, c.cx, c.cy), c.attendu, 1e-6) << c.x << "," << c.y;
        double a = LibAngle(c.x, c.y, c.cx, c.cy);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
    }
}

TEST(LibAngle, AgreesWithAtan2EverywhereAround) {
    for (int deg = 0; deg < 360; deg += 7) {
        double r = deg * LibPi / 180;
        double x = 50 * std::cos(r), y = 50 * std::sin(r);
        double attendu = std::atan2(y, x) * 180 / LibPi;
        if (attendu < 0) attendu += 360;
        // the match's degree factor differs from pi/180 in the 12th digit
        EXPECT_NEAR(LibAngle(x, y, 0, 0), attendu, 1e-6) << deg;
    }
}

TEST(LibEcartAngle, TurnsCounterClockwiseFromSecondToFirst) {
    EXPECT_NEAR(LibEcartAngle(0, 1, 0, 0, 1, 0), 90, 1e-9);
    EXPECT_NEAR(LibEcartAngle(1, 0, 0, 0, 0, 1), 270, 1e-9);
}

TEST(LibNormaliseAngle, BringsIntoZeroTo360) {
    const double cas[][2] = {{-720, 0}, {360, 0}, {359.5, 359.5}, {-90, 270}, {725, 5}};
    for (const auto& c : cas) {
        double a = c[0];
        LibNormaliseAngle(a);
        EXPECT_DOUBLE_EQ(a, c[1]);
    }
}

TEST(LibTournerPoint, QuarterTurnAndCentre) {
    TPoint p = LibTournerPoint(10, 0, 90, 0, 0);
    EXPECT_NEAR(p.X, 0, 1e-8);
    EXPECT_NEAR(p.Y, 10, 1e-8);
    TPoint c = LibTournerPoint(7, -3, 45, 7, -3);
    EXPECT_NEAR(c.X, 7, 1e-12);
    EXPECT_NEAR(c.Y, -3, 1e-12);
    TPoint q = LibTournerPoint(60, 0, 200, 10, 0);  // beyond 180 degrees, into the third quadrant
    EXPECT_NEAR(q.X, 10 + 50 * std::cos(200 * LibPi / 180), 1e-6);
    EXPECT_NEAR(q.Y, 50 * std::sin(200 * LibPi / 180), 1e-6);
}

TEST(LibPointEllipse, PointInTheGivenDirection) {
    for (double a : {0.0, 30.0, 90.0, 135.0, 180.0, 250.0, 270.0, 300.0, -30.0}) {
        TPoint p = LibPointEllipse(a, 40, 20, 5, 5);
        // the point lies on the ellipse and in direction a from the centre
        double u = (p.X - 5) / 40, w = (p.Y - 5) / 20;
        EXPECT_NEAR(u * u + w * w, 1, 1e-9) << a;
        double vu = a;
        LibNormaliseAngle(vu);
        EXPECT_NEAR(LibAngle(p.X, p.Y, 5, 5), vu, 1e-6) << a;
    }
}

TEST(LibDroite, NormalForms) {
    TDroite d = LibDroite(0, 0, 2, 2);
    EXPECT_DOUBLE_EQ(d.A, 1);
    EXPECT_DOUBLE_EQ(d.B, -1);
    EXPECT_DOUBLE_EQ(d.C, 0);
    d = LibDroite(3, 0, 3, 5);
    EXPECT_DOUBLE_EQ(d.A, 1);
    EXPECT_DOUBLE_EQ(d.B, 0);
    EXPECT_DOUBLE_EQ(d.C, -3);
    d = LibDroite(1, 1, 1, 1);
    EXPECT_EQ(d.A, 0);
    EXPECT_EQ(d.B, 0);
    EXPECT_EQ(d.C, 0);
    d = LibDroite(0, 1, 2, 5);  // y = 2x + 1
    EXPECT_DOUBLE_EQ(d.A, 2);
    EXPECT_DOUBLE_EQ(d.C, 1);
}

TEST(LibDistanceSegment, PerpendicularOrNearestEnd) {
    const double cas[][7] = {
        {0, 0, 10, 0, 5, 3, 3},  {0, 0, 10, 0, -4, 3, 5}, {0, 0, 10, 0, 13, 4, 5},
        {2, 2, 2, 2, 5, 6, 5},   {0, 0, 0, 10, 3, 5, 3},  {0, 0, 10, 10, 0, 10, std::sqrt(50.0)},
    };
    for (const auto& c : cas)
        EXPECT_NEAR(LibDistanceSegment(c[0], c[1], c[2], c[3], c[4], c[5]), c[6], 1e-9);
    EXPECT_TRUE(LibPointSurSegment(0, 0, 10, 10, 4, 4));
    EXPECT_FALSE(LibPointSurSegment(0, 0, 10, 10, 11, 11));
}

TEST(LibIntersectionSegments, CrossingParallelAndOutside) {
    TPoint p = LibIntersectionSegments(0, 0, 2, 2, 0, 2, 2, 0);
    EXPECT_NEAR(p.X, 1, 1e-12);
    EXPECT_NEAR(p.Y, 1, 1e-12);
    p = LibIntersectionSegments(0, 0, 1, 1, 3, 0, 4, -1);
    EXPECT_EQ(p.X, LibPasDePoint);
    p = LibIntersectionSegments(0, 0, 4, 0, 0, 1, 4, 1);
    EXPECT_EQ(p.X, LibPasDePoint);
    EXPECT_EQ(p.Y, LibPasDePoint);
    p = LibIntersectionSegments(5, -5, 5, 5, 0, 0, 10, 0);  // a vertical segment
    EXPECT_NEAR(p.X, 5, 1e-12);
    EXPECT_NEAR(p.Y, 0, 1e-12);
}

TEST(LibEntre, EndsCountAsBetween) {
    EXPECT_TRUE(LibEntre(0, 0, 5, 5, 5, 5));
    EXPECT_TRUE(LibEntre(0, 0, 0, 0, 5, 5));
    EXPECT_TRUE(LibEntre(0, 0, 2, 3, 5, 5));
    EXPECT_FALSE(LibEntre(0, 0, 6, 6, 5, 5));
    EXPECT_TRUE(LibEntre(0, 1, 3, 1, 5, 1));  // along x when y does not separate
}

TEST(LibProjection, FootOfThePerpendicular) {
    TPoint f = LibProjection(LibDroite(0, 0, 10, 10), 0, 10);
    EXPECT_NEAR(f.X, 5, 1e-9);
    EXPECT_NEAR(f.Y, 5, 1e-9);
    f = LibProjection(LibDroite(0, 3, 10, 3), 4, 8);  // horizontal line
    EXPECT_NEAR(f.X, 4, 1e-9);
    EXPECT_NEAR(f.Y, 3, 1e-9);
    f = LibProjection(LibDroite(2, 0, 2, 9), 7, 7);  // vertical line
    EXPECT_NEAR(f.X, 2, 1e-9);
    EXPECT_NEAR(f.Y, 7, 1e-9);
    f = LibProjection(TDroite{0, 0, 0}, 1, 1);
    EXPECT_EQ(f.X, LibPasDePoint);
}

TEST(LibTrouverSegmentSurDroite, UnfindableLineIsFatal) {
    TCaptureErreurFatale capture;
    TPoint a, b;
    try {
        LibTrouverSegmentSurDroite(TDroite{1e-9, 1e-9, 1}, a, b);
        FAIL() << "expected a fatal error";
    } catch (const TErreurFataleTest& e) {
        EXPECT_EQ(e.Routine, "LibTrouverSegmentSurDroite");
    }
    LibTrouverSegmentSurDroite(TDroite{0, 0, 5}, a, b);
    EXPECT_EQ(a.X, LibPasDePoint);
    EXPECT_EQ(b.Y, LibPasDePoint);
}

TEST(LibHasard, BoundsInEitherOrderAllReached) {
    THasard h;
    InitialiseHasard(h, 7);
    EXPECT_EQ(LibHasard(h, 3, 3), 3);
    std::set<int> vus;
    for (int i = 0; i < 2000; ++i) {
        int v = LibHasard(h, 6, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        vus.insert(v);
    }
    EXPECT_EQ(vus.size(), 6u);
    vus.clear();
    for (int i = 0; i < 5000; ++i) vus.insert(LibHasard(h, 0, 10));
    EXPECT_EQ(vus.size(), 11u);
}

TEST(LibPerpendiculaire, ThroughThePoint) {
    TDroite p = LibPerpendiculaire(LibDroite(0, 0, 10, 10), 2, 0);
    EXPECT_NEAR(p.A * 2 + p.B * 0 + p.C, 0, 1e-12);
    EXPECT_NEAR(p.A * 1 + p.B * 1 + p.C, 0, 1e-12);  // meets y = x at (1, 1)
    p = LibPerpendiculaire(LibDroite(3, 0, 3, 5), 1, 4);
    EXPECT_EQ(p.A, 0);
    EXPECT_EQ(p.B, 1);
    EXPECT_EQ(p.C, -4);
}

// The prepared segment must give the composed routines' bits exactly: segments
// and points on the pitch (whole units, as the strategies hand them over, and
// halves), vertical, horizontal and degenerate segments, points on the line,
// at the ends, beyond them.
TEST(LibPiedSurSegment, SameBitsAsTheComposedRoutines) {
    THasard h;
    InitialiseHasard(h, 2026);
    auto coordonnee = [&](int maxi) { return Random(h, 2 * maxi + 1) - maxi + (Random(h, 4) == 0 ? 0.5 : 0.0); };
    int surLeSegment = 0, dehors = 0;
    for (int n = 0; n < 200000; ++n) {
        double x1 = coordonnee(640), y1 = coordonnee(240), x2 = coordonnee(640), y2 = coordonnee(240);
        switch (n % 8) {
            case 0: x2 = x1; break;                  // vertical
            case 1: y2 = y1; break;                  // horizontal
            case 2: x2 = x1, y2 = y1; break;         // a point
            case 3: x2 = x1 + 1, y2 = y1 + 240; break;  // steep
            default: break;
        }
        double px = coordonnee(640), py = coordonnee(240);
        if (n % 5 == 0) px = x1, py = y1;                      // at an end
        if (n % 7 == 0) px = (x1 + x2) / 2, py = (y1 + y2) / 2;  // on the line
        const TDroite l = LibDroite(x1, y1, x2, y2);
        const TPoint attendu = LibIntersectionDroites(l, LibPerpendiculaire(l, px, py));
        const bool surAttendu = LibPointExiste(attendu) && LibPointSurSegment(x1, y1, x2, y2, attendu.X, attendu.Y);
        TPoint pied{};
        const bool sur = LibPiedSurSegment(LibPrepareSegment(x1, y1, x2, y2), px, py, pied);
        ASSERT_EQ(sur, surAttendu) << x1 << "," << y1 << " " << x2 << "," << y2 << " " << px << "," << py;
        if (LibPointExiste(attendu)) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(pied.X), std::bit_cast<std::uint64_t>(attendu.X));
            ASSERT_EQ(std::bit_cast<std::uint64_t>(pied.Y), std::bit_cast<std::uint64_t>(attendu.Y));
        }
        (sur ? surLeSegment : dehors)++;
    }
    EXPECT_GT(surLeSegment, 20000);  // both answers well represented
    EXPECT_GT(dehors, 20000);
}

// The rounded heading found without the arc functions must be the long way's
// number: every whole offset the pitch allows (the strategies' AngleVers), the
// half degrees themselves and points a hair to either side of them (where the
// long way must decide), offsets with a fraction (the ball), components tiny
// against the other (LibAngle's thresholds), the centre itself.
std::int32_t AngleArrondiLong(double x, double y, double cx, double cy) {
    double a = LibAngle(x, y, cx, cy);
    LibNormaliseAngle(a);
    return Arrondi(a);
}

TEST(LibAngleArrondi, SameNumberAsTheArcFunctions) {
    for (int dx = -700; dx <= 700; ++dx)
        for (int dy = -520; dy <= 520; ++dy)
            ASSERT_EQ(LibAngleArrondi(100 + dx, -20 + dy, 100, -20), AngleArrondiLong(100 + dx, -20 + dy, 100, -20))
                << dx << "," << dy;
    THasard h;
    InitialiseHasard(h, 19);
    auto fraction = [&]() { return Random(h, 1 << 30) / double(1 << 30); };
    int bords = 0;
    for (int n = 0; n < 400000; ++n) {
        const double cx = Random(h, 641) + fraction(), cy = Random(h, 481) - 240 + fraction();
        double x, y;
        switch (n % 4) {
            case 0: {  // on or a hair beside a half degree, at any length
                const double b = (Random(h, 362) - 1 + 0.5) * LibFacteurDegre;
                const double r = 0.5 + Random(h, 800) + fraction();
                const double ecart = (Random(h, 3) - 1) * std::ldexp(1.0, -Random(h, 50));
                x = cx + r * std::cos(b + ecart);
                y = cy + r * std::sin(b + ecart);
                ++bords;
                break;
            }
            case 1:  // one component tiny or zero
                x = cx + (Random(h, 2) ? 1 : -1) * (1 + Random(h, 700));
                y = cy + (Random(h, 2) ? 1 : -1) * std::ldexp(fraction(), -Random(h, 60)) * (Random(h, 4) != 0);
                if (n % 8 == 5) {
                    const double t = x - cx;
                    x = cx + (y - cy);
                    y = cy + t;
                }
                break;
            case 2:  // the centre or next to it
                x = cx + std::ldexp(Random(h, 3) - 1.0, -Random(h, 40));
                y = cy + std::ldexp(Random(h, 3) - 1.0, -Random(h, 40));
                break;
            default:  // anywhere, with fractions
                x = Random(h, 801) - 80 + fraction();
                y = Random(h, 641) - 320 + fraction();
                break;
        }
        ASSERT_EQ(LibAngleArrondi(x, y, cx, cy), AngleArrondiLong(x, y, cx, cy))
            << std::hexfloat << x << "," << y << " " << cx << "," << cy;
    }
    EXPECT_EQ(bords, 100000);
}

}  // namespace
