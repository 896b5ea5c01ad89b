/*
 * Vector arithmetic, texture zones and a triangle mesh that is built step by step, then written
 * out as text .X. Sommet appends a position, normal and texture coordinate together, keeping those
 * three arrays the same length. Triangle appends one face and its material together, fixing its
 * winding from the vertex normals. Quad and QuadZone make four fresh vertices with one flat
 * normal, then two triangles. EcritFichierX asserts these sizes and at least one material, and
 * prints every number with six decimals. The same mesh therefore always yields the same text.
 */
#include "tools/MaillageX.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

TVec3 operator+(TVec3 a, TVec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
TVec3 operator-(TVec3 a, TVec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TVec3 operator*(TVec3 a, float k) { return {a.X * k, a.Y * k, a.Z * k}; }
float Scalaire(TVec3 a, TVec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
TVec3 Vectoriel(TVec3 a, TVec3 b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
TVec3 Normalise(TVec3 a) {
    const float l = std::sqrt(Scalaire(a, a));
    // A zero-length vector gives (0, 1, 0), straight up, instead of dividing by zero.
    return l > 0 ? a * (1.0f / l) : TVec3{0, 1, 0};
}

TZoneUv ZonePixels(int x0, int y0, int x1, int y1, int largeur, int hauteur) {
    const float l = static_cast<float>(largeur), h = static_cast<float>(hauteur);
    // Example: x0 = 0, x1 = 128 on a 256-wide picture gives U0 = 1/256 and U1 = 127/256.
    return {(x0 + 1) / l, (y0 + 1) / h, (x1 - 1) / l, (y1 - 1) / h};
}

// Each call adds a new vertex, even at a position already present, and returns its index.
std::uint32_t TMaillage::Sommet(TVec3 p, TVec3 n, TUv uv) {
    Positions.push_back(p);
    Normales.push_back(Normalise(n));
    Uv.push_back(uv);
    return static_cast<std::uint32_t>(Positions.size() - 1);
}

void TMaillage::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t materiau) {
    assert(a < Positions.size() && b < Positions.size() && c < Positions.size());
    const TVec3 face = Vectoriel(Positions[b] - Positions[a], Positions[c] - Positions[a]);
    const TVec3 voulue = Normales[a] + Normales[b] + Normales[c];
    // If the face normal points against the sum of the vertex normals, swapping b and c reverses
    // the winding. When that sum is zero the order is kept.
    if (Scalaire(face, voulue) < 0) std::swap(b, c);
    Triangles.push_back({a, b, c});
    MateriauTriangle.push_back(materiau);
}

void TMaillage::Quad(const std::array<TVec3, 4>& p, const std::array<TUv, 4>& uv, TVec3 dehors,
                     std::uint32_t materiau) {
    // Lighting uses the face's true normal, turned to the side `dehors` names.
    TVec3 n = Normalise(Vectoriel(p[2] - p[0], p[3] - p[1]));
    // The cross product of the two diagonals is perpendicular to both, so it gives the face normal
    // whichever diagonal is longer.
    if (Scalaire(n, dehors) < 0) n = n * -1.0f;
    std::array<std::uint32_t, 4> i{};
    // All four corners share the flat normal and are not shared with other faces, so edges between
    // quads stay sharp.
    for (int k = 0; k < 4; ++k) i[k] = Sommet(p[k], n, uv[k]);
    // The quad is split along the diagonal p0-p2; Triangle turns each half to face n.
    Triangle(i[0], i[1], i[2], materiau);
    Triangle(i[0], i[2], i[3], materiau);
}

void TMaillage::QuadZone(const std::array<TVec3, 4>& p, const TZoneUv& z, TVec3 dehors, std::uint32_t materiau) {
    Quad(p, {TUv{z.U0, z.V0}, TUv{z.U1, z.V0}, TUv{z.U1, z.V1}, TUv{z.U0, z.V1}}, dehors, materiau);
}

std::array<TVec3, 2> Encombrement(const TMaillage& m) {
    // An empty mesh returns lo above hi, at plus and minus 1e30.
    TVec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const TVec3& p : m.Positions) {
        lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y), std::min(lo.Z, p.Z)};
        hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y), std::max(hi.Z, p.Z)};
    }
    return {lo, hi};
}

