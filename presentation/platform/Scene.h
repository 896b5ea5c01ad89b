#pragma once
// The retained 3D scene: frames placed relative to the scene frame, mesh
// builders loaded from .X files with their scale, texture, colour and render
// quality, an ambient and a point light, planar shadows, a background image
// and the camera frame. Left-handed: x right, y up, z forward. Plain data; the
// surface's renderer uploads and draws it.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// 32-bit vector, as the cameras compute in.
struct TVecteur {
    float X = 0;
    float Y = 0;
    float Z = 0;
};

// The vector scaled to length 1; a zero vector is returned unchanged and `ok` set false.
TVecteur Normalise(TVecteur v, bool* ok = nullptr);

struct TCouleurRVB {
    float R = 1;
    float G = 1;
    float B = 1;
};

// Render qualities: shading, lighting and fill.
inline constexpr int QualiteFilDeFer = 64;          // wireframe, no light
inline constexpr int QualitePlatSansLumiere = 128;  // flat colours, no light
inline constexpr int QualitePlat = 136;             // one shade per face, lit
inline constexpr int QualiteGouraud = 137;          // lit at the vertices, blended
inline constexpr int QualitePhong = 138;            // lit at every pixel

// A decoded bitmap, RGBA top row first.
struct TTexture {
    int Largeur = 0;
    int Hauteur = 0;
    std::vector<std::uint8_t> Pixels;
    std::uint32_t Gl = 0;  // GL texture name once uploaded
};

// Reads a BMP file; false (with a message) when it cannot be read or is not a usable picture.
bool ChargeTextureBmp(const std::string& chemin, TTexture& texture, std::string* erreur = nullptr);

struct TSommet {
    float Position[3];
    float Normale[3];
    float Uv[2];
    float Couleur[4];
};

// A mesh builder: the model, then the settings applied to it.
struct TMaillage {
    std::vector<TSommet> Sommets;  // as loaded, unscaled
    std::vector<std::uint32_t> Indices;
    TVecteur Echelle{1, 1, 1};
    bool CouleurImposee = false;  // SetColorRGB replaces the materials' colours
    TCouleurRVB Couleur;
    const TTexture* Texture = nullptr;
    int Qualite = QualiteGouraud;
    bool Perspective = false;

    // Renderer's buffers; Modifie asks for a new upload.
    std::uint32_t Vao = 0, Vbo = 0, Ibo = 0;
    bool Modifie = true;

    // Loads a .X file; false leaves the builder empty.
    bool Load(const std::string& chemin, std::string* erreur = nullptr);
    void Scale(float x, float y, float z);
    void SetTexture(const TTexture* texture) { Texture = texture; }
    void SetPerspective(bool oui) { Perspective = oui; }
    void SetQuality(int qualite) { Qualite = qualite; }
    // Components above 1 count as 1.
    void SetColorRGB(float r, float g, float b);
    bool Vide() const { return Indices.empty(); }
};

struct TVisuel {
    TMaillage* Maillage = nullptr;
    bool Ombre = false;  // the mesh flattened on the ground from the point light
};

struct TRepere {
    TVecteur Position;
    TVecteur Direction{0, 0, 1};  // the frame's +z
    TVecteur Haut{0, 1, 0};       // the frame's +y
    std::vector<TVisuel> Visuels;

    void SetPosition(float x, float y, float z) { Position = {x, y, z}; }
    // +z along dir, +y along up (made perpendicular). A zero dir keeps the previous orientation.
    void SetOrientation(TVecteur dir, TVecteur haut);
    void AddVisual(TMaillage* maillage) { Visuels.push_back({maillage, false}); }
    void AddShadow(TMaillage* maillage) { Visuels.push_back({maillage, true}); }
};

struct TScene {
    std::deque<TRepere> Reperes;  // every frame, child of the scene frame
    std::deque<TMaillage> Maillages;
    std::deque<TTexture> Textures;
    TRepere Camera;

    TCouleurRVB Ambiante{0, 0, 0};
    bool AvecLumierePonctuelle = false;
    TCouleurRVB CouleurPonctuelle{0, 0, 0};
    TRepere* RepereLumiere = nullptr;  // the point light's frame
    float HauteurOmbre = 1;            // shadows lie on the plane y = this
    const TTexture* Fond = nullptr;    // background image, stretched behind

    float ChampVertical = 53.13f;  // degrees
    float PlanProche = 2;
    float PlanLointain = 6000;

    TRepere* CreeRepere();
    TMaillage* CreeMaillage();
    // Loads a BMP as a texture; nullptr when it fails (the message in erreur).
    const TTexture* ChargeTexture(const std::string& chemin, std::string* erreur = nullptr);
    void Vide();
};
