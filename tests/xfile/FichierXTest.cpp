// The .X reader on real files from other exporters, on our small hand-written
// files, and on broken input that must fail cleanly.
#include "presentation/platform/FichierX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Both folders come from build-time macros. The real-exporter folder may be missing, and then
// those tests skip; the hand-written seed folder is read without any check.
const std::string DossierReels = GAZONNE_TESTDATA_X;
const std::string DossierGraines = GAZONNE_GRAINES_X;

// Returns the file's bytes unchanged, binary mode keeping line endings. A file that cannot be
// opened yields an empty string, which LitFichierX rejects for lacking the "xof" header.
std::string Contenu(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Loads a real file, or skips the test when the shared test data are not beside the project.
#define CHARGE_REEL(var, nom)                                                                  \
    if (!std::filesystem::is_directory(DossierReels)) GTEST_SKIP() << DossierReels << " absent"; \
    TErreurX erreur_##var;                                                                     \
    const auto var = ChargeFichierX(DossierReels + "/" + (nom), &erreur_##var);                \
    ASSERT_TRUE(var.has_value()) << erreur_##var.Message

// Compares each of the three components to within 1e-5.
void AttendProche(const std::array<float, 3>& v, float x, float y, float z) {
    EXPECT_NEAR(v[0], x, 1e-5f);
    EXPECT_NEAR(v[1], y, 1e-5f);
    EXPECT_NEAR(v[2], z, 1e-5f);
}

// Every index handed out is inside the arrays it points into.
void AttendCoherent(const TMaillageX& m) {
    // Normals and texture coordinates are either absent or one per position, because a triangle's
    // index addresses all three arrays at once.
    const std::size_t n = m.Positions.size();
    if (!m.Normales.empty()) { EXPECT_EQ(m.Normales.size(), n); }
    if (!m.CoordTexture.empty()) { EXPECT_EQ(m.CoordTexture.size(), n); }
    for (const auto& t : m.Triangles)
        for (std::uint32_t i : t) ASSERT_LT(i, n);
    // A per-triangle material index is required only when the mesh has materials, and every index
    // must name one of them.
    if (!m.Materiaux.empty()) { ASSERT_EQ(m.MateriauTriangle.size(), m.Triangles.size()); }
    for (std::uint32_t i : m.MateriauTriangle) ASSERT_LT(i, m.Materiaux.size());
}

// One expected mesh, listed in the order the reader returns them.
struct MaillageAttendu {
    const char* Nom;
    std::size_t Sommets, Triangles, Materiaux;
    bool Normales, CoordTexture;
};

struct FichierReel {
    const char* Fichier;
    std::vector<MaillageAttendu> Maillages;
};

// Runs DonneSesMaillages once per FichierReel given to INSTANTIATE_TEST_SUITE_P.
class FichiersReels : public testing::TestWithParam<FichierReel> {};

// Counts read off the files: vertex and face lists, material lists.
INSTANTIATE_TEST_SUITE_P(
    Exporteurs, FichiersReels,
    testing::Values(FichierReel{"test_cube_text.x", {{"Cube", 24, 12, 1, true, true}}},
                    FichierReel{"test.x", {{"pCubeShape1", 24, 12, 1, true, true}}},
                    FichierReel{"kwxport_test_cubewithvcolors.x", {{"mesh_Box01", 24, 12, 3, true, true}}},
                    FichierReel{"malformed_skinweights_oob.x", {{"Cube", 24, 12, 1, true, true}}},
                    FichierReel{"BCN_Epileptic.X",
                                {{"mesh_Torso", 1170, 1966, 0, true, true},
                                 {"mesh_Head", 1196, 2036, 0, true, true},
                                 {"mesh_Legs", 648, 1124, 0, true, true}}}));

// Compares the counts and the presence of normals and texture coordinates for each mesh, checks
// that every index stays in range, and checks that every normal has unit length within 1e-4.
TEST_P(FichiersReels, DonneSesMaillages) {
    CHARGE_REEL(modele, GetParam().Fichier);
    const auto& attendus = GetParam().Maillages;
    // ASSERT rather than EXPECT, so a wrong mesh count stops the test before the loop indexes past
    // the end.
    ASSERT_EQ(modele->Maillages.size(), attendus.size());
    for (std::size_t i = 0; i < attendus.size(); ++i) {
        const TMaillageX& m = modele->Maillages[i];
        // Puts the mesh name in every failure message inside the loop.
        SCOPED_TRACE(m.Nom);
        EXPECT_EQ(m.Nom, attendus[i].Nom);
        EXPECT_EQ(m.Positions.size(), attendus[i].Sommets);
        EXPECT_EQ(m.Triangles.size(), attendus[i].Triangles);
        EXPECT_EQ(m.Materiaux.size(), attendus[i].Materiaux);
        EXPECT_EQ(!m.Normales.empty(), attendus[i].Normales);
        EXPECT_EQ(!m.CoordTexture.empty(), attendus[i].CoordTexture);
        AttendCoherent(m);
        for (const auto& n : m.Normales) EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0f, 1e-4f);
    }
}

TEST(FichierX, MiroirDuCadreRacineAppliqueAuxPositionsEtNormales) {
    // Root swaps y and z; the first vertex is (-1, -1, 1) with normal (0, -1, 0).
    CHARGE_REEL(modele, "test_cube_text.x");
    const TMaillageX& m = modele->Maillages[0];
    AttendProche(m.Positions[0], -1, 1, -1);
    AttendProche(m.Normales[0], 0, 0, -1);
    EXPECT_EQ(m.Triangles[0], (std::array<std::uint32_t, 3>{0, 2, 1}));
    // Material given at the top level and named by reference in the mesh.
    EXPECT_NEAR(m.Materiaux[0].Couleur[0], 0.639216f, 1e-6f);
    EXPECT_NEAR(m.Materiaux[0].Puissance, 96.07843f, 1e-4f);
    EXPECT_NEAR(m.Materiaux[0].Speculaire[2], 0.498039f, 1e-6f);
}

TEST(FichierX, CadresAvecTranslationDuCorpsHumain) {
    // Head: (x, y, z) -> (x, -z + 0.501813, y + 0.091814); its first vertex is (0, 0.531089, 0.091914).
    CHARGE_REEL(modele, "BCN_Epileptic.X");
    // The head's first vertex (0, 0.531089, 0.091914) maps to x = 0, y = -0.091914 + 0.501813 =
    // 0.409899, z = 0.531089 + 0.091814 = 0.622903.
    AttendProche(modele->Maillages[1].Positions[0], 0, 0.409899f, 0.622903f);
    // Torso has no translation: (x, y, z) -> (x, -z, y).
    AttendProche(modele->Maillages[0].Positions[0], -0.256081f, -0.133832f, 0.391876f);
}

TEST(FichierX, TextureEtCoordonneesDeMaya) {
    CHARGE_REEL(modele, "test.x");
    const TMaillageX& m = modele->Maillages[0];
    // The texture name keeps its relative prefix and backslash exactly as written; no path is
    // rewritten.
    EXPECT_EQ(m.Materiaux[0].Texture, ".\\test.png");
    // A negative v is kept as is, with no clamping or flipping.
    EXPECT_NEAR(m.CoordTexture[1][0], 0.280665f, 1e-6f);
    EXPECT_NEAR(m.CoordTexture[1][1], -0.358017f, 1e-6f);
    EXPECT_NEAR(m.Materiaux[0].Couleur[1], 0.8f, 1e-6f);
}

TEST(FichierX, TroisMateriauxTexturesDeKwXport) {
    CHARGE_REEL(modele, "kwxport_test_cubewithvcolors.x");
    const TMaillageX& m = modele->Maillages[0];
    EXPECT_EQ(m.Materiaux[0].Texture, "C:\\code\\sourceforge\\kwxport\\trunkMerged\\test\\data\\bottom.tga");
    EXPECT_EQ(m.Materiaux[2].Texture, "C:\\code\\sourceforge\\kwxport\\trunkMerged\\test\\data\\updown.tga");
    EXPECT_NEAR(m.Materiaux[1].Puissance, 52.999996f, 1e-5f);
    EXPECT_NEAR(m.Materiaux[2].Speculaire[0], 0.7f, 1e-6f);
    // Twelve triangles: the first two use material 0, the next two material 1, and the last eight
    // material 2.
    EXPECT_EQ(m.MateriauTriangle, (std::vector<std::uint32_t>{0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
}

TEST(FichierX, BinaireEtCompresseRefuses) {
    if (!std::filesystem::is_directory(DossierReels)) GTEST_SKIP() << DossierReels << " absent";
    // The message must name the refused kind in the reader's own French wording ("binaires" or
    // "compressés").
    for (const auto& [fichier, mot] : {std::pair{"test_cube_binary.x", "binaires"},
                                       std::pair{"test_cube_compressed.x", "compressés"}}) {
        TErreurX erreur;
        EXPECT_FALSE(ChargeFichierX(DossierReels + "/" + fichier, &erreur).has_value());
        EXPECT_NE(erreur.Message.find(mot), std::string::npos) << erreur.Message;
    }
}

TEST(FichierX, FichierAbsent) {
    TErreurX erreur;
    // The failure message must carry the path that could not be opened.
    EXPECT_FALSE(ChargeFichierX("/nulle/part/balle.x", &erreur).has_value());
    EXPECT_NE(erreur.Message.find("/nulle/part/balle.x"), std::string::npos);
}

// quad.x: frames Haut (scale 2, then +10 in x) holding Bas (+5 in y) holding a
// quad 0-1-2-3 whose corners share normal 0 and a triangle 0-2-4 with normal 1.
TEST(FichierX, CadresImbriquesPolygonesEtNormalesParCoin) {
    // The seed is read as text through LitFichierX, not through ChargeFichierX.
    const auto modele = LitFichierX(Contenu(DossierGraines + "/quad.x"));
    ASSERT_TRUE(modele.has_value());
    ASSERT_EQ(modele->Maillages.size(), 1u);
    const TMaillageX& m = modele->Maillages[0];
    AttendCoherent(m);
    EXPECT_EQ(m.Nom, "Carre");
    // The child's transform comes first, then the parent's.
    AttendProche(m.Positions[0], 10, 10, 0);
    AttendProche(m.Positions[2], 12, 12, 0);
    // The quad is fanned from its first corner.
    ASSERT_EQ(m.Triangles.size(), 3u);
    EXPECT_EQ(m.Triangles[0], (std::array<std::uint32_t, 3>{0, 1, 2}));
    EXPECT_EQ(m.Triangles[1], (std::array<std::uint32_t, 3>{0, 2, 3}));
    // Positions 0 and 2 carry two normals, so the triangle gets copies of them; 4 is its own.
    ASSERT_EQ(m.Positions.size(), 7u);
    const auto& t = m.Triangles[2];
    // Position 4 is used only with normal 1, so the triangle keeps it instead of a copy.
    EXPECT_EQ(t[2], 4u);
    for (std::uint32_t coin : t) AttendProche(m.Normales[coin], 1, 0, 0);
    AttendProche(m.Positions[t[0]], 10, 10, 0);
    AttendProche(m.Positions[t[1]], 12, 12, 0);
    // The copy made for position 2 carries that position's texture coordinate (1, 1) too.
    EXPECT_EQ(m.CoordTexture[t[1]], (std::array<float, 2>{1, 1}));
    for (std::uint32_t coin : m.Triangles[0]) AttendProche(m.Normales[coin], 0, 0, -1);
    // Material 0 named by reference, material 1 inline with a texture; the quad uses 1.
    ASSERT_EQ(m.Materiaux.size(), 2u);
    EXPECT_EQ(m.Materiaux[0].Couleur, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(m.Materiaux[0].Puissance, 8.0f);
    EXPECT_NEAR(m.Materiaux[0].Emissive[2], 0.1f, 1e-7f);
    EXPECT_EQ(m.Materiaux[1].Texture, "herbe.bmp");
    EXPECT_EQ(m.Materiaux[1].Couleur[3], 0.5f);
    // Both halves of the quad take material 1, and the lone triangle takes material 0.
    EXPECT_EQ(m.MateriauTriangle, (std::vector<std::uint32_t>{1, 1, 0}));
}

// A complete header: version 0303, text format, 32-bit reals.
const std::string Entete = "xof 0303txt 0032\n";
// Body of a minimal Mesh: positions (0,0,0), (1,0,0) and (0,1,0), then one face 0, 1, 2. Callers
// wrap it in "Mesh {" and "}".
const std::string Triangle = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; ";

// Small valid files, each showing one thing exporters do.
TEST(FichierX, VariantesValides) {
    struct Cas {
        const char* Quoi;
        std::string Texte;
    };
    // Every variant must still give one mesh whose one triangle has (1, 0, 0) as its second
    // position.
    const Cas cas[] = {
        {"en-tete 0302 reels 64 bits", "xof 0302txt 0064\nMesh {" + Triangle + "}"},
        {"separateurs relaches", Entete + "Mesh m { 3;;0,0,0,,1;0;0;;;0;1;0;;1;;3;0;1;2;;;; }"},
        {"commentaires partout", Entete + "# debut\nMesh m { // sommets\n" + Triangle + "# fin\n}"},
        {"objets inconnus sautes", Entete + "Header { 1; 0; 1; }\nMesh m {" + Triangle +
                                       "VertexDuplicationIndices { 3; 3; 0, 1, 2; } FVFData { 1; 2; }}"},
        {"guid et nom dans l'entete", Entete + "Mesh m <3d82ab44-62da-11cf-ab39-0020af71e433> {" + Triangle + "}"},
        {"texture aux guillemets echappes",
         Entete + "Mesh {" + Triangle +
             "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
             "TextureFileName { \"a\\\\b \\\"c\\\".bmp\"; } } } }"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Quoi);
        TErreurX erreur;
        const auto modele = LitFichierX(c.Texte, &erreur);
        ASSERT_TRUE(modele.has_value()) << erreur.Message;
        ASSERT_EQ(modele->Maillages.size(), 1u);
        const TMaillageX& m = modele->Maillages[0];
        ASSERT_EQ(m.Triangles.size(), 1u);
        AttendProche(m.Positions[1], 1, 0, 0);
        // Only the last variant has a material. Its escaped name must come out as a\b "c".bmp,
        // with each escaping backslash removed.
        if (!m.Materiaux.empty()) { EXPECT_EQ(m.Materiaux[0].Texture, "a\\b \"c\".bmp"); }
    }
}

TEST(FichierX, NormaleSousEchelleNonUniforme) {
    // y stretched by 2: a 45-degree normal in x-y leans towards x.
    const std::string texte = Entete +
                              "Frame { FrameTransformMatrix { 1,0,0,0, 0,2,0,0, 0,0,1,0, 0,0,0,1;; }"
                              "Mesh {" + Triangle + "MeshNormals { 1; 0.70710678;0.70710678;0;; 1; 3;0,0,0;; } } }";
    const auto modele = LitFichierX(texte);
    ASSERT_TRUE(modele.has_value());
    const float l = std::sqrt(1.25f);
    AttendProche(modele->Maillages[0].Normales[0], 1 / l, 0.5f / l, 0);
    // Positions take the plain matrix, so (0, 1, 0) becomes (0, 2, 0).
    AttendProche(modele->Maillages[0].Positions[2], 0, 2, 0);
}

TEST(FichierX, ListeDeMateriauxCourteGardeLeDernier) {
    // Three faces, the last a quad, but the material list gives one index for them. The last index
    // given, 1, fills the rest. The quad fans into two triangles, so four triangles all take
    // material B.
    const std::string texte = Entete +
                              "Material A { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } Material B { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; }"
                              "Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 3; 3;0,1,2;, 3;0,2,3;, 4;0,1,2,3;;"
                              "MeshMaterialList { 2; 1; 1;; {A} {B} } }";
    const auto modele = LitFichierX(texte);
    ASSERT_TRUE(modele.has_value());
    EXPECT_EQ(modele->Maillages[0].MateriauTriangle, (std::vector<std::uint32_t>{1, 1, 1, 1}));
    // Material B's green component shows the second listed material is B, in list order.
    EXPECT_EQ(modele->Maillages[0].Materiaux[1].Couleur[1], 1.0f);
}

TEST(FichierX, FichierSansMaillage) {
    // A file holding only a template declaration reads as a model with no meshes rather than as an
    // error.
    const auto modele = LitFichierX(Entete + "template Rien { <00000000-0000-0000-0000-000000000000> DWORD a; }");
    ASSERT_TRUE(modele.has_value());
    EXPECT_TRUE(modele->Maillages.empty());
}

// Broken files: each fails with a message that says what was wrong.
TEST(FichierX, EntreesMalFormees) {
    struct Cas {
        const char* Quoi;
        std::string Texte;
        // A fragment that the failure message must contain. Several are the reader's French
        // wording.
        const char* Mot;  // expected in the message
    };
    // Two hundred nested frames must exceed the reader's depth limit, which therefore lies below
    // 200.
    const std::string profond = [] {
        std::string s = Entete;
        for (int i = 0; i < 200; ++i) s += "Frame {";
        for (int i = 0; i < 200; ++i) s += "}";
        return s;
    }();
    // Unknown objects are skipped by matching braces, and that skipping is bounded by the same
    // depth limit: 100000 nested braces must fail with "profonde".
    const std::string profondInconnu = [] {
        std::string s = Entete + "Inconnu ";
        for (int i = 0; i < 100000; ++i) s += "{";
        for (int i = 0; i < 100000; ++i) s += "}";
        return s;
    }();
    // A complete material M, placed before the mesh in the material-list cases so that {M}
    // resolves.
    const std::string m = "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }";
    const Cas cas[] = {
        {"vide", "", "xof"},
        {"pas un .X", "hello world, this is not a mesh", "xof"},
        {"taille de reels inconnue", "xof 0303txt 0016\n", "réels"},
        {"format inconnu", "xof 0303abc 0032\n", "format"},
        {"binaire", "xof 0303bin 0032\x01\x02\x03", "binaires"},
        {"compresse tzip", "xof 0303tzip0032\x01\x02\x03", "compressés"},
        {"nombre de sommets enorme", Entete + "Mesh { 20000000; 0;0;0;; }", "trop grand"},
        {"nombre de sommets sans les sommets", Entete + "Mesh { 1000; 0;0;0;, 1;0;0;; 0; }", "attendu"},
        {"nombre negatif", Entete + "Mesh { -3; 0;0;0;; 0; }", "entier"},
        {"entier qui deborde", Entete + "Mesh { 99999999999999999999; }", "entier"},
        {"indice de face hors limites", Entete + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }", "hors limites"},
        {"indice de face enorme", Entete + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,4294967296;; }",
         "hors limites"},
        {"face aux indices innombrables", Entete + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 4000000000; 0; }",
         "trop grand"},
        {"indice de normale hors limites",
         Entete + "Mesh {" + Triangle + "MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }", "hors limites"},
        {"faces de normales en nombre faux",
         Entete + "Mesh {" + Triangle + "MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }", "autant de faces"},
        {"face de normales aux coins en nombre faux",
         Entete + "Mesh {" + Triangle + "MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; } }", "coins"},
        {"coordonnees de texture en nombre faux",
         Entete + "Mesh {" + Triangle + "MeshTextureCoords { 2; 0;0;, 1;1;; } }", "texture"},
        {"indice de materiau hors limites", Entete + m + "Mesh {" + Triangle + "MeshMaterialList { 1; 1; 1;; {M} } }",
         "hors limites"},
        {"materiau inconnu", Entete + "Mesh {" + Triangle + "MeshMaterialList { 1; 1; 0;; {Absent} } }", "Absent"},
        {"materiaux en nombre faux", Entete + m + "Mesh {" + Triangle + "MeshMaterialList { 2; 1; 0;; {M} } }",
         "annonce"},
        {"materiau sans valeurs", Entete + "Material M { 1;1;1; }", "nombre"},
        {"reel infini", Entete + "Mesh { 1; 1e999;0;0;; 0; }", "nombre"},
        {"reel illisible", Entete + "Mesh { 1; 1.#QNAN0;0;0;; 0; }", "nombre"},
        {"accolade fermante manquante", Entete + "Mesh {" + Triangle, "attendu"},
        {"accolade fermante en trop", Entete + "Mesh {" + Triangle + "} }", "objet attendu"},
        {"objet inconnu jamais ferme", Entete + "Inconnu { 1; { 2; }", "manquante"},
        {"chaine sans fin", Entete + "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"abc; } }",
         "guillemet"},
        {"texture sans chaine", Entete + "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { abc; } }",
         "texture"},
        {"reference mal formee", Entete + "Mesh {" + Triangle + "{ a b c } }", "référence"},
        {"cadres trop profonds", profond, "profonde"},
        {"objet inconnu trop profond", profondInconnu, "profonde"},
        {"transformation hors des reels",
         Entete + "Frame { FrameTransformMatrix { 1e30,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }"
                  "Frame { FrameTransformMatrix { 1e30,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }"
                  "Mesh {" + Triangle + "} } }",
         "transformation"},
    };
    // Every broken input must give no model and a message containing its expected fragment.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Quoi);
        TErreurX erreur;
        EXPECT_FALSE(LitFichierX(c.Texte, &erreur).has_value());
        EXPECT_NE(erreur.Message.find(c.Mot), std::string::npos) << erreur.Message;
    }
}

