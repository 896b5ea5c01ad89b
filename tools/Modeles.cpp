#include "tools/Modeles.h"

#include <cmath>

#include "tools/Disposition.h"

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr TVec3 Haut{0, 1, 0};

TMateriau Materiau(TCouleur couleur, const char* texture, float puissance = 0, TCouleur speculaire = {}) {
    TMateriau m;
    m.Couleur = couleur;
    m.Texture = texture;
    m.Puissance = puissance;
    m.Speculaire = speculaire;
    return m;
}

// ---- Pitch ------------------------------------------------------------------

// Scene point (x, z) to the pitch file's coordinates.
TVec3 PointTerrain(float x, float z) {
    return {(x - DecalageTerrainX) / EchelleTerrainX, 0, z / EchelleTerrainZ};
}

// Texture coordinates anywhere on the ground: inside the picture's area as
// painted, outside it the plain border band.
TUv UvSol(float x, float z) {
    const float cx = std::fmax(-BordX, std::fmin(BordX, x));
    const float cz = std::fmax(-BordZ, std::fmin(BordZ, z));
    TUv uv = UvTerrain(cx, cz);
    const TUv bande = UvBande(x < 0 ? 0.0f : 1.0f, z > 0 ? 0.0f : 1.0f);
    if (std::fabs(x) > BordX) uv.U = bande.U;
    if (std::fabs(z) > BordZ) uv.V = bande.V;
    return uv;
}

void AjouteSol(TMaillage& m, float x0, float x1, float z0, float z1, int nx, int nz) {
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const float xa = x0 + (x1 - x0) * i / nx, xb = x0 + (x1 - x0) * (i + 1) / nx;
            const float za = z0 + (z1 - z0) * j / nz, zb = z0 + (z1 - z0) * (j + 1) / nz;
            m.Quad({PointTerrain(xa, za), PointTerrain(xb, za), PointTerrain(xb, zb), PointTerrain(xa, zb)},
                   {UvSol(xa, za), UvSol(xb, za), UvSol(xb, zb), UvSol(xa, zb)}, Haut);
        }
}

// ---- Boxes ------------------------------------------------------------------

struct TSection {
    float X0, X1, Z0, Z1;  // at one height
};

struct TFacesBoite {
    const TZoneUv* Devant = nullptr;  // face towards -x
    const TZoneUv* Dos = nullptr;     // +x
    const TZoneUv* Cotes = nullptr;   // -z and +z
    const TZoneUv* Dessus = nullptr;  // +y
    const TZoneUv* Dessous = nullptr; // -y
};

// A box, possibly tapered, from section `bas` at y0 to section `haut` at y1. Each
// face's zone is laid so the picture stands upright seen from outside; faces
// without a zone are left out.
void AjouteBoite(TMaillage& m, float y0, float y1, TSection bas, TSection haut, const TFacesBoite& f) {
    const TVec3 b00{bas.X0, y0, bas.Z0}, b10{bas.X1, y0, bas.Z0}, b01{bas.X0, y0, bas.Z1}, b11{bas.X1, y0, bas.Z1};
    const TVec3 h00{haut.X0, y1, haut.Z0}, h10{haut.X1, y1, haut.Z0}, h01{haut.X0, y1, haut.Z1},
        h11{haut.X1, y1, haut.Z1};
    // Corner order: top-left, top-right, bottom-right, bottom-left as seen from outside.
    if (f.Devant) m.QuadZone({h01, h00, b00, b01}, *f.Devant, {-1, 0, 0});
    if (f.Dos) m.QuadZone({h10, h11, b11, b10}, *f.Dos, {1, 0, 0});
    if (f.Cotes) {
        m.QuadZone({h00, h10, b10, b00}, *f.Cotes, {0, 0, -1});
        m.QuadZone({h11, h01, b01, b11}, *f.Cotes, {0, 0, 1});
    }
    if (f.Dessus) m.QuadZone({h01, h11, h10, h00}, *f.Dessus, Haut);
    if (f.Dessous) m.QuadZone({b00, b10, b11, b01}, *f.Dessous, {0, -1, 0});
}

TSection Section(float cx, float cz, float dx, float dz) { return {cx - dx, cx + dx, cz - dz, cz + dz}; }

// Same zone on every face.
TFacesBoite Partout(const TZoneUv& z) { return {&z, &z, &z, &z, &z}; }

