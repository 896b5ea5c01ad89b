#include "tools/IconeSvg.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double CentreX = 64, CentreY = 60, Rayon = 34;  // the ball

std::string Nombre(double v) {
    char t[24];
    std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

// Vertex k of a regular pentagon of radius r centred on (cx, cy), the first one at angle a (radians,
// clockwise from straight up).
void Sommet(double cx, double cy, double r, double a, int k, double& x, double& y) {
    x = cx + r * std::sin(a + k * 2 * Pi / 5);
    y = cy - r * std::cos(a + k * 2 * Pi / 5);
}

std::string Pentagone(double cx, double cy, double r, double a) {
    std::string points;
    for (int k = 0; k < 5; ++k) {
        double x, y;
        Sommet(cx, cy, r, a, k, x, y);
        points += (k == 0 ? "" : " ") + Nombre(x) + "," + Nombre(y);
    }
    return "    <polygon points=\"" + points + "\"/>\n";
}

}  // namespace

// Plain shapes only (no clipping, no filters), which every icon renderer draws alike.
std::string IconeSvg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
        "  <defs>\n"
        "    <radialGradient id=\"lumiere\" cx=\"0.38\" cy=\"0.32\" r=\"0.7\">\n"
        "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#203018\" stop-opacity=\"0.5\"/>\n"
        "    </radialGradient>\n"
        "  </defs>\n"
        "  <rect x=\"4\" y=\"4\" width=\"120\" height=\"120\" rx=\"18\" fill=\"#3e8a34\"/>\n";
    // Mown stripes, kept off the rounded corners.
    for (int x = 22; x + 14 <= 106; x += 28)
        svg += "  <rect x=\"" + std::to_string(x) + "\" y=\"4\" width=\"14\" height=\"120\" fill=\"#34782b\"/>\n";
    svg += "  <ellipse cx=\"70\" cy=\"100\" rx=\"30\" ry=\"6\" fill=\"#10240e\" fill-opacity=\"0.55\"/>\n";
    svg += "  <circle cx=\"" + Nombre(CentreX) + "\" cy=\"" + Nombre(CentreY) + "\" r=\"" + Nombre(Rayon) +
           "\" fill=\"#f6f6f2\"/>\n";
    // Seams from each corner of the middle pentagon out to the ball's edge, then the black
    // pentagons: the one facing us and five around it, inside the ball.
    svg += "  <g stroke=\"#1a1a1a\" stroke-width=\"1.6\">\n";
    for (int k = 0; k < 5; ++k) {
        double x1, y1, x2, y2;
        Sommet(CentreX, CentreY, 10, 0, k, x1, y1);
        Sommet(CentreX, CentreY, Rayon, 0, k, x2, y2);
        svg += "    <line x1=\"" + Nombre(x1) + "\" y1=\"" + Nombre(y1) + "\" x2=\"" + Nombre(x2) + "\" y2=\"" +
               Nombre(y2) + "\"/>\n";
    }
    svg += "  </g>\n  <g fill=\"#1a1a1a\">\n";
    svg += Pentagone(CentreX, CentreY, 10, 0);
    for (int k = 0; k < 5; ++k) {
        const double a = Pi / 5 + k * 2 * Pi / 5;
        svg += Pentagone(CentreX + 25 * std::sin(a), CentreY - 25 * std::cos(a), 7, a + Pi);
    }
    svg += "  </g>\n";
    svg += "  <circle cx=\"" + Nombre(CentreX) + "\" cy=\"" + Nombre(CentreY) + "\" r=\"" + Nombre(Rayon) +
           "\" fill=\"url(#lumiere)\" stroke=\"#1a1a1a\" stroke-width=\"1.5\"/>\n"
           "</svg>\n";
    return svg;
}