TEST(FichierX, LigneDeLErreur) {
    TErreurX erreur;
    EXPECT_FALSE(LitFichierX(Entete + "Mesh {\n3;\n0;0;0;,\n1;0;0;,\nzut;1;0;;\n}", &erreur).has_value());
    EXPECT_EQ(erreur.Message.rfind("ligne 6 :", 0), 0u) << erreur.Message;
}

TEST(FichierX, TronqueAChaqueOctet) {
    // Any cut inside the frame leaves it open and must fail; cuts before it give
    // a file with no mesh; none may crash.
    const std::string texte = Contenu(DossierGraines + "/quad.x");
    // The last '}' in the seed is the one closing Frame Haut.
    const std::size_t debutCadre = texte.find("Frame Haut"), finCadre = texte.rfind('}');
    ASSERT_NE(debutCadre, std::string::npos);
    for (std::size_t n = 0; n < texte.size(); ++n) {
        TErreurX erreur;
        const auto modele = LitFichierX(std::string_view(texte).substr(0, n), &erreur);
        // substr(0, n) keeps bytes 0 to n-1. Below 16 bytes, the "xof 0303txt 0032" header is
        // incomplete. From debutCadre + 1 up to finCadre, the frame has started but its closing
        // brace is cut off.
        if (n < 16 || (n > debutCadre && n <= finCadre)) {
            EXPECT_FALSE(modele.has_value()) << "coupe a " << n;
            EXPECT_FALSE(erreur.Message.empty());
        } else if (n > finCadre) {
            ASSERT_TRUE(modele.has_value()) << "coupe a " << n << " : " << erreur.Message;
            EXPECT_EQ(modele->Maillages.size(), 1u);
        } else if (modele) {
            EXPECT_TRUE(modele->Maillages.empty()) << "coupe a " << n;
        } else {
            EXPECT_FALSE(erreur.Message.empty());
        }
        // Cutting exactly before "Frame Haut" leaves only whole objects, so that prefix must read
        // successfully.
        if (n == debutCadre) { EXPECT_TRUE(modele.has_value()) << erreur.Message; }
    }
}

}  // namespace
