// The generated meshes: well-formed text .X, and shapes that fit the scene.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/Disposition.h"
#include "tools/Donnees.h"
#include "tools/Modeles.h"

#ifdef GAZONNE_AVEC_LECTEUR_X
#include "presentation/platform/FichierX.h"
#endif

namespace {

// Keeps only the generated files ending in .X or .x, keyed by path, with their bytes turned into
// text.
std::map<std::string, std::string> FichiersX() {
    std::map<std::string, std::string> x;
    for (const auto& f : GenereDonnees()) {
        const auto point = f.Chemin.rfind('.');
        if (f.Chemin.substr(point) == ".X" || f.Chemin.substr(point) == ".x")
            x[f.Chemin] = std::string(f.Octets.begin(), f.Octets.end());
    }
    return x;
}

// Reads the .X text as a stream of numbers and words, ignoring the separators.
struct TLecteur {
    // A reference: the text must outlive the reader.
    const std::string& T;
    std::size_t I = 0;
    explicit TLecteur(const std::string& t) : T(t) {}
    // Searches for mot from the cursor and moves the cursor just past the first '{' after it. On
    // false the cursor stays where it was.
    bool VaA(const std::string& mot) {
        const auto p = T.find(mot, I);
        if (p == std::string::npos) return false;
        I = T.find('{', p) + 1;
        return true;
    }
    // Skips anything that is not a digit or '-', such as ';', ',' and words, then parses from at
    // most 40 characters and moves past what stod consumed.
    double Nombre() {
        while (I < T.size() && !(std::isdigit(static_cast<unsigned char>(T[I])) || T[I] == '-')) ++I;
        std::size_t fin = 0;
        const double v = std::stod(T.substr(I, 40), &fin);
        I += fin;
        return v;
    }
};

// Counts: faces of the block must index the block's list; returns the face count.
std::size_t VerifieFaces(TLecteur& l, std::size_t sommets) {
    // A face list is a count, then for each face its index count n followed by n indices. Each
    // index must be below the size of the list it indexes.
    const auto faces = static_cast<std::size_t>(l.Nombre());
    for (std::size_t f = 0; f < faces; ++f) {
        const int n = static_cast<int>(l.Nombre());
        EXPECT_GE(n, 3);
        for (int k = 0; k < n; ++k) EXPECT_LT(l.Nombre(), static_cast<double>(sommets));
    }
    return faces;
}

struct TModele {
    const char* Nom;
    TMaillage (*Fabrique)();
};
const TModele Modeles[] = {{"terrain", ModeleTerrain}, {"bloc", ModeleBloc},     {"cercle", ModeleCercle},
                           {"balle", ModeleBalle},     {"but", ModeleBut},       {"joueur", ModeleJoueur},
                           {"tribune", ModeleTribune}};

}  // namespace

