#pragma once
// RGB pictures built in floating point and written as 24-bit BMP files.
#include <cstdint>
#include <vector>

struct TCouleur {
    float R = 0, G = 0, B = 0;  // 0..1
};

TCouleur Melange(TCouleur a, TCouleur b, float t);  // a at t = 0, b at t = 1
TCouleur Teinte(TCouleur c, float facteur);         // every component times facteur
TCouleur Rgb(int r, int g, int b);                  // from 0..255 components

// Pixel (0, 0) is the top-left corner, rows go down.
struct TImage {
    int Largeur = 0;
    int Hauteur = 0;
    std::vector<TCouleur> Pixels;

    TImage(int largeur, int hauteur, TCouleur fond = {});
    TCouleur& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Largeur + x]; }
    const TCouleur& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Largeur + x]; }
    // Blends c over the pixel with the given coverage; outside pixels are ignored.
    void Pose(int x, int y, TCouleur c, float couverture = 1);
    void Rectangle(int x0, int y0, int x1, int y1, TCouleur c);  // x1, y1 excluded
    // Filled disc with a soft one-pixel edge.
    void Disque(float cx, float cy, float rayon, TCouleur c);
};

// 24-bit uncompressed BMP: BITMAPFILEHEADER + BITMAPINFOHEADER, rows bottom-up,
// each row padded to four bytes.
std::vector<std::uint8_t> EncodeBmp(const TImage& image);