// Ellipsoid with the zone wrapped around it: u goes round (its middle faces -x),
// v from top to bottom.
void AjouteEllipsoide(TMaillage& m, TVec3 centre, TVec3 rayons, int tranches, int etages, const TZoneUv& zone) {
    const std::uint32_t premier = static_cast<std::uint32_t>(m.Positions.size());
    for (int j = 0; j <= etages; ++j) {
        const float lat = Pi * j / etages;
        for (int i = 0; i <= tranches; ++i) {
            const float a = 2 * Pi * i / tranches - Pi;
            const TVec3 d{-std::cos(a) * std::sin(lat), std::cos(lat), std::sin(a) * std::sin(lat)};
            const TVec3 p{centre.X + d.X * rayons.X, centre.Y + d.Y * rayons.Y, centre.Z + d.Z * rayons.Z};
            const TVec3 n{d.X / rayons.X, d.Y / rayons.Y, d.Z / rayons.Z};
            m.Sommet(p, n, zone.At(static_cast<float>(i) / tranches, static_cast<float>(j) / etages));
        }
    }
    const std::uint32_t ligne = static_cast<std::uint32_t>(tranches + 1);
    for (int j = 0; j < etages; ++j)
        for (int i = 0; i < tranches; ++i) {
            const std::uint32_t a = premier + static_cast<std::uint32_t>(j) * ligne + static_cast<std::uint32_t>(i);
            if (j > 0) m.Triangle(a, a + 1, a + ligne + 1);
            if (j < etages - 1) m.Triangle(a, a + ligne + 1, a + ligne);
        }
}

// A vertical panel seen from both sides (the net).
void AjoutePanneauDouble(TMaillage& m, const std::array<TVec3, 4>& p, const std::array<TUv, 4>& uv, TVec3 n) {
    m.Quad(p, uv, n);
    m.Quad(p, uv, n * -1.0f);
}

// A row of boards from `gauche` to `droite` as seen from the pitch, facing
// `dehors`; their backs are concrete.
void AjoutePanneaux(TMaillage& m, TVec3 gauche, TVec3 droite, TVec3 dehors) {
    constexpr float longueur = 40, hauteur = 5, epaisseur = 0.5f;
    const TZoneUv beton = ZoneBeton.Uv(TailleTribune), panneaux = ZonePanneaux.Uv(TailleTribune);
    const TVec3 pas = Normalise(droite - gauche) * longueur, haut{0, hauteur, 0}, dos = dehors * -epaisseur;
    const int nombre = static_cast<int>(std::lround(std::sqrt(Scalaire(droite - gauche, droite - gauche)) / longueur));
    for (int k = 0; k < nombre; ++k) {
        const TVec3 a = gauche + pas * static_cast<float>(k), b = a + pas;
        const float largeur = (panneaux.U1 - panneaux.U0) / NombrePanneaux, u0 = panneaux.U0 + largeur * (k % NombrePanneaux);
        const TZoneUv image{u0 + 0.002f, panneaux.V0, u0 + largeur - 0.004f, panneaux.V1};
        m.QuadZone({a + haut, b + haut, b, a}, image, dehors);
        m.QuadZone({b + haut + dos, a + haut + dos, a + dos, b + dos}, beton, dehors * -1.0f);
        m.QuadZone({a + haut, a + haut + dos, b + haut + dos, b + haut}, beton, Haut);
    }
}

}  // namespace

TMaillage ModeleTerrain() {
    TMaillage m;
    m.Nom = "Terrain";
    m.Materiaux.push_back(Materiau({1, 1, 1}, "herbe.bmp"));
    // The painted area in a fine grid, so lighting and perspective stay even.
    constexpr int nx = 16, nz = 12;
    AjouteSol(m, -BordX, BordX, -BordZ, BordZ, nx, nz);
    // The grass around it, out to the horizon; edges shared with the grid are cut
    // the same way, so no crack opens between them.
    const float xs[] = {-ApronX, -BordX, BordX, ApronX};
    const float zs[] = {-ApronZ, -BordZ, BordZ, ApronZ};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1) AjouteSol(m, xs[i], xs[i + 1], zs[j], zs[j + 1], i == 1 ? nx : 2, j == 1 ? nz : 2);
    return m;
}

TMaillage ModeleBloc() {
    TMaillage m;
    m.Nom = "Bloc";
    m.Materiaux.push_back(Materiau({1, 1, 1}, ""));
    const TZoneUv tout{};
    TFacesBoite f = Partout(tout);
    f.Dessous = nullptr;
    AjouteBoite(m, 0, 0.05f, {-0.5f, 0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f, 0.5f}, f);
    return m;
}