TEST(Modeles, TextXFilesAreWellFormedAndTheirCountsMatch) {
    for (const auto& [nom, texte] : FichiersX()) {
        SCOPED_TRACE(nom);
        // rfind from position 0 can only match at the start, so this checks that the file begins
        // with the text header.
        EXPECT_EQ(texte.rfind("xof 0303txt 0032\n", 0), 0u);
        int profondeur = 0, minimum = 0;
        for (char c : texte) {
            // Running brace depth. A minimum below 0 would mean a '}' came before its '{'.
            profondeur += c == '{' ? 1 : c == '}' ? -1 : 0;
            minimum = std::min(minimum, profondeur);
        }
        EXPECT_EQ(profondeur, 0);
        EXPECT_EQ(minimum, 0);
        TLecteur l(texte);
        ASSERT_TRUE(l.VaA("Mesh "));
        const auto sommets = static_cast<std::size_t>(l.Nombre());
        // Skips the x, y and z of each vertex to reach the face list.
        for (std::size_t k = 0; k < 3 * sommets; ++k) l.Nombre();
        const std::size_t faces = VerifieFaces(l, sommets);
        ASSERT_TRUE(l.VaA("MeshNormals"));
        // Each normal must be of unit length, within 1e-4 on its squared length.
        const auto normales = static_cast<std::size_t>(l.Nombre());
        for (std::size_t k = 0; k < normales; ++k) {
            const double x = l.Nombre(), y = l.Nombre(), z = l.Nombre();
            EXPECT_NEAR(x * x + y * y + z * z, 1.0, 1e-4);
        }
        // MeshNormals carries its own face list, which indexes the normals and must hold as many
        // faces as the Mesh.
        EXPECT_EQ(VerifieFaces(l, normales), faces);
        ASSERT_TRUE(l.VaA("MeshTextureCoords"));
        EXPECT_EQ(static_cast<std::size_t>(l.Nombre()), sommets);
        ASSERT_TRUE(l.VaA("MeshMaterialList"));
        const auto materiaux = static_cast<std::size_t>(l.Nombre());
        // After the material count comes the count of face indices, one per face, each below the
        // material count.
        EXPECT_EQ(static_cast<std::size_t>(l.Nombre()), faces);
        for (std::size_t f = 0; f < faces; ++f) EXPECT_LT(l.Nombre(), static_cast<double>(materiaux));
        std::size_t blocs = 0;
        // Counts every "Material {" in the whole text, each search starting one past the last hit.
        for (auto p = texte.find("Material {"); p != std::string::npos; p = texte.find("Material {", p + 1)) ++blocs;
        EXPECT_EQ(blocs, materiaux);
    }
}

TEST(Modeles, TexturesNamedByTheMeshesAreGenerated) {
    std::map<std::string, bool> produits;
    // Generated names act as a set. A mesh names a texture without its folder, so the lookup adds
    // "IMAGES/".
    for (const auto& nom : NomsDonnees()) produits[nom] = true;
    for (const TModele& m : Modeles)
        for (const TMateriau& mat : m.Fabrique().Materiaux) {
            if (!mat.Texture.empty()) {
                EXPECT_TRUE(produits.count("IMAGES/" + mat.Texture)) << m.Nom << ": " << mat.Texture;
            }
        }
}

TEST(Modeles, TrianglesFaceTheirNormalsAndUseTheTextureOnce) {
    for (const TModele& m : Modeles) {
        SCOPED_TRACE(m.Nom);
        const TMaillage maillage = m.Fabrique();
        for (const auto& t : maillage.Triangles) {
            const TVec3 a = maillage.Positions[t[0]], b = maillage.Positions[t[1]], c = maillage.Positions[t[2]];
            // The cross product of two edges points along the winding. The dot product with the
            // summed vertex normals must be positive, so the winding agrees with the normals.
            const TVec3 face = Vectoriel(b - a, c - a);
            const TVec3 n = maillage.Normales[t[0]] + maillage.Normales[t[1]] + maillage.Normales[t[2]];
            EXPECT_GT(Scalaire(face, n), 0) << "triangle " << t[0] << " " << t[1] << " " << t[2];
        }
        // No coordinate asks the texture to repeat.
        for (const TUv& uv : maillage.Uv) {
            EXPECT_GE(uv.U, 0);
            EXPECT_LE(uv.U, 1);
            EXPECT_GE(uv.V, 0);
            EXPECT_LE(uv.V, 1);
        }
    }
}

