// The program's icon file: the layout Windows reads, every size, a transparent outside.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "tools/Icone.h"

namespace {

using Octets = std::vector<std::uint8_t>;
// Reads a little-endian 16-bit value; at() throws when the index runs past the end, so a short
// file fails the test instead of reading out of bounds. Lit32 joins two of these, low half first.
std::uint32_t Lit16(const Octets& o, std::size_t i) { return o.at(i) | (o.at(i + 1) << 8); }
std::uint32_t Lit32(const Octets& o, std::size_t i) { return Lit16(o, i) | (Lit16(o, i + 2) << 16); }

TEST(Icone, FileHoldsEverySizeInOrderWithoutOverlap) {
    const Octets ico = FichierIcone();
    ASSERT_GT(ico.size(), 6u);
    EXPECT_EQ(Lit16(ico, 0), 0u);
    EXPECT_EQ(Lit16(ico, 2), 1u);  // an icon, not a cursor
    // The ICONDIR header is a reserved 0, the type, then the entry count at offset 4. The 16-byte
    // entries follow from offset 6.
    const std::size_t n = Lit16(ico, 4);
    ASSERT_EQ(n, std::size(TaillesIcone));
    // The first image must start right after the directory: with 6 sizes that is 6 + 16 * 6 = 102.
    std::size_t attendu = 6 + 16 * n;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t e = 6 + 16 * i;
        const int taille = TaillesIcone[i];
        // The width and height bytes hold 0 for 256, since one byte cannot hold 256.
        EXPECT_EQ(ico[e], taille == 256 ? 0 : taille) << taille;
        EXPECT_EQ(ico[e + 1], taille == 256 ? 0 : taille) << taille;
        // In an entry, offset 6 is the bits per pixel, offset 8 the image's byte count, and offset
        // 12 its start from the beginning of the file.
        EXPECT_EQ(Lit16(ico, e + 6), 32u);
        const std::uint32_t octets = Lit32(ico, e + 8), debut = Lit32(ico, e + 12);
        EXPECT_EQ(debut, attendu) << taille;  // one after the other
        ASSERT_LE(std::size_t{debut} + octets, ico.size());
        if (taille == 256) {
            const Octets signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
            EXPECT_TRUE(std::equal(signature.begin(), signature.end(), ico.begin() + debut)) << "PNG at 256";
        } else {
            // BITMAPINFOHEADER, twice the height (colour and mask), 32 bits, the size it announces.
            EXPECT_EQ(Lit32(ico, debut), 40u);
            EXPECT_EQ(Lit32(ico, debut + 4), static_cast<std::uint32_t>(taille));
            EXPECT_EQ(Lit32(ico, debut + 8), static_cast<std::uint32_t>(2 * taille));
            EXPECT_EQ(Lit16(ico, debut + 14), 32u);
            // The mask has one bit per pixel, with rows padded to 4 bytes. For 48: (48 + 31) / 32
            // = 2 words = 8 bytes a row, times 48 rows = 384.
            const std::uint32_t masque = ((taille + 31) / 32) * 4 * taille;
            // A 40-byte header, 4 bytes per colour pixel, then the mask. For 16: 40 + 1024 + 64 =
            // 1128.
            EXPECT_EQ(octets, 40 + 4u * taille * taille + masque) << taille;
        }
        attendu = debut + octets;
    }
    // No bytes may trail the last image.
    EXPECT_EQ(attendu, ico.size());
}

TEST(Icone, CornersTransparentCentreOpaqueAndBallWhite) {
    for (int taille : TaillesIcone) {
        const TImageIcone image = DessineIcone(taille);
        ASSERT_EQ(image.Rgba.size(), static_cast<std::size_t>(taille) * taille * 4);
        // Pixels are stored row by row, 4 bytes each, so index 3 is alpha.
        auto pixel = [&](int x, int y) { return &image.Rgba[(static_cast<std::size_t>(y) * taille + x) * 4]; };
        EXPECT_EQ(pixel(0, 0)[3], 0) << taille;
        EXPECT_EQ(pixel(taille - 1, taille - 1)[3], 0) << taille;
        EXPECT_EQ(pixel(taille / 2, taille / 2)[3], 255) << taille;
        // Grass along the middle of the left edge: green above red and blue.
        const std::uint8_t* herbe = pixel(taille / 10 + 1, taille * 3 / 4);
        EXPECT_GT(herbe[1], herbe[0]) << taille;
        EXPECT_GT(herbe[1], herbe[2]) << taille;
        // Some of the ball is near white, some near black.
        int blancs = 0, noirs = 0;
        // Only the middle half in each direction is scanned. A pixel counts as near white or near
        // black only if all three channels pass the threshold.
        for (int y = taille / 4; y < taille * 3 / 4; ++y)
            for (int x = taille / 4; x < taille * 3 / 4; ++x) {
                const std::uint8_t* p = pixel(x, y);
                if (p[0] > 190 && p[1] > 190 && p[2] > 190) ++blancs;
                if (p[0] < 70 && p[1] < 70 && p[2] < 70) ++noirs;
            }
        EXPECT_GT(blancs, 0) << taille;
        EXPECT_GT(noirs, 0) << taille;
    }
}

}  // namespace