TMaillage ModeleCercle() {
    TMaillage m;
    m.Nom = "Cercle";
    m.Materiaux.push_back(Materiau({1, 1, 1}, ""));
    constexpr int segments = 64;
    constexpr float rayon = 56.0f / 6, demiLargeur = 1.0f / 6;
    for (int k = 0; k < segments; ++k) {
        const float a0 = 2 * Pi * k / segments, a1 = 2 * Pi * (k + 1) / segments;
        const float ri = rayon - demiLargeur, re = rayon + demiLargeur;
        const float u0 = static_cast<float>(k) / segments, u1 = static_cast<float>(k + 1) / segments;
        m.Quad({TVec3{ri * std::cos(a0), 0, ri * std::sin(a0)}, TVec3{re * std::cos(a0), 0, re * std::sin(a0)},
                TVec3{re * std::cos(a1), 0, re * std::sin(a1)}, TVec3{ri * std::cos(a1), 0, ri * std::sin(a1)}},
               {TUv{u0, 0}, TUv{u0, 1}, TUv{u1, 1}, TUv{u1, 0}}, Haut);
    }
    return m;
}

TMaillage ModeleBalle() {
    TMaillage m;
    m.Nom = "Balle";
    m.Materiaux.push_back(Materiau({1, 1, 1}, "texbal.bmp", 20, {0.4f, 0.4f, 0.4f}));
    // Longitude u, latitude v, the same mapping the ball picture is painted with.
    constexpr int tranches = 20, etages = 12;
    constexpr float rayon = 10;
    for (int j = 0; j <= etages; ++j)
        for (int i = 0; i <= tranches; ++i) {
            const float u = static_cast<float>(i) / tranches, v = static_cast<float>(j) / etages;
            const float lon = 2 * Pi * u, lat = Pi * v;
            const TVec3 d{std::cos(lon) * std::sin(lat), std::cos(lat), std::sin(lon) * std::sin(lat)};
            m.Sommet(d * rayon, d, {u, v});
        }
    const std::uint32_t ligne = tranches + 1;
    for (std::uint32_t j = 0; j < etages; ++j)
        for (std::uint32_t i = 0; i < tranches; ++i) {
            const std::uint32_t a = j * ligne + i;
            if (j > 0) m.Triangle(a, a + 1, a + ligne + 1);
            if (j < etages - 1) m.Triangle(a, a + ligne + 1, a + ligne);
        }
    return m;
}

TMaillage ModeleBut() {
    TMaillage m;
    m.Nom = "But";
    m.Materiaux.push_back(Materiau({1, 1, 1}, "but.bmp", 10, {0.3f, 0.3f, 0.3f}));
    constexpr float d = DemiProfondeurBut, poteau = 0.8f, largeur = 50, hauteur = 26;
    const TZoneUv blanc = ZoneBlanc.Uv(TailleBut);
    const TFacesBoite tube = Partout(blanc);
    // Posts at the four corners, bars across the top of both faces and along the sides.
    for (float x : {-d, d}) {
        for (float z : {-largeur - poteau, largeur + poteau})
            AjouteBoite(m, 0, hauteur + 2 * poteau, Section(x, z, poteau, poteau), Section(x, z, poteau, poteau),
                        tube);
        const TSection barre = Section(x, 0, poteau, largeur);
        AjouteBoite(m, hauteur, hauteur + 2 * poteau, barre, barre, tube);
    }
    for (float z : {-largeur - poteau, largeur + poteau}) {
        const TSection barre = Section(0, z, d, poteau * 0.6f);
        AjouteBoite(m, hauteur + 0.4f, hauteur + 1.6f, barre, barre, tube);
        AjouteBoite(m, 0, 0.6f, barre, barre, tube);  // ground bar
    }
    // The net: one sheet across the middle, the roof and both sides; planar texture
    // so the mesh keeps the same size everywhere.
    const TZoneUv filet = ZoneFilet.Uv(TailleBut);
    auto uv = [&](float a, float b) { return filet.At((a + FiletLargeur / 2) / FiletLargeur, b / FiletHauteur); };
    const float h = hauteur + poteau, w = largeur + poteau;
    AjoutePanneauDouble(m, {TVec3{0, h, -w}, TVec3{0, h, w}, TVec3{0, 0, w}, TVec3{0, 0, -w}},
                        {uv(-w, 0), uv(w, 0), uv(w, h), uv(-w, h)}, {1, 0, 0});
    AjoutePanneauDouble(m, {TVec3{-d, h, -w}, TVec3{-d, h, w}, TVec3{d, h, w}, TVec3{d, h, -w}},
                        {uv(-w, 0), uv(w, 0), uv(w, 2 * d), uv(-w, 2 * d)}, Haut);
    for (float z : {-w, w})
        AjoutePanneauDouble(m, {TVec3{-d, h, z}, TVec3{d, h, z}, TVec3{d, 0, z}, TVec3{-d, 0, z}},
                            {uv(-d, 0), uv(d, 0), uv(d, h), uv(-d, h)}, {0, 0, 1});
    return m;
}

