#include "tools/Icone.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "tools/Image.h"
#include "tools/Textures.h"

namespace {

void Pose16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(static_cast<std::uint8_t>(v));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Pose32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    Pose16(o, v & 0xFFFF);
    Pose16(o, v >> 16);
}

std::uint8_t Octet(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Distance from (x, y) to a square of half side h centred on 0 with corners of radius r (negative inside).
float DistanceCarreArrondi(float x, float y, float h, float r) {
    const float qx = std::abs(x) - (h - r), qy = std::abs(y) - (h - r);
    const float dehors = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return dehors + std::min(std::max(qx, qy), 0.0f) - r;
}

struct TEchantillon {
    TCouleur Couleur;
    float Alpha = 0;
};

// The icon at (u, v) in [-1, 1]^2, v downwards; small: the ball fills more of the square.
TEchantillon Echantillon(float u, float v, bool petite) {
    TEchantillon e;
    const float bord = DistanceCarreArrondi(u, v, 0.96f, 0.30f);
    if (bord > 0) return e;
    // Grass in diagonal mowing stripes, darker towards the bottom, a lighter rim.
    const int bande = static_cast<int>(std::floor((u + v + 4) * (petite ? 1.5f : 2.5f)));
    TCouleur herbe = bande % 2 == 0 ? Rgb(76, 164, 60) : Rgb(58, 138, 46);
    herbe = Teinte(herbe, 1.05f - 0.25f * (v + 1) / 2);
    if (bord > -0.06f) herbe = Melange(herbe, Rgb(30, 80, 26), 0.7f);
    e.Couleur = herbe;
    e.Alpha = 1;
    // The ball's shadow, then the ball, lit from the top left.
    const float r = petite ? 0.70f : 0.58f, cx = 0, cy = petite ? -0.04f : -0.08f;
    const float ombre = std::hypot((u - cx - 0.08f) / (r * 1.05f), (v - cy - r * 0.92f) / (r * 0.22f));
    if (ombre < 1) e.Couleur = Melange(e.Couleur, Rgb(16, 40, 14), 0.55f * (1 - ombre));
    const float dx = (u - cx) / r, dy = (v - cy) / r, d2 = dx * dx + dy * dy;
    if (d2 < 1) {
        const float dz = -std::sqrt(1 - d2);
        const float a = 0.5f, ca = std::cos(a), sa = std::sin(a);
        const TCouleur c = CouleurBallon(dx * ca - dz * sa, -dy, dx * sa + dz * ca);
        const float lumiere = std::clamp(0.35f + 0.75f * (-dx * 0.45f - dy * 0.55f - dz * 0.7f), 0.25f, 1.1f);
        e.Couleur = Teinte(c, lumiere);
        // A dark outline keeps the white ball apart from light backgrounds at small sizes.
        const float contour = petite ? 0.80f : 0.90f;
        if (d2 > contour * contour) e.Couleur = Melange(e.Couleur, Rgb(24, 24, 24), 0.8f);
    }
    return e;
}

// A PNG of the picture through libpng, in memory.
bool EncodePng(const TImageIcone& image, std::vector<std::uint8_t>& sortie) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Taille);
    png.height = static_cast<png_uint_32>(image.Taille);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t taille = 0;
    if (!png_image_write_get_memory_size(png, taille, 0, image.Rgba.data(), 0, nullptr)) return false;
    sortie.resize(taille);
    if (!png_image_write_to_memory(&png, sortie.data(), &taille, 0, image.Rgba.data(), 0, nullptr)) return false;
    sortie.resize(taille);
    return true;
}

// The picture as an icon's DIB: BITMAPINFOHEADER (twice the height: colour and mask), BGRA rows
// bottom-up, then the AND mask (1 where transparent), rows padded to four bytes.
std::vector<std::uint8_t> EncodeDib(const TImageIcone& image) {
    const int n = image.Taille;
    std::vector<std::uint8_t> o;
    Pose32(o, 40);
    Pose32(o, static_cast<std::uint32_t>(n));
    Pose32(o, static_cast<std::uint32_t>(2 * n));
    Pose16(o, 1);
    Pose16(o, 32);
    Pose32(o, 0);  // BI_RGB
    const int ligneMasque = ((n + 31) / 32) * 4;
    Pose32(o, static_cast<std::uint32_t>(n * n * 4 + ligneMasque * n));
    for (int i = 0; i < 4; ++i) Pose32(o, 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const std::uint8_t* p = &image.Rgba[(static_cast<std::size_t>(y) * n + x) * 4];
            o.insert(o.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> ligne(static_cast<std::size_t>(ligneMasque), 0);
        for (int x = 0; x < n; ++x)
            if (image.Rgba[(static_cast<std::size_t>(y) * n + x) * 4 + 3] == 0)
                ligne[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        o.insert(o.end(), ligne.begin(), ligne.end());
    }
    return o;
}

}  // namespace

TImageIcone DessineIcone(int taille) {
    TImageIcone image;
    image.Taille = taille;
    image.Rgba.resize(static_cast<std::size_t>(taille) * taille * 4);
    constexpr int sur = 4;  // 4 x 4 samples a pixel
    const bool petite = taille <= 24;
    for (int y = 0; y < taille; ++y)
        for (int x = 0; x < taille; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < sur; ++sy)
                for (int sx = 0; sx < sur; ++sx) {
                    const float u = ((x + (sx + 0.5f) / sur) / taille) * 2 - 1;
                    const float v = ((y + (sy + 0.5f) / sur) / taille) * 2 - 1;
                    const TEchantillon e = Echantillon(u, v, petite);
                    r += e.Couleur.R * e.Alpha;
                    g += e.Couleur.G * e.Alpha;
                    b += e.Couleur.B * e.Alpha;
                    a += e.Alpha;
                }
            std::uint8_t* p = &image.Rgba[(static_cast<std::size_t>(y) * taille + x) * 4];
            if (a > 0) {
                p[0] = Octet(r / a);
                p[1] = Octet(g / a);
                p[2] = Octet(b / a);
            }
            p[3] = Octet(a / (sur * sur));
        }
    return image;
}

std::vector<std::uint8_t> FichierIcone() {
    std::vector<std::vector<std::uint8_t>> images;
    for (int taille : TaillesIcone) {
        const TImageIcone image = DessineIcone(taille);
        std::vector<std::uint8_t> octets;
        if (taille >= 256) {
            if (!EncodePng(image, octets)) return {};
        } else {
            octets = EncodeDib(image);
        }
        images.push_back(std::move(octets));
    }
    // ICONDIR, one ICONDIRENTRY a size, then the pictures in the same order.
    std::vector<std::uint8_t> o;
    Pose16(o, 0);
    Pose16(o, 1);
    Pose16(o, static_cast<std::uint32_t>(images.size()));
    std::uint32_t decalage = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int taille = TaillesIcone[i];
        o.push_back(static_cast<std::uint8_t>(taille >= 256 ? 0 : taille));  // 0 stands for 256
        o.push_back(static_cast<std::uint8_t>(taille >= 256 ? 0 : taille));
        o.push_back(0);  // no palette
        o.push_back(0);
        Pose16(o, 1);    // planes
        Pose16(o, 32);   // bits a pixel
        Pose32(o, static_cast<std::uint32_t>(images[i].size()));
        Pose32(o, decalage);
        decalage += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) o.insert(o.end(), image.begin(), image.end());
    return o;
}
