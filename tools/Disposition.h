#pragma once
// Where each part of a model finds its colours in its texture: the pictures
// and the meshes are drawn from these same numbers.
#include "tools/MaillageX.h"

// ---- Pitch ("terrain.X" on "herbe.bmp") --------------------------------------
// The picture covers scene x in [-BordX, BordX] and z in [-BordZ, BordZ] inside a
// border band of plain grass; the grass around the stadium (out to ApronX,
// ApronZ) takes its colour from that band.
inline constexpr int TailleHerbe = 1024;
inline constexpr int BandeHerbe = 8;  // pixels
inline constexpr float BordX = 352, BordZ = 272;
inline constexpr float ApronX = 1200, ApronZ = 1000;
// The playing area of the scene: the lines are painted at its edge.
inline constexpr float DemiLongueur = 320, DemiLargeur = 240;
// The pitch model is scaled by (EchelleTerrainX, 1, EchelleTerrainZ) and placed at x = DecalageTerrainX.
inline constexpr float EchelleTerrainX = 1.28f, EchelleTerrainZ = 2.4f, DecalageTerrainX = 320;

// Texture coordinates of scene point (x, z) inside [-BordX, BordX] x [-BordZ, BordZ].
inline TUv UvTerrain(float x, float z) {
    const float b = static_cast<float>(BandeHerbe) / TailleHerbe;
    return {b + (x + BordX) / (2 * BordX) * (1 - 2 * b), b + (BordZ - z) / (2 * BordZ) * (1 - 2 * b)};
}
// Texture coordinates used for the far grass: the middle of the border band.
inline TUv UvBande(float u, float v) {
    const float b = 0.5f * BandeHerbe / TailleHerbe;
    return {u < 0.5f ? b : 1 - b, v < 0.5f ? b : 1 - b};
}

// ---- Player ("joueur.x" on "texB<i>.bmp", "texJ<i>.bmp") -----------------------
inline constexpr int TailleJoueur = 256;
struct TZonePixels {
    int X0, Y0, X1, Y1;
    TZoneUv Uv(int taille) const { return ZonePixels(X0, Y0, X1, Y1, taille, taille); }
};
inline constexpr TZonePixels ZoneMaillotDevant{0, 0, 128, 128};
inline constexpr TZonePixels ZoneMaillotDos{128, 0, 256, 128};  // carries the number
inline constexpr TZonePixels ZoneMaillot{0, 128, 64, 192};      // plain shirt colour
inline constexpr TZonePixels ZoneShort{64, 128, 128, 192};
inline constexpr TZonePixels ZoneBras{128, 128, 160, 192};     // sleeve at the top, then skin
inline constexpr TZonePixels ZoneJambe{160, 128, 192, 192};    // shorts, knee, sock from top to bottom
inline constexpr TZonePixels ZoneChaussure{192, 128, 224, 192};
inline constexpr TZonePixels ZonePeau{224, 128, 256, 192};
inline constexpr TZonePixels ZoneTete{0, 192, 128, 256};       // around the head, face in the middle
inline constexpr TZonePixels ZoneCheveux{128, 192, 192, 256};
inline constexpr TZonePixels ZoneGants{192, 192, 256, 256};    // hands: gloves for keepers, else skin
// Share of the arm that the sleeve covers, and of the leg that shorts and bare knee cover.
inline constexpr float PartManche = 0.42f;
inline constexpr float PartJambeShort = 0.22f, PartJambeGenou = 0.5f;

// ---- Goal ("but.x" on "but.bmp") ------------------------------------------------
inline constexpr int TailleBut = 256;
inline constexpr TZonePixels ZoneBlanc{0, 0, 256, 32};   // posts and bars
inline constexpr TZonePixels ZoneFilet{0, 32, 256, 256};  // the net
// Net texture scale: the net zone spans this many model units each way.
inline constexpr float FiletLargeur = 104, FiletHauteur = 28;

// ---- Stand ("tribune.x" on "tribune.bmp") ---------------------------------------
inline constexpr int TailleTribune = 512;
inline constexpr TZonePixels ZoneFoule{0, 0, 512, 384};
inline constexpr TZonePixels ZoneBeton{0, 384, 256, 448};
inline constexpr TZonePixels ZoneToit{256, 384, 512, 448};
inline constexpr int NombrePanneaux = 4;  // advertising boards side by side in the bottom band
inline constexpr TZonePixels ZonePanneaux{0, 448, 512, 512};
inline constexpr int RangsTribune = 10;  // rows of seats

// ---- Ball ("balle.x" on "texbal.bmp") ---------------------------------------------
inline constexpr int TailleBallon = 256;