TMaillage ModeleJoueur() {
    TMaillage m;
    m.Nom = "Joueur";
    m.Materiaux.push_back(Materiau({1, 1, 1}, "texB1.bmp", 8, {0.15f, 0.15f, 0.15f}));
    const TZoneUv devant = ZoneMaillotDevant.Uv(TailleJoueur), dos = ZoneMaillotDos.Uv(TailleJoueur),
                  maillot = ZoneMaillot.Uv(TailleJoueur), shorts = ZoneShort.Uv(TailleJoueur),
                  bras = ZoneBras.Uv(TailleJoueur), jambe = ZoneJambe.Uv(TailleJoueur),
                  chaussure = ZoneChaussure.Uv(TailleJoueur), peau = ZonePeau.Uv(TailleJoueur),
                  tete = ZoneTete.Uv(TailleJoueur), gants = ZoneGants.Uv(TailleJoueur);
    // Body from the feet up; the player faces -x, shoulders along z.
    for (float cz : {-3.4f, 3.4f}) {
        AjouteBoite(m, 0, 3, {-4.4f, 2.0f, cz - 1.8f, cz + 1.8f}, {-3.6f, 2.0f, cz - 1.7f, cz + 1.7f},
                    Partout(chaussure));
        TFacesBoite f{&jambe, &jambe, &jambe, nullptr, nullptr};
        AjouteBoite(m, 3, 28, Section(0, cz, 1.7f, 1.5f), Section(0, cz, 2.3f, 2.1f), f);
    }
    AjouteBoite(m, 25, 35, Section(0, 0, 3.5f, 7.8f), Section(0, 0, 3.4f, 7.3f), Partout(shorts));
    AjouteBoite(m, 34, 54, Section(0, 0, 3.3f, 7.2f), Section(0, 0, 3.9f, 9.2f),
                {&devant, &dos, &maillot, &maillot, nullptr});
    AjouteBoite(m, 53.5f, 57, Section(0, 0, 1.5f, 1.6f), Section(0, 0, 1.4f, 1.5f), {&peau, &peau, &peau, nullptr, nullptr});
    AjouteEllipsoide(m, {-0.3f, 61.6f, 0}, {4.2f, 5.6f, 3.9f}, 12, 8, tete);
    for (float signe : {-1.0f, 1.0f}) {
        TFacesBoite f{&bras, &bras, &bras, &maillot, nullptr};
        AjouteBoite(m, 31, 53.5f, Section(0.2f, signe * 10.9f, 1.4f, 1.3f), Section(0, signe * 10.3f, 1.8f, 1.7f), f);
        AjouteBoite(m, 27.5f, 31, Section(0.1f, signe * 11.0f, 1.2f, 1.0f), Section(0.2f, signe * 10.9f, 1.4f, 1.3f),
                    Partout(gants));
    }
    return m;
}

