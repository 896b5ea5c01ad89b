// The generated data files: names, formats, content that makes sense in the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/Disposition.h"
#include "tools/Donnees.h"
#include "tools/Modeles.h"

namespace {

using Octets = std::vector<std::uint8_t>;

const std::map<std::string, Octets>& Donnees() {
    // The files are generated once, on first use, and shared by every test, keyed by their path.
    static const std::map<std::string, Octets> donnees = [] {
        std::map<std::string, Octets> d;
        for (auto& f : GenereDonnees()) d[f.Chemin] = std::move(f.Octets);
        return d;
    }();
    return donnees;
}

std::uint32_t Lit32(const Octets& o, std::size_t i) {
    // Reads little-endian; the top byte is cast so that shifting it by 24 cannot overflow a signed
    // int.
    return o[i] | (o[i + 1] << 8) | (o[i + 2] << 16) | (static_cast<std::uint32_t>(o[i + 3]) << 24);
}
std::uint32_t Lit16(const Octets& o, std::size_t i) { return o[i] | (o[i + 1] << 8); }

// n & (n - 1) clears the lowest set bit: 64 & 63 gives 0, but 96 & 95 gives 64.
bool PuissanceDeDeux(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

bool Termine(const std::string& s, const std::string& fin) {
    return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// The order matters, because NomsDonnees() is compared as a vector; the case of each extension
// (.X, .x, .Wav) is also checked exactly.
const std::vector<std::string> NomsAttendus = {
    "IMAGES/terrain.X", "IMAGES/bloc.X",    "IMAGES/cercle.X",  "IMAGES/balle.x",   "IMAGES/but.x",
    "IMAGES/joueur.x",  "IMAGES/tribune.x", "IMAGES/ciel.bmp",  "IMAGES/herbe.bmp", "IMAGES/texbal.bmp",
    "IMAGES/but.bmp",   "IMAGES/texB1.bmp", "IMAGES/texB2.bmp", "IMAGES/texB3.bmp", "IMAGES/texB4.bmp",
    "IMAGES/texB5.bmp", "IMAGES/texB6.bmp", "IMAGES/texJ1.bmp", "IMAGES/texJ2.bmp", "IMAGES/texJ3.bmp",
    "IMAGES/texJ4.bmp", "IMAGES/texJ5.bmp", "IMAGES/texJ6.bmp", "IMAGES/tribune.bmp", "IMAGES/Logo.bmp",
    "IMAGES/Bouton.bmp", "SONS/Arbitre.Wav", "SONS/bleu.Wav",   "SONS/jaune.Wav",   "SONS/foule.Wav",
    "SONS/klaxon.Wav",  "SONS/Goal.Wav",    "SONS/Sifflet.Wav", "ICONES/gazonne.svg"};

std::filesystem::path DossierTemporaire(const std::string& nom) {
    // The process number keeps parallel runs of the tests apart.
    const auto d = std::filesystem::temp_directory_path() / ("gazonne_data_" + nom + "_" + std::to_string(::getpid()));
    // Removes what an earlier run with the same process number left behind.
    std::filesystem::remove_all(d);
    return d;
}

Octets LitFichier(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    // A missing file reads as empty, so the byte comparison then fails.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Donnees, WritesEveryFileWithItsExactNameAndCase) {
    const auto dossier = DossierTemporaire("noms");
    std::string erreur;
    ASSERT_TRUE(EcritDonnees(dossier, &erreur)) << erreur;
    std::set<std::string> trouves;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dossier))
        if (e.is_regular_file()) trouves.insert(std::filesystem::relative(e.path(), dossier).generic_string());
    EXPECT_EQ(trouves, std::set<std::string>(NomsAttendus.begin(), NomsAttendus.end()));
    EXPECT_EQ(NomsDonnees(), NomsAttendus);
    for (const auto& nom : NomsAttendus) EXPECT_EQ(LitFichier(dossier / nom), Donnees().at(nom)) << nom;
    // A second run over the same folder keeps every file as it is.
    ASSERT_TRUE(EcritDonnees(dossier, &erreur)) << erreur;
    for (const auto& nom : NomsAttendus) EXPECT_EQ(LitFichier(dossier / nom), Donnees().at(nom)) << nom;
    std::filesystem::remove_all(dossier);
}

TEST(Donnees, ReportsAFolderItCannotCreate) {
    const auto dossier = DossierTemporaire("bloque");
    std::filesystem::create_directories(dossier);
    // A regular file named IMAGES stops the folder from being created, and the error must name it.
    std::ofstream(dossier / "IMAGES") << "a file where the folder should be";
    std::string erreur;
    EXPECT_FALSE(EcritDonnees(dossier, &erreur));
    EXPECT_NE(erreur.find("IMAGES"), std::string::npos);
    std::filesystem::remove_all(dossier);
}

TEST(Donnees, SameBytesOnEveryRun) {
    // A fresh generation must match the cached first one byte for byte.
    for (const auto& f : GenereDonnees()) EXPECT_EQ(f.Octets, Donnees().at(f.Chemin)) << f.Chemin;
}

TEST(Donnees, BitmapsAreValid24BitBottomUpWithTexturesPowerOfTwo) {
    for (const auto& [nom, o] : Donnees()) {
        if (!Termine(nom, ".bmp")) continue;
        SCOPED_TRACE(nom);
        // 54 bytes is the 14-byte file header plus the 40-byte info header.
        ASSERT_GE(o.size(), 54u);
        EXPECT_EQ(o[0], 'B');
        EXPECT_EQ(o[1], 'M');
        // The offset at 2 holds the file size, the one at 10 the pixel data offset, and the one at
        // 14 the info header size.
        EXPECT_EQ(Lit32(o, 2), o.size());
        EXPECT_EQ(Lit32(o, 10), 54u);
        EXPECT_EQ(Lit32(o, 14), 40u);
        const std::uint32_t largeur = Lit32(o, 18), hauteur = Lit32(o, 22);
        EXPECT_LT(static_cast<std::int32_t>(hauteur), 1 << 16);  // positive height: bottom-up
        EXPECT_EQ(Lit16(o, 26), 1u);
        EXPECT_EQ(Lit16(o, 28), 24u);
        // A compression field of 0 means uncompressed pixels.
        EXPECT_EQ(Lit32(o, 30), 0u);
        // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, and (15 + 3) & ~3
        // gives 16.
        EXPECT_EQ(o.size(), 54 + ((largeur * 3 + 3) & ~3u) * hauteur);
        if (nom == "IMAGES/Logo.bmp") {
            EXPECT_EQ(largeur, 152u);  // the size of the dialog's logo picture
            EXPECT_EQ(hauteur, 112u);
        } else if (nom != "IMAGES/Bouton.bmp") {
            EXPECT_TRUE(PuissanceDeDeux(largeur) && PuissanceDeDeux(hauteur)) << largeur << "x" << hauteur;
        }
    }
}

TEST(Donnees, KitsDifferBetweenTeamsAndKeepersStandOut) {
    // Average colour of the shirt front (top-left quarter of the picture).
    auto maillot = [](const std::string& nom) {
        const Octets& o = Donnees().at(nom);
        const std::uint32_t l = Lit32(o, 18), h = Lit32(o, 22), ligne = (l * 3 + 3) & ~3u;
        std::array<double, 3> s{};
        // Rows are stored bottom-up, so rows from h/2 + 20 to h - 30 lie in the upper half of the
        // picture; the margins keep away from the edges.
        for (std::uint32_t y = h / 2 + 20; y < h - 30; ++y)  // bottom-up: top half of the picture
            for (std::uint32_t x = 10; x < l / 2 - 10; ++x)
                for (int c = 0; c < 3; ++c) s[static_cast<std::size_t>(c)] += o[54 + y * ligne + x * 3 + c];
        // BMP stores each pixel as blue, green, red.
        return s;  // b, g, r
    };
    auto ecart = [](std::array<double, 3> a, std::array<double, 3> b) {
        double d = 0;
        // The largest gap over any single channel.
        for (int c = 0; c < 3; ++c) d = std::max(d, std::fabs(a[static_cast<std::size_t>(c)] - b[static_cast<std::size_t>(c)]));
        return d;
    };
    const auto b2 = maillot("IMAGES/texB2.bmp"), j2 = maillot("IMAGES/texJ2.bmp");
    EXPECT_GT(b2[0], b2[2]);  // blue shirts
    EXPECT_GT(j2[2], j2[0]);  // yellow shirts: red and green above blue
    EXPECT_GT(j2[1], j2[0]);
    // Each keeper's kit must differ from both field kits by more than a quarter of the gap between
    // the two field kits.
    const double seuil = ecart(b2, j2) / 4;
    for (const char* gardien : {"IMAGES/texB1.bmp", "IMAGES/texJ1.bmp"})
        for (const char* joueur : {"IMAGES/texB2.bmp", "IMAGES/texJ2.bmp"})
            EXPECT_GT(ecart(maillot(gardien), maillot(joueur)), seuil) << gardien << " vs " << joueur;
}

TEST(Donnees, PitchLinesLieWhereThePitchModelMapsThem) {
    const Octets& o = Donnees().at("IMAGES/herbe.bmp");
    const std::uint32_t l = Lit32(o, 18), h = Lit32(o, 22), ligne = (l * 3 + 3) & ~3u;
    // Colour (r, g, b) of the picture at the texture point of scene point (x, z).
    auto couleur = [&](float x, float z) {
        const TUv uv = UvTerrain(x, z);
        // U and V are scaled to pixels, and V is counted from the top of the picture.
        const auto px = static_cast<std::uint32_t>(uv.U * l), py = static_cast<std::uint32_t>(uv.V * h);
        const std::size_t i = 54 + (h - 1 - py) * ligne + px * 3;  // rows are stored bottom-up
        // Reorders BMP's blue, green, red into red, green, blue.
        return std::array<int, 3>{o[i + 2], o[i + 1], o[i]};
    };
    struct TCas {
        float X, Z;
        bool Blanc;
    };
    const TCas cas[] = {{0, 0, true},       {100, 240, true},   {-100, -240, true}, {320, 50, true},
                        {-320, -150, true}, {100, 100, false},  {-200, -230, false}, {310, 0, false},
                        {0, 250, false},    {-335, 0, false}};
    for (const TCas& c : cas) {
        const auto rgb = couleur(c.X, c.Z);
        if (c.Blanc) {
            // White lines need high red and high blue; green is not checked.
            EXPECT_GT(rgb[0], 200) << c.X << ", " << c.Z;
            EXPECT_GT(rgb[2], 200) << c.X << ", " << c.Z;
        } else {
            // Grass needs green at least 30 above red.
            EXPECT_GT(rgb[1], rgb[0] + 30) << c.X << ", " << c.Z;  // grass
        }
    }
}
