// The scene's data side: vectors, frames, mesh loading (BMP textures: BmpSdl.cpp, win32/BmpWin32.cpp).
// Nothing here needs a GL context.
#include "presentation/platform/Scene.h"

#include <algorithm>
#include <cmath>

#include "presentation/platform/FichierX.h"

// Length zero or NaN fails the `longueur > 0` test, so `v` comes back unchanged with `ok` false.
// For example, (3,0,4) has length 5 and becomes (0.6,0,0.8).
TVecteur Normalise(TVecteur v, bool* ok) {
    float longueur = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    if (ok != nullptr) *ok = longueur > 0;
    if (!(longueur > 0)) return v;
    return {v.X / longueur, v.Y / longueur, v.Z / longueur};
}

namespace {

TVecteur Vectoriel(TVecteur a, TVecteur b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

}  // namespace

// Direction is `dir` normalised, x is `haut` × Direction, and Haut is Direction × x, so Haut ends
// up perpendicular to Direction even when `haut` was not. For example, dir (0,0,1) and haut
// (0,1,0) give x (1,0,0) and Haut (0,1,0). A zero `dir` leaves the frame untouched.
void TRepere::SetOrientation(TVecteur dir, TVecteur haut) {
    bool okDir = false;
    TVecteur z = Normalise(dir, &okDir);
    if (!okDir) return;
    bool okX = false;
    TVecteur x = Normalise(Vectoriel(haut, z), &okX);
    if (!okX) return;  // up along dir: no orientation can be made
    Direction = z;
    Haut = Vectoriel(z, x);
}

// The old geometry is cleared and Modifie set before loading, so a failed load leaves an empty
// mesh. The file's meshes are concatenated into one vertex and index list.
bool TMaillage::Load(const std::string& chemin, std::string* erreur) {
    Sommets.clear();
    Indices.clear();
    Modifie = true;
    TErreurX err;
    std::optional<TModeleX> modele = ChargeFichierX(chemin, &err);
    if (!modele) {
        if (erreur != nullptr) *erreur = err.Message;
        return false;
    }
    for (const TMaillageX& m : modele->Maillages) {
        // Offset of this sub-mesh's first vertex. If the first mesh had 4 vertices, the second
        // mesh's local index 0 is stored as 4.
        auto base = static_cast<std::uint32_t>(Sommets.size());
        // Face normals summed at each vertex when the file gives none.
        std::vector<std::array<float, 3>> normales = m.Normales;
        // Normals are rebuilt whenever their count differs from the position count, so a partial
        // set from the file is discarded.
        if (normales.size() != m.Positions.size()) {
            normales.assign(m.Positions.size(), {0, 0, 0});
            for (const auto& t : m.Triangles) {
                if (t[0] >= m.Positions.size() || t[1] >= m.Positions.size() || t[2] >= m.Positions.size())
                    continue;
                const auto& a = m.Positions[t[0]];
                const auto& b = m.Positions[t[1]];
                const auto& c = m.Positions[t[2]];
                TVecteur u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                TVecteur v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
                // The cross product is left unnormalised, so larger triangles weigh more in each
                // vertex's sum. The winding order of a, b, c sets which way the normal points.
                TVecteur n = Vectoriel(u, v);
                for (auto i : t)
                    for (int k = 0; k < 3; ++k) normales[i][k] += (&n.X)[k];
            }
            for (auto& n : normales) {
                // A vertex used by no valid triangle sums to zero, and Normalise keeps it zero.
                TVecteur u = Normalise({n[0], n[1], n[2]});
                n = {u.X, u.Y, u.Z};
            }
        }
        // Vertex colour: the material of the first triangle that uses the vertex.
        std::vector<std::array<float, 4>> couleurs(m.Positions.size(), {1, 1, 1, 1});
        // Without both per-triangle materials and a material list, every vertex stays white.
        if (!m.MateriauTriangle.empty() && !m.Materiaux.empty()) {
            std::vector<bool> fait(m.Positions.size(), false);
            // Triangles beyond the material list are not coloured, and a vertex already coloured
            // by an earlier triangle keeps that colour.
            for (std::size_t t = 0; t < m.Triangles.size() && t < m.MateriauTriangle.size(); ++t) {
                std::uint32_t mat = m.MateriauTriangle[t];
                if (mat >= m.Materiaux.size()) continue;
                for (auto i : m.Triangles[t])
                    if (i < couleurs.size() && !fait[i]) {
                        couleurs[i] = m.Materiaux[mat].Couleur;
                        fait[i] = true;
                    }
            }
        }
        for (std::size_t i = 0; i < m.Positions.size(); ++i) {
            TSommet s{};
            for (int k = 0; k < 3; ++k) s.Position[k] = m.Positions[i][k];
            for (int k = 0; k < 3; ++k) s.Normale[k] = normales[i][k];
            // Vertices without texture coordinates keep the zero UV from `TSommet s{}`.
            if (i < m.CoordTexture.size()) {
                s.Uv[0] = m.CoordTexture[i][0];
                s.Uv[1] = m.CoordTexture[i][1];
            }
            for (int k = 0; k < 4; ++k) s.Couleur[k] = couleurs[i][k];
            Sommets.push_back(s);
        }
        for (const auto& t : m.Triangles) {
            // This is the same bounds filter as for the normals, so no stored index points outside
            // this sub-mesh's vertices.
            if (t[0] >= m.Positions.size() || t[1] >= m.Positions.size() || t[2] >= m.Positions.size()) continue;
            for (auto i : t) Indices.push_back(base + i);
        }
    }
    // A file with vertices but no valid triangle counts as a failure, and its vertices are dropped
    // too.
    if (Indices.empty()) {
        Sommets.clear();
        if (erreur != nullptr) *erreur = chemin + ": no triangle";
        return false;
    }
    return true;
}

void TMaillage::Scale(float x, float y, float z) {
    // Scaling multiplies into the current scale, so calling Scale(2,2,2) twice gives 4 on each
    // axis.
    Echelle = {Echelle.X * x, Echelle.Y * y, Echelle.Z * z};
    Modifie = true;
}

void TMaillage::SetColorRGB(float r, float g, float b) {
    // Each component is clamped to [0,1]; for example, 1.5 becomes 1 and -0.2 becomes 0.
    auto borne = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    Couleur = {borne(r), borne(g), borne(b)};
    CouleurImposee = true;
    Modifie = true;
}

TMaillage* TScene::CreeMaillage() { return &Maillages.emplace_back(); }

const TTexture* TScene::ChargeTexture(const std::string& chemin, std::string* erreur) {
    TTexture t;
    // On a failed BMP load nothing is added to Textures, and the caller gets null with the reason
    // in `erreur`.
    if (!ChargeTextureBmp(chemin, t, erreur)) return nullptr;
    return &Textures.emplace_back(std::move(t));
}

// Besides emptying the frame, mesh and texture lists, this resets the camera and ambient light,
// turns the point light off, and sets the light frame and background pointers to null.
void TScene::Vide() {
    Reperes.clear();
    Maillages.clear();
    Textures.clear();
    Camera = TRepere{};
    Ambiante = {0, 0, 0};
    AvecLumierePonctuelle = false;
    RepereLumiere = nullptr;
    Fond = nullptr;
}

TRepere* TScene::CreeRepere() { return &Reperes.emplace_back(); }