TMaillage ModeleTribune() {
    TMaillage m;
    m.Nom = "Tribune";
    m.Materiaux.push_back(Materiau({1, 1, 1}, "tribune.bmp"));
    const TZoneUv foule = ZoneFoule.Uv(TailleTribune), beton = ZoneBeton.Uv(TailleTribune),
                  toit = ZoneToit.Uv(TailleTribune);
    constexpr float x0 = -360, x1 = 360, avant = 262, socle = 12, marche = 6, giron = 9;
    constexpr float arriere = avant + RangsTribune * giron, mur = 4, hautToit = 96;
    constexpr int segments = 4;  // the crowd picture is laid once per segment along x
    // Advertising boards round the pitch, one picture per board.
    AjoutePanneaux(m, {-320, 0, 250}, {320, 0, 250}, {0, 0, -1});
    AjoutePanneaux(m, {320, 0, -250}, {-320, 0, -250}, {0, 0, 1});
    AjoutePanneaux(m, {-345, 0, -200}, {-345, 0, 200}, {1, 0, 0});
    AjoutePanneaux(m, {345, 0, 200}, {345, 0, -200}, {-1, 0, 0});
    // Front wall, then the rows: each a tread and the riser behind it. The crowd
    // picture runs down the whole profile, top row first.
    const float profil = RangsTribune * (giron + marche);
    for (int s = 0; s < segments; ++s) {
        const float xa = x0 + (x1 - x0) * s / segments, xb = x0 + (x1 - x0) * (s + 1) / segments;
        m.QuadZone({TVec3{xb, socle, avant}, TVec3{xa, socle, avant}, TVec3{xa, 0, avant}, TVec3{xb, 0, avant}}, beton,
                   {0, 0, -1});
        for (int r = 0; r < RangsTribune; ++r) {
            const float y = socle + marche * r, z = avant + giron * r;
            // Distance down the profile from the top of the last riser.
            const float haut = (RangsTribune - 1 - r) * (giron + marche);
            auto v = [&](float t) { return foule.V0 + (foule.V1 - foule.V0) * t / profil; };
            // Tread of row r, then the riser behind it.
            m.Quad({TVec3{xb, y, z + giron}, TVec3{xa, y, z + giron}, TVec3{xa, y, z}, TVec3{xb, y, z}},
                   {TUv{foule.U1, v(haut + marche)}, TUv{foule.U0, v(haut + marche)},
                    TUv{foule.U0, v(haut + marche + giron)}, TUv{foule.U1, v(haut + marche + giron)}},
                   Haut);
            m.Quad({TVec3{xb, y + marche, z + giron}, TVec3{xa, y + marche, z + giron}, TVec3{xa, y, z + giron},
                    TVec3{xb, y, z + giron}},
                   {TUv{foule.U1, v(haut)}, TUv{foule.U0, v(haut)}, TUv{foule.U0, v(haut + marche)},
                    TUv{foule.U1, v(haut + marche)}},
                   {0, 0, -1});
        }
        const float yHaut = socle + marche * RangsTribune;
        // Top walkway, back wall above it, back face and roof.
        m.QuadZone({TVec3{xb, yHaut, arriere + mur}, TVec3{xa, yHaut, arriere + mur}, TVec3{xa, yHaut, arriere},
                    TVec3{xb, yHaut, arriere}},
                   beton, Haut);
        m.QuadZone({TVec3{xb, hautToit, arriere + mur}, TVec3{xa, hautToit, arriere + mur},
                    TVec3{xa, yHaut, arriere + mur}, TVec3{xb, yHaut, arriere + mur}},
                   beton, {0, 0, -1});
        m.QuadZone({TVec3{xa, hautToit, arriere + mur + 2}, TVec3{xb, hautToit, arriere + mur + 2},
                    TVec3{xb, 0, arriere + mur + 2}, TVec3{xa, 0, arriere + mur + 2}},
                   beton, {0, 0, 1});
        const float avantToit = avant + 4 * giron, yAvantToit = hautToit - 6;
        m.QuadZone({TVec3{xa, yAvantToit + 1.5f, avantToit}, TVec3{xb, yAvantToit + 1.5f, avantToit},
                    TVec3{xb, hautToit + 1.5f, arriere + mur + 2}, TVec3{xa, hautToit + 1.5f, arriere + mur + 2}},
                   toit, Haut);
        m.QuadZone({TVec3{xb, yAvantToit, avantToit}, TVec3{xa, yAvantToit, avantToit},
                    TVec3{xa, hautToit, arriere + mur + 2}, TVec3{xb, hautToit, arriere + mur + 2}},
                   beton, {0, -1, 0});
        m.QuadZone({TVec3{xb, yAvantToit + 1.5f, avantToit}, TVec3{xa, yAvantToit + 1.5f, avantToit},
                    TVec3{xa, yAvantToit, avantToit}, TVec3{xb, yAvantToit, avantToit}},
                   toit, {0, 0, -1});
    }
    // Closed ends: one column per row of seats under its tread, then the back wall.
    for (float x : {x0, x1}) {
        const TVec3 dehors{x < 0 ? -1.0f : 1.0f, 0, 0};
        for (int r = 0; r <= RangsTribune; ++r) {
            const float za = avant + giron * r;
            const float zb = r == RangsTribune ? arriere + mur + 2 : za + giron;
            const float y = r == RangsTribune ? hautToit : socle + marche * r;
            m.QuadZone({TVec3{x, y, za}, TVec3{x, y, zb}, TVec3{x, 0, zb}, TVec3{x, 0, za}}, beton, dehors);
        }
    }
    return m;
}
