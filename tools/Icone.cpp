/*
 * Builds the program's icon as SVG text. A rounded square of grass with darker stripes and a soft
 * shadow is clipped to the square. Then comes a white ball whose black pentagons are clipped to
 * its circle, and last a shading circle with an outline on top. Pentagone turns a centre, radius
 * and rotation into the points list of one polygon.
 */
#include "tools/Icone.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double Pi = 3.14159265358979323846;

// "x,y x,y ..." of a regular pentagon of radius r centred on (cx, cy), turned by angle (radians).
std::string Pentagone(double cx, double cy, double r, double angle) {
    std::string points;
    for (int k = 0; k < 5; ++k) {
        // Angles run clockwise from straight up because x adds sin and y subtracts cos, SVG y
        // going down; k = 0 with angle 0 gives (cx, cy - r), right above the centre.
        const double a = angle + k * 2 * Pi / 5;
        char p[40];
        std::snprintf(p, sizeof p, "%s%.2f,%.2f", k == 0 ? "" : " ", cx + r * std::sin(a), cy - r * std::cos(a));
        points += p;
    }
    return points;
}

}  // namespace

std::string IconeSvg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
        "  <defs>\n"
        "    <clipPath id=\"carre\"><rect x=\"4\" y=\"4\" width=\"120\" height=\"120\" rx=\"18\"/></clipPath>\n"
        "    <clipPath id=\"ballon\"><circle cx=\"64\" cy=\"60\" r=\"34\"/></clipPath>\n"
        "    <radialGradient id=\"lumiere\" cx=\"0.35\" cy=\"0.3\" r=\"0.75\">\n"
        "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#1c2a1a\" stop-opacity=\"0.45\"/>\n"
        "    </radialGradient>\n"
        "  </defs>\n"
        "  <g clip-path=\"url(#carre)\">\n"
        "    <rect x=\"0\" y=\"0\" width=\"128\" height=\"128\" fill=\"#3e8a34\"/>\n";
    // Mown stripes across the pitch.
    for (int i = 0; i < 8; i += 2) {
        // Stripes start at x = 0, 32, 64 and 96, each 16 wide, leaving 16-wide lighter bands
        // between them.
        char bande[120];
        std::snprintf(bande, sizeof bande, "    <rect x=\"%d\" y=\"0\" width=\"16\" height=\"128\" fill=\"#357a2c\"/>\n", i * 16);
        svg += bande;
    }
    svg += "    <ellipse cx=\"70\" cy=\"100\" rx=\"30\" ry=\"6\" fill=\"#10240e\" fill-opacity=\"0.55\"/>\n"
           "  </g>\n"
           "  <circle cx=\"64\" cy=\"60\" r=\"34\" fill=\"#f6f6f2\"/>\n"
           "  <g clip-path=\"url(#ballon)\" fill=\"#1a1a1a\">\n";
    // The black pentagon facing us and the five around it, cut by the ball's edge.
    svg += "    <polygon points=\"" + Pentagone(64, 60, 11, 0) + "\"/>\n";
    for (int k = 0; k < 5; ++k) {
        // The outer pentagons sit between the middle one's corners. Each is turned by a + Pi so
        // one corner points back to the centre. Centred 33 from the middle with radius 10, they
        // reach past the ball's radius of 34, and the ballon clip cuts them off.
        const double a = Pi / 5 + k * 2 * Pi / 5;
        svg += "    <polygon points=\"" + Pentagone(64 + 33 * std::sin(a), 60 - 33 * std::cos(a), 10, a + Pi) + "\"/>\n";
    }
    svg += "  </g>\n"
           "  <circle cx=\"64\" cy=\"60\" r=\"34\" fill=\"url(#lumiere)\" stroke=\"#1a1a1a\" stroke-width=\"1.5\"/>\n"
           "</svg>\n";
    return svg;
}
