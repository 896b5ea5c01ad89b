// Textures from BMP files: good files read, bad ones refused, nothing read out of bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "presentation/platform/Scene.h"

namespace {

namespace fs = std::filesystem;

// Reads every file of one folder of test pictures; false when the folder is not there.
bool Parcourt(const std::string& sousDossier, int& lus, int& refuses) {
    const fs::path d = fs::path(GAZONNE_TESTDATA) / "bmp" / sousDossier;
    if (!fs::exists(d)) return false;
    for (const auto& e : fs::directory_iterator(d)) {
        TTexture t;
        std::string erreur;
        if (ChargeTextureBmp(e.path().string(), t, &erreur)) {
            ++lus;
            EXPECT_GT(t.Largeur, 0) << e.path();
            EXPECT_GT(t.Hauteur, 0) << e.path();
            EXPECT_EQ(t.Pixels.size(), static_cast<std::size_t>(t.Largeur) * t.Hauteur * 4) << e.path();
        } else {
            ++refuses;
            EXPECT_FALSE(erreur.empty()) << e.path();
            EXPECT_TRUE(t.Pixels.empty()) << e.path();
        }
    }
    return true;
}

TEST(TextureBmp, BonsFichiersLus) {
    int lus = 0, refuses = 0;
    if (!Parcourt("g", lus, refuses)) GTEST_SKIP() << "bmp/g missing";
    EXPECT_EQ(refuses, 0);
    EXPECT_GT(lus, 20);
}

TEST(TextureBmp, FichiersDouteuxLusOuRefuses) {
    int lus = 0, refuses = 0;
    if (!Parcourt("q", lus, refuses)) GTEST_SKIP() << "bmp/q missing";
    EXPECT_GT(lus + refuses, 0);
}

TEST(TextureBmp, MauvaisFichiersSansDegat) {
    int lus = 0, refuses = 0;
    if (!Parcourt("b", lus, refuses)) GTEST_SKIP() << "bmp/b missing";
    EXPECT_GT(refuses, 0);
}

TEST(TextureBmp, PixelsEnHautDAbordOpaques) {
    const fs::path f = fs::path(GAZONNE_TESTDATA) / "bmp" / "g" / "rgb24.bmp";
    if (!fs::exists(f)) GTEST_SKIP();
    TTexture t;
    ASSERT_TRUE(ChargeTextureBmp(f.string(), t));
    for (std::size_t i = 3; i < t.Pixels.size(); i += 4) ASSERT_EQ(t.Pixels[i], 255);
}

TEST(TextureBmp, FichierAbsent) {
    TTexture t;
    std::string erreur;
    EXPECT_FALSE(ChargeTextureBmp("/nonexistent/ciel.bmp", t, &erreur));
    EXPECT_NE(erreur.find("ciel.bmp"), std::string::npos);
}

}  // namespace

namespace {

// Channel masks in an unusual order give the same picture as the plain file.
TEST(TextureBmp, ChampsDeBitsCommeLeFichierSimple) {
    const fs::path g = fs::path(GAZONNE_TESTDATA) / "bmp" / "g";
    if (!fs::exists(g / "rgb32bf.bmp")) GTEST_SKIP();
    TTexture simple, masques;
    ASSERT_TRUE(ChargeTextureBmp((g / "rgb32.bmp").string(), simple));
    ASSERT_TRUE(ChargeTextureBmp((g / "rgb32bf.bmp").string(), masques));
    EXPECT_EQ(simple.Largeur, masques.Largeur);
    EXPECT_EQ(simple.Pixels, masques.Pixels);
}

}  // namespace

namespace {

// Good files cut short or with a damaged header: read or refused, never a read
// outside the buffer (this is the test to run under AddressSanitizer).
TEST(TextureBmp, FichiersTronquesOuAbimes) {
    const fs::path g = fs::path(GAZONNE_TESTDATA) / "bmp" / "g";
    if (!fs::exists(g)) GTEST_SKIP();
    const fs::path essai = fs::temp_directory_path() / "gazonne-bmp-abime.bmp";
    int refuses = 0;
    for (const char* nom : {"rgb32bf.bmp", "rgb16-565.bmp", "pal8.bmp", "rgb24.bmp"}) {
        std::ifstream entree(g / nom, std::ios::binary);
        const std::string octets((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
        ASSERT_GT(octets.size(), 70u) << nom;
        std::vector<std::string> variantes;
        for (std::size_t n : {std::size_t{2}, std::size_t{20}, std::size_t{54}, std::size_t{66}, octets.size() / 2,
                              octets.size() - 1})
            variantes.push_back(octets.substr(0, n));
        for (std::size_t i : {10u, 14u, 18u, 22u, 28u, 30u, 46u, 54u, 58u}) {
            std::string v = octets;
            v[i] = '\xff';
            v[i + 1] = '\x7f';
            variantes.push_back(v);
        }
        for (const std::string& v : variantes) {
            std::ofstream(essai, std::ios::binary | std::ios::trunc).write(v.data(), static_cast<std::streamsize>(v.size()));
            TTexture t;
            if (!ChargeTextureBmp(essai.string(), t)) {
                ++refuses;
                continue;
            }
            EXPECT_EQ(t.Pixels.size(), static_cast<std::size_t>(t.Largeur) * t.Hauteur * 4) << nom;
        }
    }
    EXPECT_GT(refuses, 0);
    fs::remove(essai);
}

}  // namespace