TEST(Modeles, SizesFitTheSceneScales) {
    struct TCas {
        const char* Nom;
        TMaillage (*Fabrique)();
        float Echelle[3];
        float Decalage[3];
        TVec3 MinAttendu, MaxAttendu;  // in the scene, after scale and placement
        float Tolerance;
    };
    // Each box is scaled per axis, then shifted. Bloc: a box from -0.5 to 0.5 on x gives -0.5 * 30
    // - 305 = -320 and 0.5 * 30 - 305 = -290, and on z it gives 99 and 101.
    const TCas cas[] = {
        {"bloc", ModeleBloc, {30, 1, 2}, {-305, 0.01f, 100}, {-320, 0.01f, 99}, {-290, 0.06f, 101}, 0.01f},
        {"cercle", ModeleCercle, {6, 1, 6}, {0, 0.05f, 0}, {-57, 0.05f, -57}, {57, 0.05f, 57}, 0.05f},
        {"balle", ModeleBalle, {0.5f, 0.5f, 0.5f}, {0, 5, 0}, {-5, 0, -5}, {5, 10, 5}, 0.01f},
        {"joueur", ModeleJoueur, {0.3f, 0.3f, 0.3f}, {0, 0, 0}, {-1.5f, 0, -3.6f}, {1.5f, 20.1f, 3.6f}, 0.4f},
        {"but gauche", ModeleBut, {1, 1, 1}, {-323, 0, 0}, {-326.6f, 0, -51.6f}, {-319.4f, 27.6f, 51.6f}, 0.1f},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Encombrement's first corner is taken as the minimum and its second as the maximum.
        const auto boite = Encombrement(c.Fabrique());
        const TVec3 lo{boite[0].X * c.Echelle[0] + c.Decalage[0], boite[0].Y * c.Echelle[1] + c.Decalage[1],
                       boite[0].Z * c.Echelle[2] + c.Decalage[2]};
        const TVec3 hi{boite[1].X * c.Echelle[0] + c.Decalage[0], boite[1].Y * c.Echelle[1] + c.Decalage[1],
                       boite[1].Z * c.Echelle[2] + c.Decalage[2]};
        EXPECT_NEAR(lo.X, c.MinAttendu.X, c.Tolerance);
        EXPECT_NEAR(lo.Y, c.MinAttendu.Y, c.Tolerance);
        EXPECT_NEAR(lo.Z, c.MinAttendu.Z, c.Tolerance);
        EXPECT_NEAR(hi.X, c.MaxAttendu.X, c.Tolerance);
        EXPECT_NEAR(hi.Y, c.MaxAttendu.Y, c.Tolerance);
        EXPECT_NEAR(hi.Z, c.MaxAttendu.Z, c.Tolerance);
    }
}

TEST(Modeles, PitchPictureMapsOntoThePlayingArea) {
    // After the pitch's scale and placement, the texture point of each corner
    // of the playing area is the corner of the painted lines.
    const TMaillage m = ModeleTerrain();
    int coins = 0;
    for (std::size_t i = 0; i < m.Positions.size(); ++i) {
        // The pitch is scaled on x and z but shifted only on x.
        const float x = m.Positions[i].X * EchelleTerrainX + DecalageTerrainX, z = m.Positions[i].Z * EchelleTerrainZ;
        EXPECT_FLOAT_EQ(m.Positions[i].Y, 0);
        // Every vertex inside the playing area, with 0.01 of slack, must carry the UV that
        // UvTerrain gives for its place in the scene.
        if (std::fabs(x) <= BordX + 0.01f && std::fabs(z) <= BordZ + 0.01f) {
            const TUv attendu = UvTerrain(x, z);
            EXPECT_NEAR(m.Uv[i].U, attendu.U, 1e-4);
            EXPECT_NEAR(m.Uv[i].V, attendu.V, 1e-4);
            ++coins;
        }
    }
    EXPECT_GT(coins, 0);
    const auto boite = Encombrement(m);
    // The mesh must reach at least the half-length and half-width on each side of the centre.
    EXPECT_LE(boite[0].X * EchelleTerrainX + DecalageTerrainX, -DemiLongueur);
    EXPECT_GE(boite[1].X * EchelleTerrainX + DecalageTerrainX, DemiLongueur);
    EXPECT_LE(boite[0].Z * EchelleTerrainZ, -DemiLargeur);
    EXPECT_GE(boite[1].Z * EchelleTerrainZ, DemiLargeur);
}

