#pragma once
// A triangle mesh being built, and its writing as a text DirectX (.X) file.
// Left-handed coordinates, y up. A triangle's vertices go clockwise seen from
// its front, so (b - a) x (c - a) points out of the surface.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/Image.h"

struct TVec3 {
    float X = 0, Y = 0, Z = 0;
};

TVec3 operator+(TVec3 a, TVec3 b);
TVec3 operator-(TVec3 a, TVec3 b);
TVec3 operator*(TVec3 a, float k);
float Scalaire(TVec3 a, TVec3 b);
TVec3 Vectoriel(TVec3 a, TVec3 b);
TVec3 Normalise(TVec3 a);

struct TUv {
    float U = 0, V = 0;  // v = 0 is the top row of the picture
};

// Rectangle of a texture in texture coordinates.
struct TZoneUv {
    float U0 = 0, V0 = 0, U1 = 1, V1 = 1;
    TUv At(float s, float t) const { return {U0 + (U1 - U0) * s, V0 + (V1 - V0) * t}; }
};

// A zone given in pixels of a picture of the given size, shrunk by one pixel on
// each side so filtering never reaches the neighbouring zone.
TZoneUv ZonePixels(int x0, int y0, int x1, int y1, int largeur, int hauteur);

struct TMateriau {
    TCouleur Couleur{1, 1, 1};
    float Puissance = 0;
    TCouleur Speculaire{0, 0, 0};
    TCouleur Emissive{0, 0, 0};
    std::string Texture;  // empty: none
};

struct TMaillage {
    std::string Nom;
    std::vector<TVec3> Positions;
    std::vector<TVec3> Normales;  // one per position
    std::vector<TUv> Uv;          // one per position
    std::vector<std::array<std::uint32_t, 3>> Triangles;
    std::vector<std::uint32_t> MateriauTriangle;  // one per triangle
    std::vector<TMateriau> Materiaux;

    std::uint32_t Sommet(TVec3 p, TVec3 n, TUv uv);
    // Adds the triangle, turned if needed so its front faces the vertices' normals.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t materiau = 0);
    // A flat four-sided face with its own vertices, facing along `dehors`.
    // Corners in order around the face; uv for each corner.
    void Quad(const std::array<TVec3, 4>& p, const std::array<TUv, 4>& uv, TVec3 dehors,
              std::uint32_t materiau = 0);
    // Quad whose texture is the whole zone: p[0] at (U0, V0), p[1] at (U1, V0),
    // p[2] at (U1, V1), p[3] at (U0, V1).
    void QuadZone(const std::array<TVec3, 4>& p, const TZoneUv& zone, TVec3 dehors, std::uint32_t materiau = 0);
};

// Lowest and highest corners of the mesh's bounding box.
std::array<TVec3, 2> Encombrement(const TMaillage& m);

// Text .X ("xof 0303txt 0032"): one frame with an identity transform holding the
// mesh with its normals, texture coordinates and material list.
std::string EcritFichierX(const TMaillage& m);
