// BMP textures on Linux: SDL's reader, behind a check of the header, and our
// own reader for the bit-field layouts SDL refuses.
#include <SDL.h>

#include <algorithm>

#include "presentation/platform/Scene.h"

namespace {


// Largest picture side we accept; larger files are refused rather than allocated.
constexpr int CoteMaximal = 8192;

std::uint32_t Lit32(const std::vector<std::uint8_t>& o, std::size_t i) {
    return o[i] | (o[i + 1] << 8) | (o[i + 2] << 16) | (static_cast<std::uint32_t>(o[i + 3]) << 24);
}

std::uint16_t Lit16(const std::uint8_t* o) { return static_cast<std::uint16_t>(o[0] | (o[1] << 8)); }

// The header's size and depth checked before SDL reads the file, so that a
// damaged header never makes it allocate for an impossible picture.
bool EnteteBmpPlausible(const std::string& chemin, std::string& raison) {
    SDL_RWops* f = SDL_RWFromFile(chemin.c_str(), "rb");
    if (f == nullptr) {
        raison = SDL_GetError();
        return false;
    }
    std::uint8_t o[30] = {};
    const Sint64 taille = SDL_RWsize(f);
    const bool lu = SDL_RWread(f, o, sizeof o, 1) == 1;
    SDL_RWclose(f);
    if (!lu || o[0] != 'B' || o[1] != 'M') {
        raison = "not a BMP file";
        return false;
    }
    const std::uint32_t entete = o[14] | (o[15] << 8) | (o[16] << 16) | (static_cast<std::uint32_t>(o[17]) << 24);
    std::int64_t largeur = 0, hauteur = 0;
    int bits = 0;
    if (entete == 12) {  // the old OS/2 header: 16-bit sizes
        largeur = Lit16(o + 18);
        hauteur = Lit16(o + 20);
        bits = Lit16(o + 24);
    } else if (entete >= 40 && entete <= 1024) {
        largeur = static_cast<std::int32_t>(o[18] | (o[19] << 8) | (o[20] << 16) | (static_cast<std::uint32_t>(o[21]) << 24));
        hauteur = static_cast<std::int32_t>(o[22] | (o[23] << 8) | (o[24] << 16) | (static_cast<std::uint32_t>(o[25]) << 24));
        bits = Lit16(o + 28);
    } else {
        raison = "unknown BMP header";
        return false;
    }
    if (hauteur < 0) hauteur = -hauteur;
    if (largeur < 1 || largeur > CoteMaximal || hauteur < 1 || hauteur > CoteMaximal ||
        static_cast<Sint64>(14 + entete) > taille) {
        raison = "BMP picture size out of range";
        return false;
    }
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        raison = "BMP bit depth not supported";
        return false;
    }
    return true;
}

// One channel of a bit-field pixel scaled to 0..255.
std::uint8_t Canal(std::uint32_t pixel, std::uint32_t masque) {
    if (masque == 0) return 0;
    int decalage = 0;
    while (((masque >> decalage) & 1u) == 0) ++decalage;
    std::uint32_t m = masque >> decalage;
    std::uint32_t v = (pixel & masque) >> decalage;
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) * 255 / m);
}