TEST(Modeles, GroundHasNoCracks) {
    // Every edge inside the ground is shared by two triangles: only the outer
    // rim has edges of one triangle (an edge split on one side only would leave a crack).
    const TMaillage m = ModeleTerrain();
    const auto boite = Encombrement(m);
    // Edges are keyed by the x and z of both ends, swapped into one order so the two triangles
    // sharing an edge count the same key. Ends must match exactly, as float keys.
    std::map<std::array<float, 4>, int> aretes;
    for (const auto& t : m.Triangles)
        for (int k = 0; k < 3; ++k) {
            TVec3 a = m.Positions[t[static_cast<std::size_t>(k)]], b = m.Positions[t[static_cast<std::size_t>((k + 1) % 3)]];
            if (std::tie(a.X, a.Z) > std::tie(b.X, b.Z)) std::swap(a, b);
            ++aretes[{a.X, a.Z, b.X, b.Z}];
        }
    for (const auto& [arete, n] : aretes) {
        // An edge lies on the rim when both ends share the box's least or greatest x, or its least
        // or greatest z.
        const bool bord = (arete[0] == arete[2] && (arete[0] == boite[0].X || arete[0] == boite[1].X)) ||
                          (arete[1] == arete[3] && (arete[1] == boite[0].Z || arete[1] == boite[1].Z));
        EXPECT_EQ(n, bord ? 1 : 2) << arete[0] << "," << arete[1] << " - " << arete[2] << "," << arete[3];
    }
}

TEST(Modeles, PlayerFacesMinusXAndStandsOnTheGrass) {
    const TMaillage m = ModeleJoueur();
    // The toes of the boots point forward: further out on -x than the heels on +x.
    float avant = 0, arriere = 0;
    for (const TVec3& p : m.Positions)
        if (p.Y < 3) {
            avant = std::min(avant, p.X);
            arriere = std::max(arriere, p.X);
        }
    EXPECT_LT(avant, -1.5f * arriere);
    // The face painted on the head looks along -x: the head's texture middle is on its -x side.
    std::size_t plusAvant = 0;
    for (std::size_t i = 0; i < m.Positions.size(); ++i)
        if (m.Positions[i].Y > 56 && m.Positions[i].X < m.Positions[plusAvant].X) plusAvant = i;
    const TZoneUv tete = ZoneTete.Uv(TailleJoueur);
    EXPECT_NEAR(m.Uv[plusAvant].U, (tete.U0 + tete.U1) / 2, 0.01f);
}

TEST(Modeles, StandStaysOffThePitch) {
    // Stand and boards stay clear of the playing area, with room for the players.
    const TMaillage m = ModeleTribune();
    for (const TVec3& p : m.Positions) {
        // Each point must be more than 20 beyond the half-length along x, or more than 5 beyond
        // the half-width along z.
        EXPECT_TRUE(std::fabs(p.X) > DemiLongueur + 20 || std::fabs(p.Z) > DemiLargeur + 5) << p.X << ", " << p.Z;
        EXPECT_GE(p.Y, 0);
    }
}

#ifdef GAZONNE_AVEC_LECTEUR_X
TEST(Modeles, OurReaderLoadsEveryModel) {
    for (const auto& [nom, texte] : FichiersX()) {
        SCOPED_TRACE(nom);
        TErreurX erreur;
        // Each file must load into exactly one mesh with triangles and one texture coordinate per
        // position.
        const auto modele = LitFichierX(texte, &erreur);
        ASSERT_TRUE(modele.has_value()) << erreur.Message;
        ASSERT_EQ(modele->Maillages.size(), 1u);
        EXPECT_FALSE(modele->Maillages[0].Triangles.empty());
        EXPECT_EQ(modele->Maillages[0].CoordTexture.size(), modele->Maillages[0].Positions.size());
    }
}
#endif
