/*
 * Float RGB colours, a picture that draws through Pose, and a 24-bit BMP encoder. Pose clips to
 * the picture and blends by coverage, so Rectangle and Disque may reach past the edges. Components
 * are only clamped to 0..1 when EncodeBmp turns them into bytes.
 */
#include "tools/Image.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// t is not clamped here, so t outside 0..1 extrapolates; Pose caps coverage at 1 before calling.
TCouleur Melange(TCouleur a, TCouleur b, float t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// No clamping: a factor above 1 may push components past 1 until encoding.
TCouleur Teinte(TCouleur c, float facteur) { return {c.R * facteur, c.G * facteur, c.B * facteur}; }

TCouleur Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

TImage::TImage(int largeur, int hauteur, TCouleur fond)
    : Largeur(largeur), Hauteur(hauteur), Pixels(static_cast<std::size_t>(largeur) * hauteur, fond) {
    assert(largeur > 0 && hauteur > 0);
}

void TImage::Pose(int x, int y, TCouleur c, float couverture) {
    // Coverage zero or below leaves the pixel as it is; above 1 it is capped, so c replaces the
    // pixel outright.
    if (x < 0 || y < 0 || x >= Largeur || y >= Hauteur || couverture <= 0) return;
    TCouleur& p = At(x, y);
    p = Melange(p, c, std::min(couverture, 1.0f));
}

void TImage::Rectangle(int x0, int y0, int x1, int y1, TCouleur c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Pose(x, y, c);
}

void TImage::Disque(float cx, float cy, float rayon, TCouleur c) {
    // The box is widened by one pixel each way so the soft edge is never cut short.
    const int x0 = static_cast<int>(std::floor(cx - rayon - 1));
    const int x1 = static_cast<int>(std::ceil(cx + rayon + 1));
    const int y0 = static_cast<int>(std::floor(cy - rayon - 1));
    const int y1 = static_cast<int>(std::ceil(cy + rayon + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distance from the pixel's centre. With rayon 4, a centre at 3.5 gets coverage 1, at
            // 4 gets 0.5 and at 4.5 gets 0: a one-pixel ramp across the edge.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            Pose(x, y, c, std::clamp(rayon + 0.5f - d, 0.0f, 1.0f));
        }
}

namespace {

// Little-endian, as BMP headers store their fields.
void Ajoute16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(static_cast<std::uint8_t>(v));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Ajoute32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    Ajoute16(o, v & 0xFFFF);
    Ajoute16(o, v >> 16);
}

std::uint8_t Octet(float v) {
    // Clamped, then rounded to nearest: 0.5 gives 127.5, rounded to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const TImage& image) {
    // Each row is padded to a multiple of four bytes: width 5 gives 15 bytes, stored as 16.
    const std::uint32_t ligne = (static_cast<std::uint32_t>(image.Largeur) * 3 + 3) & ~3u;
    const std::uint32_t taillePixels = ligne * static_cast<std::uint32_t>(image.Hauteur);
    std::vector<std::uint8_t> o;
    o.reserve(54 + taillePixels);
    o.push_back('B');
    o.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header.
    Ajoute32(o, 54 + taillePixels);  // file size
    Ajoute32(o, 0);                  // reserved
    Ajoute32(o, 54);                 // offset of the pixels
    Ajoute32(o, 40);                 // BITMAPINFOHEADER size
    Ajoute32(o, static_cast<std::uint32_t>(image.Largeur));
    Ajoute32(o, static_cast<std::uint32_t>(image.Hauteur));  // positive: bottom-up
    Ajoute16(o, 1);                                          // planes
    Ajoute16(o, 24);                                         // bits per pixel
    Ajoute32(o, 0);                                          // BI_RGB
    Ajoute32(o, taillePixels);
    Ajoute32(o, 2835);  // 72 dpi
    Ajoute32(o, 2835);
    Ajoute32(o, 0);
    Ajoute32(o, 0);
    // The last picture row goes first, as a positive height requires.
    for (int y = image.Hauteur - 1; y >= 0; --y) {
        for (int x = 0; x < image.Largeur; ++x) {
            const TCouleur& p = image.At(x, y);
            // BMP stores each pixel as blue, green, red.
            o.push_back(Octet(p.B));
            o.push_back(Octet(p.G));
            o.push_back(Octet(p.R));
        }
        for (std::uint32_t k = static_cast<std::uint32_t>(image.Largeur) * 3; k < ligne; ++k) o.push_back(0);
    }
    return o;
}