namespace {

// Fixed six decimals; -0 written as 0 so equal meshes give equal text.
std::string Nombre(float v) {
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%.6f", static_cast<double>(v));
    std::string s = tampon;
    // A tiny negative such as -0.0000001 also prints as -0.000000 and becomes 0 here.
    if (s == "-0.000000") s = "0.000000";
    return s;
}

void EcritMateriau(std::string& o, const TMateriau& m) {
    // Face colour with alpha fixed at 1, then power, specular and emissive colours.
    o += "   Material {\n    " + Nombre(m.Couleur.R) + ";" + Nombre(m.Couleur.G) + ";" + Nombre(m.Couleur.B) +
         ";1.000000;;\n    " + Nombre(m.Puissance) + ";\n    " + Nombre(m.Speculaire.R) + ";" +
         Nombre(m.Speculaire.G) + ";" + Nombre(m.Speculaire.B) + ";;\n    " + Nombre(m.Emissive.R) + ";" +
         Nombre(m.Emissive.G) + ";" + Nombre(m.Emissive.B) + ";;\n";
    if (!m.Texture.empty()) o += "    TextureFilename {\n     \"" + m.Texture + "\";\n    }\n";
    o += "   }\n";
}

// A list of faces "3;a,b,c;" separated by commas and closed by a semicolon.
void EcritFaces(std::string& o, const TMaillage& m, const char* retrait) {
    // Count first, then one "3;a,b,c" per triangle, the last one ending ";;" and the others ";,".
    o += retrait + std::to_string(m.Triangles.size()) + ";\n";
    for (std::size_t k = 0; k < m.Triangles.size(); ++k) {
        const auto& t = m.Triangles[k];
        o += retrait + std::string("3;") + std::to_string(t[0]) + "," + std::to_string(t[1]) + "," +
             std::to_string(t[2]) + ";" + (k + 1 < m.Triangles.size() ? "," : ";") + "\n";
    }
}

void EcritVecteurs(std::string& o, const std::vector<TVec3>& v, const char* retrait) {
    o += retrait + std::to_string(v.size()) + ";\n";
    for (std::size_t k = 0; k < v.size(); ++k)
        o += retrait + Nombre(v[k].X) + ";" + Nombre(v[k].Y) + ";" + Nombre(v[k].Z) + ";" +
             (k + 1 < v.size() ? "," : ";") + "\n";
}

}  // namespace

std::string EcritFichierX(const TMaillage& m) {
    // Only checked when asserts are on.
    assert(m.Normales.size() == m.Positions.size() && m.Uv.size() == m.Positions.size());
    assert(m.MateriauTriangle.size() == m.Triangles.size() && !m.Materiaux.empty());
    std::string o = "xof 0303txt 0032\n\n";
    o += "Frame " + m.Nom + " {\n";
    o += " FrameTransformMatrix {\n  1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
         "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;\n }\n\n";
    o += " Mesh " + m.Nom + "Maillage {\n";
    EcritVecteurs(o, m.Positions, "  ");
    EcritFaces(o, m, "  ");
    o += "\n  MeshNormals {\n";
    EcritVecteurs(o, m.Normales, "   ");
    // The normal index list equals the face list, since there is one normal per position.
    EcritFaces(o, m, "   ");
    o += "  }\n\n  MeshTextureCoords {\n   " + std::to_string(m.Uv.size()) + ";\n";
    for (std::size_t k = 0; k < m.Uv.size(); ++k)
        o += "   " + Nombre(m.Uv[k].U) + ";" + Nombre(m.Uv[k].V) + ";" + (k + 1 < m.Uv.size() ? "," : ";") + "\n";
    // Material count, face count, then each face's material index into the materials written next,
    // in order.
    o += "  }\n\n  MeshMaterialList {\n   " + std::to_string(m.Materiaux.size()) + ";\n   " +
         std::to_string(m.Triangles.size()) + ";\n";
    for (std::size_t k = 0; k < m.MateriauTriangle.size(); ++k)
        o += "   " + std::to_string(m.MateriauTriangle[k]) + (k + 1 < m.MateriauTriangle.size() ? "," : ";") + "\n";
    for (const TMateriau& mat : m.Materiaux) EcritMateriau(o, mat);
    o += "  }\n }\n}\n";
    return o;
}