// Uncompressed 16- and 32-bit pictures with channel masks in any order, which
// SDL refuses when the masks match none of its formats.
bool LitBmpChampsDeBits(const std::string& chemin, TTexture& texture) {
    SDL_RWops* f = SDL_RWFromFile(chemin.c_str(), "rb");
    if (f == nullptr) return false;
    Sint64 taille = SDL_RWsize(f);
    if (taille < 66 || taille > (64 << 20)) {
        SDL_RWclose(f);
        return false;
    }
    std::vector<std::uint8_t> o(static_cast<std::size_t>(taille));
    bool lu = SDL_RWread(f, o.data(), o.size(), 1) == 1;
    SDL_RWclose(f);
    if (!lu || o[0] != 'B' || o[1] != 'M') return false;
    const std::uint32_t debut = Lit32(o, 10), entete = Lit32(o, 14);
    const auto largeur = static_cast<std::int32_t>(Lit32(o, 18));
    const auto hauteurBrute = static_cast<std::int32_t>(Lit32(o, 22));
    const int bits = o[28] | (o[29] << 8);
    const std::uint32_t compression = Lit32(o, 30);
    if (entete < 40 || (compression != 3 && compression != 6) || (bits != 16 && bits != 32)) return false;
    if (largeur <= 0 || largeur > CoteMaximal || hauteurBrute == 0 || hauteurBrute < -CoteMaximal ||
        hauteurBrute > CoteMaximal)
        return false;
    const int hauteur = hauteurBrute < 0 ? -hauteurBrute : hauteurBrute;
    const std::uint32_t masques[3] = {Lit32(o, 54), Lit32(o, 58), Lit32(o, 62)};
    const std::size_t ligne = (static_cast<std::size_t>(largeur) * static_cast<std::size_t>(bits) / 8 + 3) & ~std::size_t{3};
    if (debut > o.size() || (o.size() - debut) / ligne < static_cast<std::size_t>(hauteur)) return false;
    texture.Largeur = largeur;
    texture.Hauteur = hauteur;
    texture.Pixels.assign(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur) * 4, 255);
    for (int y = 0; y < hauteur; ++y) {
        // Rows are stored bottom first unless the height is negative.
        const int source = hauteurBrute > 0 ? hauteur - 1 - y : y;
        const std::size_t base = debut + static_cast<std::size_t>(source) * ligne;
        for (int x = 0; x < largeur; ++x) {
            std::uint32_t pixel = bits == 32 ? Lit32(o, base + static_cast<std::size_t>(x) * 4)
                                             : o[base + static_cast<std::size_t>(x) * 2] |
                                                   (o[base + static_cast<std::size_t>(x) * 2 + 1] << 8);
            std::uint8_t* d = &texture.Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) +
                                              static_cast<std::size_t>(x)) * 4];
            for (int k = 0; k < 3; ++k) d[k] = Canal(pixel, masques[k]);
        }
    }
    return true;
}

}  // namespace

bool ChargeTextureBmp(const std::string& chemin, TTexture& texture, std::string* erreur) {
    texture = TTexture{};
    std::string raison;
    if (!EnteteBmpPlausible(chemin, raison)) {
        if (erreur != nullptr) *erreur = chemin + ": " + raison;
        return false;
    }
    SDL_Surface* brute = SDL_LoadBMP(chemin.c_str());
    if (brute == nullptr) {
        const std::string raison = SDL_GetError();
        if (LitBmpChampsDeBits(chemin, texture)) return true;
        texture = TTexture{};
        if (erreur != nullptr) *erreur = chemin + ": " + raison;
        return false;
    }
    if (brute->w <= 0 || brute->h <= 0 || brute->w > CoteMaximal || brute->h > CoteMaximal) {
        if (erreur != nullptr) *erreur = chemin + ": unusable size";
        SDL_FreeSurface(brute);
        return false;
    }
    SDL_Surface* rvba = SDL_ConvertSurfaceFormat(brute, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(brute);
    if (rvba == nullptr) {
        if (erreur != nullptr) *erreur = chemin + ": " + SDL_GetError();
        return false;
    }
    texture.Largeur = rvba->w;
    texture.Hauteur = rvba->h;
    texture.Pixels.resize(static_cast<std::size_t>(rvba->w) * static_cast<std::size_t>(rvba->h) * 4);
    SDL_LockSurface(rvba);
    for (int y = 0; y < rvba->h; ++y) {
        const auto* ligne = static_cast<const std::uint8_t*>(rvba->pixels) + static_cast<std::ptrdiff_t>(y) * rvba->pitch;
        std::copy(ligne, ligne + static_cast<std::ptrdiff_t>(rvba->w) * 4,
                  texture.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * rvba->w * 4);
    }
    SDL_UnlockSurface(rvba);
    SDL_FreeSurface(rvba);
    // Bitmaps have no alpha: every pixel opaque.
    for (std::size_t i = 3; i < texture.Pixels.size(); i += 4) texture.Pixels[i] = 255;
    return true;
}
