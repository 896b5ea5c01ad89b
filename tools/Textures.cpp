/*
 * Paints the game's textures and interface pictures procedurally into TImage buffers. Hashed value
 * noise (Hachage, Bruit, Fractal) gives surfaces a mottling that depends only on position and
 * seed. Each texture paints the pixel zones and sizes from Disposition that the models map their
 * faces onto, so a zone painted here must keep the coordinates the models expect. TextureJoueur
 * builds a kit from Tenue and paints its body zones, painting the head last. TextureTribune layers
 * crowd, concrete, roof and boards. The pitch, ball and net compute each pixel from its point in
 * scene or model space and average several samples per pixel for smooth edges.
 */
#include "tools/Textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/Alea.h"
#include "tools/Disposition.h"
#include "tools/Police.h"

namespace {

constexpr float Pi = 3.14159265358979f;

// Smooth value noise on a lattice from an integer hash: the same everywhere.
float Hachage(int x, int y, std::uint32_t graine) {
    // Unsigned arithmetic wraps, and the mixing relies on that. The low 24 bits divided by 2^24 −
    // 1 give a value in 0..1.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      graine * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

float Bruit(float x, float y, std::uint32_t graine) {
    // floor, not truncation, so negative coordinates fall into the cell below.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // Smoothstep weights 3f² − 2f³ have zero slope at lattice points, so no creases show; for
    // example fx 0.25 gives sx 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hachage(xi, yi, graine), b = Hachage(xi + 1, yi, graine);
    const float c = Hachage(xi, yi + 1, graine), d = Hachage(xi + 1, yi + 1, graine);
    // A bilinear blend of the four corner values, so the result stays within 0..1.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sum of octaves of noise, 0..1.
float Fractal(float x, float y, int octaves, std::uint32_t graine) {
    float somme = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave uses its own seed. The frequency grows by 2.03 rather than 2, so the
        // octaves' lattices do not line up.
        somme += Bruit(x, y, graine + static_cast<std::uint32_t>(o)) * amplitude;
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the sum of the weights (0.875 for three octaves) keeps the result in 0..1; at
    // least one octave is needed.
    return somme / total;
}

// ---- Pitch ------------------------------------------------------------------

// True when scene point (x, z) lies on a painted line.
bool SurLigne(float x, float z) {
    constexpr float e = 1.0f;  // half the width of a line
    const float ax = std::fabs(x), az = std::fabs(z);
    // Each test reaches e past the line's ends, so the lines meet at the corners without a notch.
    if (std::fabs(az - DemiLargeur) <= e && ax <= DemiLongueur + e) return true;   // touchlines
    if (std::fabs(ax - DemiLongueur) <= e && az <= DemiLargeur + e) return true;   // goal lines
    if (std::hypot(x, z) <= 1.8f) return true;                                     // centre spot
    const float coin = std::hypot(ax - DemiLongueur, az - DemiLargeur);            // corner arcs
    // Arcs of radius 8 centred on each corner, kept to the part inside the pitch.
    if (ax <= DemiLongueur && az <= DemiLargeur && std::fabs(coin - 8) <= e) return true;
    return false;
}

// ---- Ball -------------------------------------------------------------------

constexpr float Phi = 1.6180339887f;

// Centres of the 12 pentagons (icosahedron vertices) then the 20 hexagons
// (dodecahedron vertices), as unit vectors.
std::array<std::array<float, 3>, 32> CentresPanneaux() {
    std::array<std::array<float, 3>, 32> c{};
    int n = 0;
    auto ajoute = [&](float x, float y, float z) {
        const float l = std::sqrt(x * x + y * y + z * z);
        c[static_cast<std::size_t>(n++)] = {x / l, y / l, z / l};
    };
    // Cyclic permutations of (0, ±1, ±φ) give the 12 icosahedron vertices.
    for (float a : {-1.0f, 1.0f})
        for (float b : {-Phi, Phi}) {
            ajoute(0, a, b);
            ajoute(a, b, 0);
            ajoute(b, 0, a);
        }
    // (±1, ±1, ±1) and then the cyclic permutations of (0, ±1/φ, ±φ) give 8 + 12 dodecahedron
    // vertices, filling the 32 slots exactly.
    for (float a : {-1.0f, 1.0f})
        for (float b : {-1.0f, 1.0f})
            for (float d : {-1.0f, 1.0f}) ajoute(a, b, d);
    for (float a : {-1.0f / Phi, 1.0f / Phi})
        for (float b : {-Phi, Phi}) {
            ajoute(0, a, b);
            ajoute(a, b, 0);
            ajoute(b, 0, a);
        }
    return c;
}

// ---- Players ----------------------------------------------------------------

struct TTenue {
    // Colours of one kit; Lisere is the trim and Numero the colour of the back number.
    TCouleur Maillot, Lisere, Short, Chaussettes, Numero, Gants, Peau, Cheveux;
};

TTenue Tenue(int equipe, int numero) {
    TTenue t;
    // Number 1 is the goalkeeper in either team.
    const bool gardien = numero == 1;
    // Team 1 plays in blue with white shorts and its keeper in green; the other team plays in
    // yellow with green trim and its keeper in red. Skin, hair and outfield gloves are left empty
    // here and set below.
    if (equipe == 1) {
        t = gardien ? TTenue{Rgb(34, 150, 64), Rgb(20, 20, 20), Rgb(24, 24, 24), Rgb(34, 150, 64), Rgb(245, 245, 245),
                             Rgb(250, 140, 30), {}, {}}
                    : TTenue{Rgb(28, 72, 200), Rgb(240, 240, 240), Rgb(240, 240, 240), Rgb(28, 72, 200),
                             Rgb(250, 250, 250), {}, {}, {}};
    } else {
        t = gardien ? TTenue{Rgb(210, 50, 40), Rgb(250, 250, 250), Rgb(24, 24, 24), Rgb(210, 50, 40), Rgb(250, 250, 250),
                             Rgb(240, 240, 240), {}, {}}
                    : TTenue{Rgb(248, 208, 30), Rgb(30, 120, 50), Rgb(25, 25, 25), Rgb(248, 208, 30), Rgb(20, 20, 20),
                             {}, {}, {}};
    }
    static const TCouleur peaux[] = {Rgb(236, 196, 160), Rgb(204, 152, 112), Rgb(166, 116, 78), Rgb(112, 76, 52),
                                     Rgb(224, 178, 138)};
    static const TCouleur cheveux[] = {Rgb(28, 22, 18), Rgb(92, 60, 34), Rgb(204, 172, 96), Rgb(52, 36, 26),
                                       Rgb(138, 70, 36)};
    // Skin and hair vary with team and number. Team 1, number 7 gives k = 28 % 5 = 3 and hair (3 +
    // 7) % 5 = 0.
    const int k = (equipe * 7 + numero * 3) % 5;
    t.Peau = peaux[k];
    t.Cheveux = cheveux[(k + numero) % 5];
    // Outfield players show bare hands; only keepers keep the glove colour.
    if (!gardien) t.Gants = t.Peau;
    return t;
}

// Fills the zone with a colour, lightly mottled so it does not look flat.
void Remplis(TImage& image, const TZonePixels& z, TCouleur c, std::uint32_t graine) {
    // Brightness varies between 0.94 and 1.02 from noise on a 0.3-pixel scale.
    for (int y = z.Y0; y < z.Y1; ++y)
        for (int x = z.X0; x < z.X1; ++x) image.At(x, y) = Teinte(c, 0.94f + 0.08f * Bruit(x * 0.3f, y * 0.3f, graine));
}

// Fills rows of a zone from top to bottom by share of its height.
void BandesVerticales(TImage& image, const TZonePixels& z, std::initializer_list<std::pair<float, TCouleur>> bandes) {
    for (int y = z.Y0; y < z.Y1; ++y) {
        const float t = (y + 0.5f - z.Y0) / static_cast<float>(z.Y1 - z.Y0);
        TCouleur c = bandes.begin()->second;
        // Bands must be listed by rising threshold. The first band whose threshold exceeds t wins,
        // and any row past them all takes the last band. On the shoe, t 0.5 picks white (0.45 ≤
        // 0.5 < 0.6).
        for (const auto& [jusqua, couleur] : bandes) {
            c = couleur;
            if (t < jusqua) break;
        }
        for (int x = z.X0; x < z.X1; ++x) image.At(x, y) = Teinte(c, 0.95f + 0.06f * Bruit(x * 0.4f, y * 0.4f, 7));
    }
}

void PeintTete(TImage& image, const TTenue& t) {
    const TZonePixels& z = ZoneTete;
    // A one-pixel inset on each side, with the clamps below, makes the edge pixels repeat the
    // first and last samples, so the seam round the back matches.
    const float largeur = static_cast<float>(z.X1 - z.X0 - 2), hauteur = static_cast<float>(z.Y1 - z.Y0 - 2);
    for (int y = z.Y0; y < z.Y1; ++y)
        for (int x = z.X0; x < z.X1; ++x) {
            const float s = std::clamp((x + 0.5f - (z.X0 + 1)) / largeur, 0.0f, 1.0f);
            const float v = std::clamp((y + 0.5f - (z.Y0 + 1)) / hauteur, 0.0f, 1.0f);
            // Same mapping as AjouteEllipsoide: s goes round the head with the face in its middle,
            // and v runs from top to bottom. aa = |a| mirrors left and right.
            const float a = 2 * Pi * s - Pi;  // 0 = the face
            const float lat = Pi * v;         // 0 = top of the head
            const float aa = std::fabs(a);
            TCouleur c = t.Peau;
            // Hair is a cap with a wavy hairline; it reaches lat 2.05 at the back (|a| > 1.75) and
            // 1.25 at the sides.
            const bool cheveux = lat < 0.95f + 0.12f * std::cos(3 * a) || (aa > 1.75f && lat < 2.05f) ||
                                 (aa > 1.2f && lat < 1.25f);
            if (cheveux) c = t.Cheveux;
            // Eyes, brows, nose shade, mouth, ears.
            const float dOeil = std::hypot((aa - 0.36f) / 0.1f, (lat - 1.5f) / 0.09f);
            if (dOeil < 1) c = Rgb(30, 26, 24);
            else if (dOeil < 1.5f) c = Rgb(245, 245, 240);
            // Later tests paint over earlier ones: brows in hair colour just above the eyes, a
            // nose shade, the mouth, ears at ±π/2 and a darker chin below lat 2.6.
            if (std::fabs(aa - 0.36f) < 0.16f && std::fabs(lat - 1.33f) < 0.035f) c = t.Cheveux;
            if (aa < 0.07f && lat > 1.55f && lat < 1.8f) c = Teinte(t.Peau, 0.85f);
            if (aa < 0.22f && std::fabs(lat - 2.02f) < 0.045f) c = Teinte(Rgb(160, 60, 60), t.Peau.R);
            if (std::fabs(aa - Pi / 2) < 0.12f && lat > 1.4f && lat < 1.85f) c = Teinte(t.Peau, 0.88f);
            if (lat > 2.6f) c = Teinte(t.Peau, 0.9f);
            image.At(x, y) = c;
        }
}

// ---- Stand ------------------------------------------------------------------

TCouleur CouleurSupporter(TAlea& alea) {
    // Below 34 a blue shirt and below 68 a yellow one, the outfield kit colours; otherwise one of
    // seven other colours.
    const int k = alea.Entier(100);
    if (k < 34) return Melange(Rgb(28, 72, 200), Rgb(60, 110, 230), alea.Unite());
    if (k < 68) return Melange(Rgb(248, 208, 30), Rgb(240, 180, 20), alea.Unite());
    static const TCouleur autres[] = {Rgb(240, 240, 240), Rgb(200, 40, 40), Rgb(60, 60, 64), Rgb(40, 140, 70),
                                      Rgb(150, 150, 150), Rgb(230, 120, 30), Rgb(120, 60, 140)};
    return autres[alea.Entier(7)];
}

void PeintFoule(TImage& image) {
    TAlea alea(20261215);
    const TZonePixels& z = ZoneFoule;
    // One band per row of seats, the same share of the picture that ModeleTribune gives each row.
    const float bande = static_cast<float>(z.Y1 - z.Y0) / RangsTribune;
    // ModeleTribune's riser is 6 and its tread 9, so 6/15 lines up the dark riser and the lighter
    // tread with the geometry.
    const float partContremarche = 6.0f / 15.0f;  // riser, then tread, down each band
    for (int y = z.Y0; y < z.Y1; ++y) {
        const float t = std::fmod((y - z.Y0) / bande, 1.0f);
        const TCouleur fond = t < partContremarche ? Rgb(48, 50, 62) : Rgb(104, 106, 112);
        for (int x = z.X0; x < z.X1; ++x) image.At(x, y) = Teinte(fond, 0.9f + 0.1f * Bruit(x * 0.5f, y * 0.5f, 3));
    }
    static const TCouleur peaux[] = {Rgb(236, 196, 160), Rgb(204, 152, 112), Rgb(166, 116, 78), Rgb(112, 76, 52)};
    for (int r = 0; r < RangsTribune; ++r) {
        const float haut = z.Y0 + r * bande;
        constexpr float place = 16;
        // A seat every 16 pixels across the zone.
        for (int k = 0; k < static_cast<int>((z.X1 - z.X0) / place); ++k) {
            // The seat is left empty when Entier(100) is below 9.
            if (alea.Entier(100) < 9) continue;  // an empty seat
            const float cx = z.X0 + (k + 0.5f) * place + alea.Entre(-2.5f, 2.5f);
            const TCouleur habit = CouleurSupporter(alea);
            const TCouleur peau = peaux[alea.Entier(4)];
            // The head sits 17 to 25% down the band, and the body runs from just below it to 95%.
            const float tete = haut + bande * alea.Entre(0.17f, 0.25f);
            const bool brasLeves = alea.Entier(100) < 12;
            // Torso and legs.
            for (int y = static_cast<int>(tete + 4); y < static_cast<int>(haut + bande * 0.95f); ++y) {
                // Above 62% of the band a 6-pixel half-width shirt; below it, narrower dark
                // trousers.
                const float demi = y < haut + bande * 0.62f ? 6.0f : 4.5f;
                const TCouleur c = y < haut + bande * 0.62f ? habit : Rgb(50, 52, 70);
                for (int x = static_cast<int>(cx - demi); x <= static_cast<int>(cx + demi); ++x)
                    image.Pose(x, y, Teinte(c, 0.9f + 0.1f * alea.Unite()));
            }
            // The raised arms are drawn before the head, so the head covers their base.
            if (brasLeves)
                for (float sx : {-1.0f, 1.0f})
                    image.Rectangle(static_cast<int>(cx + sx * 6.5f - 1), static_cast<int>(tete - 9),
                                    static_cast<int>(cx + sx * 6.5f + 2), static_cast<int>(tete + 6), habit);
            image.Disque(cx, tete, 4.2f, peau);
            // Hair over the top of the head for most people, in a random dark brown.
            if (alea.Entier(100) < 70) image.Disque(cx, tete - 1.8f, 3.2f, Rgb(40 + alea.Entier(60), 30, 20));
        }
    }
}

void PeintPanneaux(TImage& image) {
    struct TPanneau {
        const char* Texte;
        TCouleur Fond, Lettres;
    };
    const TPanneau panneaux[NombrePanneaux] = {{"GAZONNE", Rgb(24, 64, 176), Rgb(250, 250, 250)},
                                               {"FOOT", Rgb(248, 208, 30), Rgb(24, 64, 176)},
                                               {"SPORT", Rgb(30, 130, 60), Rgb(250, 250, 250)},
                                               {"ALLEZ", Rgb(200, 36, 36), Rgb(250, 250, 250)}};
    const TZonePixels& z = ZonePanneaux;
    // Integer division splits the zone into NombrePanneaux equal strips; AjoutePanneaux picks
    // strip k modulo NombrePanneaux for each board.
    const int largeur = (z.X1 - z.X0) / NombrePanneaux;
    for (int k = 0; k < NombrePanneaux; ++k) {
        const int x0 = z.X0 + k * largeur;
        image.Rectangle(x0, z.Y0, x0 + largeur, z.Y1, panneaux[k].Fond);
        // Light top edge and dark bottom edge, 3 px each.
        image.Rectangle(x0, z.Y0, x0 + largeur, z.Y0 + 3, Rgb(230, 230, 230));
        image.Rectangle(x0, z.Y1 - 3, x0 + largeur, z.Y1, Rgb(40, 40, 40));
        // The board is stretched four times along its length: letters drawn narrow.
        const int l = LargeurTexte(panneaux[k].Texte, 2);
        // Centred using the width at tailleX 2, with font pixels 8 tall, starting below the light
        // edge.
        DessineTexte(image, panneaux[k].Texte, x0 + (largeur - l) / 2, z.Y0 + 4, 2, 8, panneaux[k].Lettres);
    }
}

}  // namespace

TImage TextureHerbe() {
    TImage image(TailleHerbe, TailleHerbe);
    // b is the border band's share of the picture on each side.
    const float b = static_cast<float>(BandeHerbe) / TailleHerbe;
    const TCouleur clair = Rgb(78, 146, 58), fonce = Rgb(62, 126, 48), abords = Rgb(58, 116, 46),
                   blanc = Rgb(242, 242, 238);
    for (int py = 0; py < TailleHerbe; ++py)
        for (int px = 0; px < TailleHerbe; ++px) {
            const float u = (px + 0.5f) / TailleHerbe, v = (py + 0.5f) / TailleHerbe;
            // Interior pixels map linearly to x from −BordX to BordX, left to right, and to z from
            // +BordZ at the top down to −BordZ.
            const float x = (u - b) / (1 - 2 * b) * 2 * BordX - BordX;
            const float z = BordZ - (v - b) / (1 - 2 * b) * 2 * BordZ;
            TCouleur c = abords;
            if (std::fabs(x) <= DemiLongueur && std::fabs(z) <= DemiLargeur)
                c = static_cast<int>(std::floor((x + DemiLongueur) / 40)) % 2 == 0 ? clair : fonce;
            // The band stays flat, with no noise and no lines, since UvSol stretches it over the
            // grass out to the horizon.
            const bool bande = u < b || u > 1 - b || v < b || v > 1 - b;
            if (!bande) {
                c = Teinte(c, 0.93f + 0.1f * Fractal(x * 0.05f, z * 0.05f, 3, 11) + 0.04f * Hachage(px, py, 5));
                // Lines, four samples per pixel for smooth edges.
                int dedans = 0;
                // Scene units per pixel, so the 2×2 samples fall a quarter pixel either side of
                // the pixel centre.
                const float pasX = 2 * BordX / ((1 - 2 * b) * TailleHerbe), pasZ = 2 * BordZ / ((1 - 2 * b) * TailleHerbe);
                for (float dx : {-0.25f, 0.25f})
                    for (float dz : {-0.25f, 0.25f}) dedans += SurLigne(x + dx * pasX, z + dz * pasZ) ? 1 : 0;
                // Coverage blend: two samples out of four on a line give half white.
                c = Melange(c, blanc, dedans / 4.0f);
            }
            image.At(px, py) = c;
        }
    return image;
}

TCouleur CouleurBallon(float x, float y, float z) {
    // Computed once, on the first call.
    static const auto centres = CentresPanneaux();
    // Nearest panel, pentagons drawn smaller than a plain nearest-centre split would.
    float meilleur = 10, second = 10;
    int indice = 0;
    for (int k = 0; k < 32; ++k) {
        const auto& c = centres[static_cast<std::size_t>(k)];
        // The angle to each panel centre (the point must be a unit vector). Pentagon distances are
        // raised and hexagon distances lowered by 0.0387 rad, which moves the boundaries towards
        // the pentagons.
        const float d = std::acos(std::clamp(x * c[0] + y * c[1] + z * c[2], -1.0f, 1.0f)) + (k < 12 ? 0.0387f : -0.0387f);
        if (d < meilleur) {
            second = meilleur;
            meilleur = d;
            indice = k;
        } else if (d < second) {
            second = d;
        }
    }
    // A point within 0.025 rad of equal distance to two panels lies on a grey seam.
    if (second - meilleur < 0.025f) return Rgb(120, 120, 124);  // seam
    return indice < 12 ? Rgb(22, 22, 26) : Rgb(246, 246, 244);
}

TImage TextureBallon() {
    TImage image(TailleBallon, TailleBallon);
    for (int py = 0; py < TailleBallon; ++py)
        for (int px = 0; px < TailleBallon; ++px) {
            TCouleur somme{};
            for (float du : {0.25f, 0.75f})
                for (float dv : {0.25f, 0.75f}) {
                    // Same longitude and latitude mapping as ModeleBalle, with four samples per
                    // pixel.
                    const float lon = 2 * Pi * (px + du) / TailleBallon, lat = Pi * (py + dv) / TailleBallon;
                    const TCouleur c = CouleurBallon(std::cos(lon) * std::sin(lat), std::cos(lat), std::sin(lon) * std::sin(lat));
                    // Each sample adds a quarter, giving the average.
                    somme = {somme.R + c.R / 4, somme.G + c.G / 4, somme.B + c.B / 4};
                }
            image.At(px, py) = somme;
        }
    return image;
}

TImage TextureBut() {
    // Pixels outside the net zone keep this white.
    TImage image(TailleBut, TailleBut, Rgb(250, 250, 250));
    const TZonePixels& z = ZoneFilet;
    // Mesh spacing 3 and thread half-width 0.3, in the net's own units.
    constexpr float maille = 3, fil = 0.3f;
    for (int py = z.Y0; py < z.Y1; ++py)
        for (int px = z.X0; px < z.X1; ++px) {
            float couverture = 0;
            for (float du : {0.125f, 0.375f, 0.625f, 0.875f})
                for (float dv : {0.125f, 0.375f, 0.625f, 0.875f}) {
                    // Pixels map to net coordinates over FiletLargeur by FiletHauteur, the planar
                    // scale used by ModeleBut's uv, so the mesh keeps one size on every sheet.
                    const float a = (px + du - z.X0) / (z.X1 - z.X0) * FiletLargeur;
                    const float h = (py + dv - z.Y0) / (z.Y1 - z.Y0) * FiletHauteur;
                    // Two diagonal families of threads, along a + h and along a − h. The +100
                    // keeps fmod's argument positive, since fmod of a negative value is negative.
                    const float p = std::fmod((a + h) / maille + 100, 1.0f), q = std::fmod((a - h) / maille + 100, 1.0f);
                    // A sample counts when it lies within fil of a thread, so 16 samples give
                    // coverage in steps of 1/16.
                    if (std::min(p, 1 - p) * maille < fil || std::min(q, 1 - q) * maille < fil) couverture += 1.0f / 16;
                }
            const float t = (py - z.Y0) / static_cast<float>(z.Y1 - z.Y0);
            // Behind the threads, a grey-green that darkens downwards.
            const TCouleur fond = Melange(Rgb(96, 112, 100), Rgb(70, 84, 72), t);
            image.At(px, py) = Melange(fond, Rgb(244, 244, 244), couverture);
        }
    return image;
}

TImage TextureJoueur(int equipe, int numero) {
    TImage image(TailleJoueur, TailleJoueur);
    const TTenue t = Tenue(equipe, numero);
    // A seed per team and number, so kits mottle differently; each zone adds its own offset.
    const std::uint32_t graine = static_cast<std::uint32_t>(equipe * 10 + numero);
    Remplis(image, ZoneMaillotDevant, t.Maillot, graine);
    Remplis(image, ZoneMaillotDos, t.Maillot, graine + 1);
    Remplis(image, ZoneMaillot, t.Maillot, graine + 2);
    // Collar and side seams of the front, crest on the chest.
    {
        const TZonePixels& z = ZoneMaillotDevant;
        const int cx = (z.X0 + z.X1) / 2;
        for (int y = z.Y0; y < z.Y0 + 30; ++y)
            for (int x = z.X0; x < z.X1; ++x) {
                // A V collar: rows where d is 0..5 form a band 26 rows deep at the centre that
                // rises half a row per pixel outwards, within 30 px of the centre.
                const int d = 26 - (y - z.Y0) - std::abs(x - cx) / 2;
                if (d >= 0 && d < 6 && std::abs(x - cx) < 30) image.At(x, y) = t.Lisere;
            }
        // Side seams 6 px wide.
        image.Rectangle(z.X0, z.Y0, z.X0 + 6, z.Y1, t.Lisere);
        image.Rectangle(z.X1 - 6, z.Y0, z.X1, z.Y1, t.Lisere);
        // Crest: a trim-coloured ring with outer radius 8 and inner radius 5.
        image.Disque(z.X0 + 88.0f, z.Y0 + 46.0f, 8, t.Lisere);
        image.Disque(z.X0 + 88.0f, z.Y0 + 46.0f, 5, t.Maillot);
    }
    // Collar and the number on the back.
    {
        const TZonePixels& z = ZoneMaillotDos;
        image.Rectangle(z.X0, z.Y0, z.X1, z.Y0 + 7, t.Lisere);
        image.Rectangle(z.X0, z.Y0, z.X0 + 6, z.Y1, t.Lisere);
        image.Rectangle(z.X1 - 6, z.Y0, z.X1, z.Y1, t.Lisere);
        const std::string n = std::to_string(numero);
        const int l = LargeurTexte(n, 10);
        // The number is centred across the back, with font pixels 10 px square.
        DessineTexte(image, n, (z.X0 + z.X1 - l) / 2, z.Y0 + 24, 10, t.Numero);
    }
    Remplis(image, ZoneShort, t.Short, graine + 3);
    image.Rectangle(ZoneShort.X0, ZoneShort.Y1 - 6, ZoneShort.X1, ZoneShort.Y1, t.Lisere);
    // Sleeve, then a trim band 0.05 of the height, then the bare arm.
    BandesVerticales(image, ZoneBras, {{PartManche - 0.05f, t.Maillot}, {PartManche, t.Lisere}, {1.0f, t.Peau}});
    // Shorts, bare knee, a trim band 0.08 of the height, then socks.
    BandesVerticales(image, ZoneJambe,
                     {{PartJambeShort, t.Short}, {PartJambeGenou, t.Peau}, {PartJambeGenou + 0.08f, t.Lisere},
                      {1.0f, t.Chaussettes}});
    // Black upper, white stripe, black sole.
    BandesVerticales(image, ZoneChaussure, {{0.45f, Rgb(20, 20, 22)}, {0.6f, Rgb(235, 235, 235)}, {1.0f, Rgb(20, 20, 22)}});
    Remplis(image, ZonePeau, t.Peau, graine + 4);
    Remplis(image, ZoneCheveux, t.Cheveux, graine + 5);
    Remplis(image, ZoneGants, t.Gants, graine + 6);
    // Painted last, so it overrides anything else in ZoneTete.
    PeintTete(image, t);
    return image;
}

TImage TextureTribune() {
    TImage image(TailleTribune, TailleTribune);
    PeintFoule(image);
    // Grey concrete whose brightness varies from 0.85 to 1.05 with noise.
    for (int y = ZoneBeton.Y0; y < ZoneBeton.Y1; ++y)
        for (int x = ZoneBeton.X0; x < ZoneBeton.X1; ++x)
            image.At(x, y) = Teinte(Rgb(158, 156, 150), 0.85f + 0.2f * Fractal(x * 0.08f, y * 0.08f, 3, 21));
    // Roof stripes 8 px wide, alternating full and 0.82 brightness.
    for (int y = ZoneToit.Y0; y < ZoneToit.Y1; ++y)
        for (int x = ZoneToit.X0; x < ZoneToit.X1; ++x)
            image.At(x, y) = Teinte(Rgb(150, 44, 40), (x / 8) % 2 == 0 ? 1.0f : 0.82f);
    PeintPanneaux(image);
    return image;
}

TImage TextureCiel() {
    constexpr int taille = 512;
    // The top 62% is sky and the rest is hazy ground.
    constexpr float horizon = 0.62f;
    TImage image(taille, taille);
    for (int py = 0; py < taille; ++py) {
        const float v = (py + 0.5f) / taille;
        for (int px = 0; px < taille; ++px) {
            TCouleur c;
            if (v < horizon) {
                const float t = v / horizon;
                // Squaring t keeps the deep blue high up and lightens it quickly near the horizon.
                c = Melange(Rgb(38, 92, 184), Rgb(172, 204, 234), t * t);
                // Clouds, flatter and smaller towards the horizon.
                const float etirement = 1 + 3 * t;
                // The vertical coordinate is scaled 1 to 4 times as it nears the horizon, so the
                // noise changes faster vertically there and the clouds flatten.
                const float n = Fractal(px / 90.0f, py * etirement / 60.0f, 5, 31);
                // The 0.52 threshold times 4 makes clouds solid from n 0.77; they fade by half
                // towards the horizon.
                const float nuage = std::clamp((n - 0.52f) * 4.0f, 0.0f, 1.0f) * (1 - 0.5f * t);
                // The same noise 6 px higher. Where n exceeds it, the cloud thickens downwards and
                // its underside turns blue-grey; the 0.3 base keeps some shade everywhere.
                const float ombre = Fractal(px / 90.0f, (py - 6) * etirement / 60.0f, 5, 31);
                const TCouleur blanc = Melange(Rgb(252, 252, 252), Rgb(196, 202, 214), std::clamp((n - ombre) * 6 + 0.3f, 0.0f, 1.0f));
                c = Melange(c, blanc, nuage);
            } else {
                const float t = (v - horizon) / (1 - horizon);
                // sqrt brings the ground colour in quickly below the horizon.
                c = Melange(Rgb(176, 196, 200), Rgb(54, 92, 48), std::sqrt(t));
            }
            image.At(px, py) = c;
        }
    }
    return image;
}

TImage ImageLogo() {
    constexpr int largeur = 152, hauteur = 112;
    TImage image(largeur, hauteur);
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) {
            // Diagonal stripes 16 px wide, darker at the top (0.75) and full at the bottom.
            const TCouleur bande = ((x + y / 2) / 16) % 2 == 0 ? Rgb(66, 140, 52) : Rgb(54, 120, 44);
            image.At(x, y) = Teinte(bande, 0.75f + 0.25f * y / hauteur);
        }
    // A ball seen from the front, lit from the top left, with its shadow.
    constexpr float cx = 76, cy = 38, r = 24;
    // Shadow ellipse below the ball, shifted 4 px right, with semi-axes r + 2 and 4; its alpha
    // fades from 0.6 at the centre.
    for (int y = static_cast<int>(cy + r - 3); y < static_cast<int>(cy + r + 5); ++y)
        for (int x = static_cast<int>(cx - r); x < static_cast<int>(cx + r + 8); ++x) {
            const float d = std::hypot((x - cx - 4) / (r + 2), (y - cy - r - 1) / 4.0f);
            if (d < 1) image.Pose(x, y, Rgb(20, 40, 16), 0.6f * (1 - d));
        }
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            const float d2 = dx * dx + dy * dy;
            // Outside the disc, a dark rim fades from alpha 0.96 at the edge to 0 at 1.06 r.
            if (d2 >= 1) {
                image.Pose(x, y, Rgb(20, 20, 20), std::clamp((1.06f - std::sqrt(d2)) * 16, 0.0f, 1.0f));
                continue;
            }
            // Negative z faces the viewer.
            const float dz = -std::sqrt(1 - d2);
            // Turn the ball a little so a pentagon faces us.
            const float a = 0.5f, ca = std::cos(a), sa = std::sin(a);
            // Rotation about the vertical axis; y is negated because image rows run downwards.
            const TCouleur c = CouleurBallon(dx * ca - dz * sa, -dy, dx * sa + dz * ca);
            // Light from the upper left front: 0.35 ambient plus 0.75 times the dot product with
            // (−0.45, −0.55, −0.7), clamped to 0.25..1.1.
            const float lumiere = std::clamp(0.35f + 0.75f * (-dx * 0.45f - dy * 0.55f - dz * 0.7f), 0.25f, 1.1f);
            image.At(x, y) = Teinte(c, lumiere);
        }
    const int l = LargeurTexte("GAZONNE", 3);
    const int x0 = (largeur - l) / 2, y0 = 74;
    // The shadow is drawn 2 px down and right first, then the yellow text over it.
    DessineTexte(image, "GAZONNE", x0 + 2, y0 + 2, 3, Rgb(16, 36, 14));
    DessineTexte(image, "GAZONNE", x0, y0, 3, Rgb(255, 236, 60));
    return image;
}

TImage ImageBouton() {
    TImage image(128, 32, Rgb(192, 192, 192));
    // Two 64×32 states side by side. State 0 is raised, with light top and left edges and dark
    // bottom and right edges. State 1 is pressed, with the edges swapped and the icon shifted one
    // pixel down and right.
    for (int etat = 0; etat < 2; ++etat) {
        const int x0 = etat * 64;
        const TCouleur clair = etat == 0 ? Rgb(250, 250, 250) : Rgb(96, 96, 96);
        const TCouleur sombre = etat == 0 ? Rgb(96, 96, 96) : Rgb(250, 250, 250);
        image.Rectangle(x0, 0, x0 + 64, 32, Rgb(40, 120, 48));
        image.Rectangle(x0, 0, x0 + 64, 2, clair);
        image.Rectangle(x0, 0, x0 + 2, 32, clair);
        image.Rectangle(x0, 30, x0 + 64, 32, sombre);
        image.Rectangle(x0 + 62, 0, x0 + 64, 32, sombre);
        image.Disque(x0 + 32.0f + etat, 16.0f + etat, 8, Rgb(245, 245, 245));
        image.Disque(x0 + 32.0f + etat, 16.0f + etat, 2.5f, Rgb(20, 20, 20));
    }
    return image;
}
