// Textures from BMP files: good files read, bad ones refused, nothing read out of bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "presentation/platform/Scene.h"

namespace {

namespace fs = std::filesystem;

void Parcourt(const std::string& sousDossier, int& lus, int& refuses) {
    const fs::path d = fs::path(GAZONNE_TESTDATA) / "bmp" / sousDossier;
    if (!fs::exists(d)) GTEST_SKIP() << d << " missing";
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
}

TEST(TextureBmp, BonsFichiersLus) {
    int lus = 0, refuses = 0;
    Parcourt("g", lus, refuses);
    EXPECT_EQ(refuses, 0);
    EXPECT_GT(lus, 20);
}

TEST(TextureBmp, FichiersDouteuxLusOuRefuses) {
    int lus = 0, refuses = 0;
    Parcourt("q", lus, refuses);
    EXPECT_GT(lus + refuses, 0);
}

TEST(TextureBmp, MauvaisFichiersSansDegat) {
    int lus = 0, refuses = 0;
    Parcourt("b", lus, refuses);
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
