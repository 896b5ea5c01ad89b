// The scene renderer, the same on every system: one shader per render quality,
// static buffers per mesh, planar shadows through a projection matrix and the
// stencil, and the 2D canvas drawn over the scene. The window, the context and
// text rasterising are the platform's (SurfaceSdl.cpp, win32/SurfaceWin32.cpp).
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "presentation/platform/GL.h"
#include "presentation/platform/HorsEcran.h"
#include "presentation/platform/Rendu.h"

namespace {

// ---------------------------------------------------------------- shaders

const char* const SourceSommetsMaillage = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormale;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aCouleur;
uniform mat4 uModele;
uniform mat4 uVueProjection;
uniform vec3 uAmbiante;
uniform vec3 uLumiere;
uniform vec3 uPositionLumiere;
out vec3 vPosition;
out vec3 vNormale;
out vec2 vUv;
out vec4 vCouleur;
void main() {
    vec4 p = uModele * vec4(aPosition, 1.0);
    vPosition = p.xyz;
    vNormale = mat3(uModele) * aNormale;
    vUv = aUv;
#ifdef GOURAUD
    vec3 n = normalize(vNormale);
    vec3 l = normalize(uPositionLumiere - p.xyz);
    vCouleur = vec4(aCouleur.rgb * min(uAmbiante + uLumiere * max(dot(n, l), 0.0), vec3(1.0)), aCouleur.a);
#else
    vCouleur = aCouleur;
#endif
    gl_Position = uVueProjection * p;
}
)";

const char* const SourcePixelsMaillage = R"(
in vec3 vPosition;
in vec3 vNormale;
in vec2 vUv;
in vec4 vCouleur;
uniform sampler2D uTexture;
uniform vec3 uAmbiante;
uniform vec3 uLumiere;
uniform vec3 uPositionLumiere;
uniform vec3 uOeil;
out vec4 fCouleur;
void main() {
    vec4 c = vCouleur;
#if defined(PLAT) || defined(PHONG)
    vec3 n = normalize(vNormale);
#ifdef PLAT
    // One normal per face: the plane of the triangle, turned to the side of the vertex normals.
    vec3 f = normalize(cross(dFdx(vPosition), dFdy(vPosition)));
    n = dot(f, n) < 0.0 ? -f : f;
#endif
    vec3 l = normalize(uPositionLumiere - vPosition);
    float d = max(dot(n, l), 0.0);
    c.rgb = c.rgb * min(uAmbiante + uLumiere * d, vec3(1.0));
#ifdef PHONG
    // A highlight: what Gouraud shading at the vertices cannot show.
    vec3 v = normalize(uOeil - vPosition);
    float s = d > 0.0 ? pow(max(dot(normalize(l + v), n), 0.0), 12.0) : 0.0;
    c.rgb += uLumiere * 0.8 * s;
#endif
#endif
    fCouleur = c * texture(uTexture, vUv);
}
)";

const char* const SourceSommetsOmbre = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModele;
uniform mat4 uVueProjection;
uniform mat4 uOmbre;
void main() { gl_Position = uVueProjection * uOmbre * uModele * vec4(aPosition, 1.0); }
)";

const char* const SourcePixelsOmbre = R"(
out vec4 fCouleur;
void main() { fCouleur = vec4(0.0, 0.0, 0.0, 0.45); }
)";

// 2D: pixel coordinates, optional texture alpha, one colour.
const char* const SourceSommets2D = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uTailleEcran;
uniform float uProfondeur;
out vec2 vUv;
void main() {
    vUv = aUv;
    vec2 p = aPosition / uTailleEcran * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, uProfondeur, 1.0);
}
)";

const char* const SourcePixels2D = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uCouleur;
uniform int uMode;  // 0 plain colour, 1 text (texture alpha)
out vec4 fCouleur;
void main() {
    if (uMode == 1) fCouleur = vec4(uCouleur.rgb, uCouleur.a * texture(uTexture, vUv).a);
    else fCouleur = uCouleur;
}
)";

// The background picture: a program of its own, without the overlay's branches,
// since it may cover the whole window.
const char* const SourcePixelsFond = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fCouleur;
void main() { fCouleur = texture(uTexture, vUv); }
)";

struct TUniformes {
    GLint Modele = -1, VueProjection = -1, Ambiante = -1, Lumiere = -1, PositionLumiere = -1, Oeil = -1,
          Texture = -1, Ombre = -1, TailleEcran = -1, Couleur = -1, Mode = -1, Profondeur = -1;
};

struct TProgramme {
    GLuint Id = 0;
    TUniformes U;
};

struct TTexteRendu {
    GLuint Texture = 0;
    int Largeur = 0;
    int Hauteur = 0;
    std::uint64_t DerniereImage = 0;
};

constexpr std::array<int, 5> Qualites = {QualiteFilDeFer, QualitePlatSansLumiere, QualitePlat, QualiteGouraud,
                                         QualitePhong};

// The vertex arrays of the 2D drawing in one context (a vertex array belongs to the
// context that made it; buffers are shared): the canvas's rectangles, sent every
// frame, and the off-screen picture's rectangle (the viewport, rows from the bottom).
struct TRectangles {
    GLuint Vao2D = 0, Vbo2D = 0;
    GLuint VaoImage = 0, VboImage = 0;
};

// Another monitor's window: its scene drawn off screen by the main context, then
// copied or scaled onto the window by the window's own context, which shares the
// main one's textures, buffers and programs (or by the main context itself, made
// current on the window, when the window could not get a context of its own).
struct TFenetreSecondaire {
    TImageHorsEcran Image;
    TRectangles Rectangles;  // made in the window's context
};

struct TRendu {
    std::array<TProgramme, 5> Maillage;  // by position in Qualites; Id 0 until first needed
    std::array<bool, 5> MaillageEssaye{};  // its compilation was tried
    TProgramme Ombre;
    TProgramme Plan;
    TProgramme Fond;
    TRectangles Principal;  // the main context's
    GLuint VaoFond = 0, VboFond = 0;
    GLuint TextureFond = 0;  // the background's texture and the filter last set on it
    GLint FiltreFond = 0;
    GLuint TextureBlanche = 0;
    std::unordered_map<std::string, TTexteRendu> Textes;  // rasterised strings, kept while used
    std::uint64_t NumeroImage = 0;
    TStatistiquesRendu Statistiques;
    // The scene drawn off screen at the display mode's size, waiting to be scaled
    // onto the window of this size.
    TImageHorsEcran HorsEcran;
    bool ImageEnAttente = false;
    int LargeurFenetre = 0, HauteurFenetre = 0;
    std::vector<TFenetreSecondaire> Secondaires;
};

TRendu& Rendu(TSurface& s) { return *static_cast<TRendu*>(s.Interne); }

bool CompileEtage(GLenum genre, const std::string& source, GLuint& id, std::string* erreur) {
    id = glCreateShader(genre);
    const char* texte = source.c_str();
    glShaderSource(id, 1, &texte, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char journal[2048] = {};
        glGetShaderInfoLog(id, sizeof journal, nullptr, journal);
        if (erreur != nullptr) *erreur = std::string("shader: ") + journal;
        glDeleteShader(id);
        id = 0;
        return false;
    }
    return true;
}

bool CreeProgramme(TProgramme& p, const std::string& definitions, const char* sommets, const char* pixels,
                   std::string* erreur) {
    std::string entete = "#version 330 core\n" + definitions;
    GLuint vs = 0, fs = 0;
    if (!CompileEtage(GL_VERTEX_SHADER, entete + sommets, vs, erreur)) return false;
    if (!CompileEtage(GL_FRAGMENT_SHADER, entete + pixels, fs, erreur)) {
        glDeleteShader(vs);
        return false;
    }
    p.Id = glCreateProgram();
    glAttachShader(p.Id, vs);
    glAttachShader(p.Id, fs);
    glLinkProgram(p.Id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.Id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char journal[2048] = {};
        glGetProgramInfoLog(p.Id, sizeof journal, nullptr, journal);
        if (erreur != nullptr) *erreur = std::string("program: ") + journal;
        return false;
    }
    auto u = [&](const char* nom) { return glGetUniformLocation(p.Id, nom); };
    p.U = {u("uModele"),  u("uVueProjection"), u("uAmbiante"), u("uLumiere"),    u("uPositionLumiere"), u("uOeil"),
           u("uTexture"), u("uOmbre"),         u("uTailleEcran"), u("uCouleur"), u("uMode"), u("uProfondeur")};
    return true;
}

const char* DefinitionsQualite(int qualite) {
    switch (qualite) {
        case QualitePlat: return "#define PLAT\n";
        case QualiteGouraud: return "#define GOURAUD\n";
        case QualitePhong: return "#define PHONG\n";
        default: return "";
    }
}

constexpr std::size_t IndexGouraud = 3;

int IndexQualite(int qualite) {
    for (std::size_t i = 0; i < Qualites.size(); ++i)
        if (Qualites[i] == qualite) return static_cast<int>(i);
    return IndexGouraud;  // anything else draws as Gouraud
}

void Quad2D(std::vector<float>& v, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2);

// The unit rectangle (x, y, u, v per corner) in its own buffer; the texture's v runs from v1 at the top to v2.
void CreeRectangleUnite(GLuint& vao, GLuint& vbo, float v1, float v2) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    std::vector<float> rectangle;
    Quad2D(rectangle, 0, 0, 1, 1, 0, v1, 1, v2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rectangle.size() * sizeof(float)), rectangle.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, reinterpret_cast<void*>(sizeof(float) * 2));
}

// The 2D vertex arrays of the context current.
void CreeRectangles(TRectangles& r) {
    // The background's unit rectangle again, the picture's texture read bottom row first.
    CreeRectangleUnite(r.VaoImage, r.VboImage, 1, 0);
    glGenVertexArrays(1, &r.Vao2D);
    glGenBuffers(1, &r.Vbo2D);
    glBindVertexArray(r.Vao2D);
    glBindBuffer(GL_ARRAY_BUFFER, r.Vbo2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 4, reinterpret_cast<void*>(sizeof(float) * 2));
    glBindVertexArray(0);
}

// Gives back the rectangles' buffers, and their vertex arrays when made by the context current.
void LibereRectangles(TRectangles& r, bool tableaux) {
    if (tableaux) {
        glDeleteVertexArrays(1, &r.Vao2D);
        glDeleteVertexArrays(1, &r.VaoImage);
    }
    if (r.Vbo2D != 0) glDeleteBuffers(1, &r.Vbo2D);
    if (r.VboImage != 0) glDeleteBuffers(1, &r.VboImage);
    r = TRectangles{};
}

}  // namespace

bool CreeRendu(TSurface& s, std::string* erreur) {
    auto* r = new TRendu;
    s.Interne = r;
    // Gouraud's program now (it tells whether the driver can draw at all, and stands in for
    // any other that fails); the others when a mesh first needs them.
    r->MaillageEssaye[IndexGouraud] = true;
    if (!CreeProgramme(r->Maillage[IndexGouraud], DefinitionsQualite(QualiteGouraud), SourceSommetsMaillage,
                       SourcePixelsMaillage, erreur))
        return false;
    if (!CreeProgramme(r->Ombre, "", SourceSommetsOmbre, SourcePixelsOmbre, erreur)) return false;
    if (!CreeProgramme(r->Plan, "", SourceSommets2D, SourcePixels2D, erreur)) return false;
    if (!CreeProgramme(r->Fond, "", SourceSommets2D, SourcePixelsFond, erreur)) return false;
    const int max = TailleHorsEcranMax();
    if (s.Options.LargeurImage > max || s.Options.HauteurImage > max) {
        if (erreur != nullptr)
            *erreur = "display mode " + std::to_string(s.Options.LargeurImage) + "x" +
                      std::to_string(s.Options.HauteurImage) + " larger than " + std::to_string(max);
        return false;
    }

    // The background's rectangle never changes: the whole window in units of the
    // window, at the far plane, sent once.
    glUseProgram(r->Fond.Id);
    glUniform2f(r->Fond.U.TailleEcran, 1, 1);
    glUniform1i(r->Fond.U.Texture, 0);
    glUniform1f(r->Fond.U.Profondeur, 1);
    glUseProgram(0);
    CreeRectangleUnite(r->VaoFond, r->VboFond, 0, 1);
    CreeRectangles(r->Principal);
    r->Secondaires.resize(s.Options.FenetresSecondaires.size());

    const std::uint8_t blanc[4] = {255, 255, 255, 255};
    glGenTextures(1, &r->TextureBlanche);
    glBindTexture(GL_TEXTURE_2D, r->TextureBlanche);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blanc);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void LibereMaillage(TMaillage& m) {
    if (m.Vao != 0) glDeleteVertexArrays(1, &m.Vao);
    if (m.Vbo != 0) glDeleteBuffers(1, &m.Vbo);
    if (m.Ibo != 0) glDeleteBuffers(1, &m.Ibo);
    m.Vao = m.Vbo = m.Ibo = 0;
    m.Modifie = true;
}

void OublieRendu(TSurface& s) {
    delete static_cast<TRendu*>(s.Interne);
    s.Interne = nullptr;
}

void DetruitRendu(TSurface& s) {
    if (s.Interne == nullptr) return;
    TRendu& r = Rendu(s);
    for (TMaillage& m : s.Scene.Maillages) LibereMaillage(m);
    for (TTexture& t : s.Scene.Textures)
        if (t.Gl != 0) {
            glDeleteTextures(1, &t.Gl);
            t.Gl = 0;
        }
    for (auto& [cle, t] : r.Textes) glDeleteTextures(1, &t.Texture);
    for (TProgramme& p : r.Maillage) glDeleteProgram(p.Id);
    glDeleteProgram(r.Ombre.Id);
    glDeleteProgram(r.Plan.Id);
    glDeleteProgram(r.Fond.Id);
    LibereRectangles(r.Principal, true);
    glDeleteVertexArrays(1, &r.VaoFond);
    glDeleteBuffers(1, &r.VboFond);
    glDeleteTextures(1, &r.TextureBlanche);
    LibereHorsEcran(r.HorsEcran);
    // The secondary windows' vertex arrays go with their contexts.
    for (TFenetreSecondaire& f : r.Secondaires) {
        LibereHorsEcran(f.Image);
        LibereRectangles(f.Rectangles, false);
    }
    delete &r;
    s.Interne = nullptr;
}

namespace {

// ---------------------------------------------------------------- uploads

void EnvoieTexture(TTexture& t) {
    if (t.Gl != 0 || t.Pixels.empty()) return;
    glGenTextures(1, &t.Gl);
    glBindTexture(GL_TEXTURE_2D, t.Gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Largeur, t.Hauteur, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.Pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Vertices with the builder's scale and colour applied, into static buffers.
void EnvoieMaillage(TMaillage& m) {
    if (!m.Modifie) return;
    m.Modifie = false;
    if (m.Vide()) return;
    std::vector<TSommet> sommets = m.Sommets;
    const float e[3] = {m.Echelle.X, m.Echelle.Y, m.Echelle.Z};
    for (TSommet& s : sommets) {
        TVecteur n{};
        for (int k = 0; k < 3; ++k) {
            s.Position[k] *= e[k];
            (&n.X)[k] = e[k] != 0 ? s.Normale[k] / e[k] : 0;
        }
        n = Normalise(n);
        s.Normale[0] = n.X;
        s.Normale[1] = n.Y;
        s.Normale[2] = n.Z;
        if (m.CouleurImposee) {
            s.Couleur[0] = m.Couleur.R;
            s.Couleur[1] = m.Couleur.G;
            s.Couleur[2] = m.Couleur.B;
            s.Couleur[3] = 1;
        }
    }
    if (m.Vao == 0) {
        glGenVertexArrays(1, &m.Vao);
        glGenBuffers(1, &m.Vbo);
        glGenBuffers(1, &m.Ibo);
    }
    glBindVertexArray(m.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sommets.size() * sizeof(TSommet)), sommets.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.Indices.size() * sizeof(std::uint32_t)),
                 m.Indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TSommet), reinterpret_cast<void*>(offsetof(TSommet, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(TSommet), reinterpret_cast<void*>(offsetof(TSommet, Normale)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TSommet), reinterpret_cast<void*>(offsetof(TSommet, Uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(TSommet), reinterpret_cast<void*>(offsetof(TSommet, Couleur)));
    glBindVertexArray(0);
}

// ---------------------------------------------------------------- matrices

glm::vec3 Vec(TVecteur v) { return {v.X, v.Y, v.Z}; }

// Frame to scene: columns x, y, z and the position.
glm::mat4 MatriceRepere(const TRepere& r) {
    glm::vec3 z = glm::normalize(Vec(r.Direction));
    glm::vec3 y = Vec(r.Haut);
    glm::vec3 x = glm::normalize(glm::cross(y, z));
    y = glm::cross(z, x);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    m[3] = glm::vec4(Vec(r.Position), 1);
    return m;
}

// Flattens points onto the plane y = h along rays from the point light l.
glm::mat4 MatriceOmbre(glm::vec3 l, float h) {
    glm::vec4 plan(0, 1, 0, -h);
    glm::vec4 lumiere(l, 1);
    float d = glm::dot(plan, lumiere);
    glm::mat4 m(0.0f);
    for (int colonne = 0; colonne < 4; ++colonne)
        for (int ligne = 0; ligne < 4; ++ligne)
            m[colonne][ligne] = (colonne == ligne ? d : 0.0f) - lumiere[ligne] * plan[colonne];
    return m;
}

// Two triangles for a rectangle, appended to a vertex list (x, y, u, v).
void Quad2D(std::vector<float>& v, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2) {
    v.insert(v.end(), {x1, y1, u1, v1, x2, y1, u2, v1, x2, y2, u2, v2, x1, y1, u1, v1, x2, y2, u2, v2, x1, y2, u1, v2});
}

// A thick segment as two triangles.
void Segment2D(std::vector<float>& v, float x1, float y1, float x2, float y2, float epaisseur) {
    float dx = x2 - x1, dy = y2 - y1;
    float l = std::sqrt(dx * dx + dy * dy);
    float nx = 0, ny = 0;
    if (l > 0) {
        nx = -dy / l * epaisseur / 2;
        ny = dx / l * epaisseur / 2;
    } else {
        nx = epaisseur / 2;
    }
    v.insert(v.end(), {x1 + nx, y1 + ny, 0, 0, x2 + nx, y2 + ny, 0, 0, x2 - nx, y2 - ny, 0, 0,
                       x1 + nx, y1 + ny, 0, 0, x2 - nx, y2 - ny, 0, 0, x1 - nx, y1 - ny, 0, 0});
}

// Sends a whole vertex list in fresh storage: never waits for draws still using the old one.
void Envoie2D(const TRectangles& r, const std::vector<float>& v) {
    glBindBuffer(GL_ARRAY_BUFFER, r.Vbo2D);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
}

std::string CleTexte(const TPolice& p, const std::string& texte) {
    return p.Nom + '\x1f' + std::to_string(p.Points) + '\x1f' + std::to_string(p.Style) + '\x1f' + texte;
}

// The string's texture, rasterised once and reused while it is drawn.
const TTexteRendu* TexteRendu(TRendu& r, const TPolice& police, const std::string& texte) {
    if (texte.empty()) return nullptr;
    std::string cle = CleTexte(police, texte);
    auto trouve = r.Textes.find(cle);
    if (trouve != r.Textes.end()) {
        trouve->second.DerniereImage = r.NumeroImage;
        return &trouve->second;
    }
    TImageRVBA image;
    if (!RasteriseTexte(police, texte, image) || image.Largeur <= 0 || image.Hauteur <= 0) return nullptr;
    ++r.Statistiques.TextesRasterises;
    TTexteRendu t;
    t.Largeur = image.Largeur;
    t.Hauteur = image.Hauteur;
    t.DerniereImage = r.NumeroImage;
    glGenTextures(1, &t.Texture);
    glBindTexture(GL_TEXTURE_2D, t.Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Largeur, image.Hauteur, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return &(r.Textes[cle] = t);
}

void OublieTextesAnciens(TRendu& r) {
    for (auto it = r.Textes.begin(); it != r.Textes.end();) {
        if (r.NumeroImage - it->second.DerniereImage > 300) {
            glDeleteTextures(1, &it->second.Texture);
            it = r.Textes.erase(it);
        } else {
            ++it;
        }
    }
}

// The background is stretched over the window, never repeated: its edges are
// clamped. Enlarged (the window at least as big as the picture), it is read from
// its full-size level alone, which spares the rasteriser the mipmap level choice
// at every pixel; reduced, it keeps its mipmaps.
void ReglageFond(TRendu& r, const TTexture& fond, int largeur, int hauteur) {
    const bool agrandi = largeur >= fond.Largeur && hauteur >= fond.Hauteur;
    const GLint filtre = agrandi ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    if (r.TextureFond == fond.Gl && r.FiltreFond == filtre) return;
    r.TextureFond = fond.Gl;
    r.FiltreFond = filtre;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtre);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

void VideScene(TSurface& s) {
    if (s.ContexteGL != nullptr) {
        RendCourant(s);
        for (TMaillage& m : s.Scene.Maillages) LibereMaillage(m);
        for (TTexture& t : s.Scene.Textures)
            if (t.Gl != 0) glDeleteTextures(1, &t.Gl);
    }
    // A texture made later may get a deleted one's name: the background's filter is set again.
    if (s.Interne != nullptr) Rendu(s).TextureFond = 0;
    s.Scene.Vide();
}

void RemplirFond(TSurface& s, TCouleur couleur) { s.CouleurRemplissage = couleur; }

namespace {

// The mesh program of quality index q, compiled the first time it is asked for: each
// program costs the driver about a megabyte and its compile time, and a run mostly
// draws at one quality. One this driver does not compile gives way to Gouraud's (the
// driver's limit, not a mistake to stop on).
const TProgramme& ProgrammeMaillage(TRendu& r, std::size_t q) {
    TProgramme& p = r.Maillage[q];
    if (!r.MaillageEssaye[q]) {
        r.MaillageEssaye[q] = true;
        if (!CreeProgramme(p, DefinitionsQualite(Qualites[q]), SourceSommetsMaillage, SourcePixelsMaillage, nullptr)) {
            if (p.Id != 0) glDeleteProgram(p.Id);
            p = TProgramme{};
        }
    }
    return p.Id != 0 ? p : r.Maillage[IndexGouraud];
}

// The scene into the framebuffer bound, largeur x hauteur.
void RendScene(TSurface& s, int largeur, int hauteur) {
    TRendu& r = Rendu(s);
    TScene& sc = s.Scene;
    glViewport(0, 0, largeur, hauteur);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(s.CouleurRemplissage.R / 255.0f, s.CouleurRemplissage.G / 255.0f, s.CouleurRemplissage.B / 255.0f, 1);
    glClearStencil(0);
    // With a background picture every pixel is written (the picture fills what the
    // meshes leave): only depth and stencil need clearing.
    glClear((sc.Fond != nullptr ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    r.Statistiques.AppelsDessin = 0;

    float aspect = hauteur > 0 ? static_cast<float>(largeur) / static_cast<float>(hauteur) : 1.0f;
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(sc.ChampVertical), aspect, sc.PlanProche, sc.PlanLointain);
    glm::mat4 vue = glm::inverse(MatriceRepere(sc.Camera));
    glm::mat4 vp = projection * vue;
    glm::vec3 lumiere = sc.RepereLumiere != nullptr ? Vec(sc.RepereLumiere->Position) : glm::vec3(0, 1000, 0);
    glm::vec3 couleurLumiere = sc.AvecLumierePonctuelle
                                   ? glm::vec3(sc.CouleurPonctuelle.R, sc.CouleurPonctuelle.G, sc.CouleurPonctuelle.B)
                                   : glm::vec3(0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    for (TTexture& t : sc.Textures) {
        EnvoieTexture(t);
        // The GL copy is the one drawn from: the file's pixels are not kept twice.
        if (t.Gl != 0 && !t.Pixels.empty()) std::vector<std::uint8_t>().swap(t.Pixels);
    }
    for (TMaillage& m : sc.Maillages) EnvoieMaillage(m);

    // The meshes, one shader per quality. Clockwise faces are the front ones
    // (left-handed scene); the backs of closed models are not drawn.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (std::size_t q = 0; q < Qualites.size(); ++q) {
        const TProgramme* p = nullptr;  // chosen at the first mesh of this quality
        for (const TRepere& repere : sc.Reperes) {
            glm::mat4 modele;
            bool modeleCalcule = false;
            for (const TVisuel& v : repere.Visuels) {
                if (v.Ombre || v.Maillage == nullptr || v.Maillage->Vide() ||
                    IndexQualite(v.Maillage->Qualite) != static_cast<int>(q))
                    continue;
                if (p == nullptr) {
                    p = &ProgrammeMaillage(r, q);
                    glUseProgram(p->Id);
                    glUniformMatrix4fv(p->U.VueProjection, 1, GL_FALSE, glm::value_ptr(vp));
                    glUniform3f(p->U.Ambiante, sc.Ambiante.R, sc.Ambiante.G, sc.Ambiante.B);
                    glUniform3fv(p->U.Lumiere, 1, glm::value_ptr(couleurLumiere));
                    glUniform3fv(p->U.PositionLumiere, 1, glm::value_ptr(lumiere));
                    glUniform3f(p->U.Oeil, sc.Camera.Position.X, sc.Camera.Position.Y, sc.Camera.Position.Z);
                    glUniform1i(p->U.Texture, 0);
                    glPolygonMode(GL_FRONT_AND_BACK, Qualites[q] == QualiteFilDeFer ? GL_LINE : GL_FILL);
                }
                if (!modeleCalcule) {
                    modele = MatriceRepere(repere);
                    modeleCalcule = true;
                    glUniformMatrix4fv(p->U.Modele, 1, GL_FALSE, glm::value_ptr(modele));
                }
                const TTexture* t = v.Maillage->Texture;
                glBindTexture(GL_TEXTURE_2D, t != nullptr && t->Gl != 0 ? t->Gl : r.TextureBlanche);
                glBindVertexArray(v.Maillage->Vao);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(v.Maillage->Indices.size()), GL_UNSIGNED_INT, nullptr);
                ++r.Statistiques.AppelsDessin;
            }
        }
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);

    // The background image, stretched over the viewport where no mesh was drawn:
    // drawn last at the far plane, so covered pixels cost nothing.
    if (sc.Fond != nullptr) {
        auto* fond = const_cast<TTexture*>(sc.Fond);
        EnvoieTexture(*fond);
        glUseProgram(r.Fond.Id);
        glBindTexture(GL_TEXTURE_2D, fond->Gl);
        ReglageFond(r, *fond, largeur, hauteur);
        glBindVertexArray(r.VaoFond);
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDepthMask(GL_TRUE);
        ++r.Statistiques.AppelsDessin;
    }

    // Shadows: flattened on the ground, each pixel darkened once (stencil).
    if (sc.RepereLumiere != nullptr) {
        glm::mat4 ombre = MatriceOmbre(lumiere, sc.HauteurOmbre);
        bool programmeChoisi = false;
        for (const TRepere& repere : sc.Reperes)
            for (const TVisuel& v : repere.Visuels) {
                if (!v.Ombre || v.Maillage == nullptr || v.Maillage->Vide()) continue;
                if (!programmeChoisi) {
                    programmeChoisi = true;
                    glUseProgram(r.Ombre.Id);
                    glUniformMatrix4fv(r.Ombre.U.VueProjection, 1, GL_FALSE, glm::value_ptr(vp));
                    glUniformMatrix4fv(r.Ombre.U.Ombre, 1, GL_FALSE, glm::value_ptr(ombre));
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                    glEnable(GL_STENCIL_TEST);
                    glStencilFunc(GL_EQUAL, 0, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
                }
                glm::mat4 modele = MatriceRepere(repere);
                glUniformMatrix4fv(r.Ombre.U.Modele, 1, GL_FALSE, glm::value_ptr(modele));
                glBindVertexArray(v.Maillage->Vao);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(v.Maillage->Indices.size()), GL_UNSIGNED_INT, nullptr);
                ++r.Statistiques.AppelsDessin;
            }
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// The size the scene is drawn at for a window of this size: the picture's
// resolution, the window's own when none is set.
void TailleImage(const TSurface& s, int largeurFenetre, int hauteurFenetre, int& largeur, int& hauteur) {
    const bool mode = s.Options.LargeurImage > 0 && s.Options.HauteurImage > 0;
    largeur = mode ? s.Options.LargeurImage : largeurFenetre;
    hauteur = mode ? s.Options.HauteurImage : hauteurFenetre;
}

// The scene for a window of this size: straight into it when the picture is the
// window's size and the window has depth and stencil buffers, else off screen at
// the picture's size, to be copied or scaled by ComposeImage.
void DessineScene(TSurface& s, int largeurFenetre, int hauteurFenetre) {
    TRendu& r = Rendu(s);
    int l = 0, h = 0;
    TailleImage(s, largeurFenetre, hauteurFenetre, l, h);
    const bool direct = l == largeurFenetre && h == hauteurFenetre && s.FenetreAvecProfondeur;
    r.ImageEnAttente = !direct && LieHorsEcran(r.HorsEcran, l, h);
    if (!r.ImageEnAttente) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        RendScene(s, largeurFenetre, hauteurFenetre);
        return;
    }
    r.LargeurFenetre = largeurFenetre;
    r.HauteurFenetre = hauteurFenetre;
    RendScene(s, l, h);
}

// The picture waiting off screen, scaled onto its window; the window's framebuffer stays bound.
void ComposeImage(TSurface& s) {
    TRendu& r = Rendu(s);
    if (!r.ImageEnAttente) return;
    r.ImageEnAttente = false;
    ComposeHorsEcran(r.HorsEcran, r.LargeurFenetre, r.HauteurFenetre, r.Fond.Id, r.Principal.VaoImage);
}

}  // namespace

void EtapeRendu(TSurface& s) {
    if (!s.Initialisee) return;
    ActualiseTaille(s);
    DessineScene(s, s.Largeur, s.Hauteur);
}

void DessineImage(TSurface& s, TTexture& image, int x, int y) {
    if (!s.Initialisee || image.Pixels.empty()) return;
    TRendu& r = Rendu(s);
    ComposeImage(s);
    ActualiseTaille(s);
    glViewport(0, 0, s.Largeur, s.Hauteur);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    EnvoieTexture(image);
    glUseProgram(r.Plan.Id);
    glUniform2f(r.Plan.U.TailleEcran, static_cast<float>(s.Largeur), static_cast<float>(s.Hauteur));
    glUniform1i(r.Plan.U.Mode, 2);
    glUniform1i(r.Plan.U.Texture, 0);
    glUniform1f(r.Plan.U.Profondeur, 0.0f);
    glBindTexture(GL_TEXTURE_2D, image.Gl);
    glBindVertexArray(r.Principal.Vao2D);
    std::vector<float> v;
    Quad2D(v, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + image.Largeur),
           static_cast<float>(y + image.Hauteur), 0, 0, 1, 1);
    Envoie2D(r.Principal, v);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

namespace {

// The canvas over a window of largeur x hauteur, its positions multiplied by (ex, ey),
// with the rectangles of the context current.
void DessineCanevasSur(TSurface& s, const TRectangles& rectangles, const TCanevas& canevas, int largeur, int hauteur,
                       float ex, float ey) {
    TRendu& r = Rendu(s);
    glViewport(0, 0, largeur, hauteur);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.Plan.Id);
    glUniform2f(r.Plan.U.TailleEcran, static_cast<float>(largeur), static_cast<float>(hauteur));
    glUniform1i(r.Plan.U.Texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(rectangles.Vao2D);
    auto px = [ex](int x) { return static_cast<float>(x) * ex; };
    auto py = [ey](int y) { return static_cast<float>(y) * ey; };
    // Every rectangle of the canvas in one upload, then one draw per rectangle.
    struct TTrace {
        GLuint Texture;
        int Mode;
        float Couleur[4];
    };
    std::vector<float> sommets;
    std::vector<TTrace> traces;
    for (const TCommandeCanevas& c : canevas.Commandes) {
        const TTrace plein{0, 0, {c.Couleur.R / 255.0f, c.Couleur.G / 255.0f, c.Couleur.B / 255.0f, 1}};
        switch (c.Genre) {
            case TCommandeCanevas::Texte: {
                const TTexteRendu* t = TexteRendu(r, c.Police, c.Chaine);
                if (t == nullptr) break;
                const float x = px(c.X1), y = py(c.Y1);
                const auto w = static_cast<float>(t->Largeur), h = static_cast<float>(t->Hauteur);
                // A soft dark shadow keeps the text readable over the sky and the stand.
                Quad2D(sommets, x + 1, y + 1, x + 1 + w, y + 1 + h, 0, 0, 1, 1);
                traces.push_back({t->Texture, 1, {0, 0, 0, 0.6f}});
                Quad2D(sommets, x, y, x + w, y + h, 0, 0, 1, 1);
                traces.push_back({t->Texture, 1, {plein.Couleur[0], plein.Couleur[1], plein.Couleur[2], 1}});
                break;
            }
            case TCommandeCanevas::Ligne:
                Segment2D(sommets, px(c.X1) + 0.5f, py(c.Y1) + 0.5f, px(c.X2) + 0.5f, py(c.Y2) + 0.5f,
                          static_cast<float>(c.Epaisseur < 1 ? 1 : c.Epaisseur));
                traces.push_back(plein);
                break;
            case TCommandeCanevas::Remplissage:
                Quad2D(sommets, px(c.X1), py(c.Y1), px(c.X2), py(c.Y2), 0, 0, 0, 0);
                traces.push_back(plein);
                break;
        }
    }
    Envoie2D(rectangles, sommets);
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const TTrace& t = traces[i];
        glUniform1i(r.Plan.U.Mode, t.Mode);
        glUniform4fv(r.Plan.U.Couleur, 1, t.Couleur);
        if (t.Mode == 1) glBindTexture(GL_TEXTURE_2D, t.Texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), 6);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Secondary window k's scene (the window largeur x hauteur) into its own off-screen
// picture, by the main context, through the window's camera.
bool DessineSceneSecondaire(TSurface& s, std::size_t k, int largeur, int hauteur) {
    TFenetreSecondaire& f = Rendu(s).Secondaires[k];
    int l = 0, h = 0;
    TailleImage(s, largeur, hauteur, l, h);
    if (!LieHorsEcran(f.Image, l, h)) return false;
    const TRepere camera = s.Scene.Camera;
    if (s.SurCameraSecondaire != nullptr) s.SurCameraSecondaire(s.Contexte, k, s.Scene.Camera);
    RendScene(s, l, h);
    s.Scene.Camera = camera;
    return true;
}

// Secondary window k's picture, once the main context has drawn it, copied or scaled
// onto the window by its own context, the main window's canvas spread over it; shown at once.
void MontreSecondaire(TSurface& s, std::size_t k, int largeur, int hauteur, GLsync dessinee) {
    TRendu& r = Rendu(s);
    TFenetreSecondaire& f = r.Secondaires[k];
    glWaitSync(dessinee, 0, GL_TIMEOUT_IGNORED);
    if (f.Rectangles.Vao2D == 0) CreeRectangles(f.Rectangles);
    ComposeHorsEcran(f.Image, largeur, hauteur, r.Fond.Id, f.Rectangles.VaoImage);
    if (!s.FondEcran.Commandes.empty() && s.Largeur > 0 && s.Hauteur > 0)
        DessineCanevasSur(s, f.Rectangles, s.FondEcran, largeur, hauteur,
                          static_cast<float>(largeur) / static_cast<float>(s.Largeur),
                          static_cast<float>(hauteur) / static_cast<float>(s.Hauteur));
    EchangeTamponsSecondaire(s, k);
}

// The other monitors: the same scene through each one's camera. Each window keeps
// a context of its own: a context moved from one window to another would make the
// driver drop and make again the window's buffers every frame.
void DessineFenetresSecondaires(TSurface& s) {
    for (std::size_t k = 0; k < Rendu(s).Secondaires.size(); ++k) {
        int l = 0, h = 0;
        if (!TailleSecondaire(s, k, l, h) || l <= 0 || h <= 0 || !DessineSceneSecondaire(s, k, l, h)) continue;
        GLsync dessinee = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (RendCourantSecondaire(s, k)) MontreSecondaire(s, k, l, h, dessinee);
        RendCourant(s);  // also after a refusal, which may leave no context current
        glDeleteSync(dessinee);
    }
}

}  // namespace

void DessineCanevas(TSurface& s, const TCanevas& canevas) {
    if (!s.Initialisee) return;
    ComposeImage(s);
    if (canevas.Commandes.empty()) return;
    ActualiseTaille(s);
    DessineCanevasSur(s, Rendu(s).Principal, canevas, s.Largeur, s.Hauteur, 1, 1);
}

void Flip(TSurface& s, TImageRVBA* capture) {
    if (!s.Initialisee) return;
    DessineCanevas(s, s.FondEcran);
    if (capture != nullptr) *capture = LitImageSurface(s);
    if (s.Capture != nullptr) *s.Capture = LitImageSurface(s);
    TRendu& r = Rendu(s);
    ++r.NumeroImage;
    r.Statistiques.Images = r.NumeroImage;
    if (r.NumeroImage % 60 == 0) OublieTextesAnciens(r);
#ifdef __GLIBC__
    // Building the scene and compiling the shaders leave freed memory in the heap: given back once drawn.
    if (r.NumeroImage == 1 || r.NumeroImage == 120) malloc_trim(0);
#endif
    EchangeTampons(s);
    DessineFenetresSecondaires(s);
    VideCanevas(s.FondEcran);
}

TImageRVBA LitImageSurface(TSurface& s) {
    TImageRVBA image;
    if (!s.Initialisee) return image;
    ComposeImage(s);
    ActualiseTaille(s);
    image.Largeur = s.Largeur;
    image.Hauteur = s.Hauteur;
    std::vector<std::uint8_t> brut(static_cast<std::size_t>(s.Largeur) * static_cast<std::size_t>(s.Hauteur) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, s.Largeur, s.Hauteur, GL_RGBA, GL_UNSIGNED_BYTE, brut.data());
    image.Pixels.resize(brut.size());
    std::size_t ligne = static_cast<std::size_t>(s.Largeur) * 4;
    for (int y = 0; y < s.Hauteur; ++y)
        std::memcpy(image.Pixels.data() + static_cast<std::size_t>(y) * ligne,
                    brut.data() + static_cast<std::size_t>(s.Hauteur - 1 - y) * ligne, ligne);
    for (std::size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
    return image;
}

TCadre CadreImage(int largeur, int hauteur, int largeurFenetre, int hauteurFenetre) {
    TCadre c{0, 0, largeurFenetre, hauteurFenetre};
    if (largeur <= 0 || hauteur <= 0) return c;
    // The larger side that fits, in whole pixels: width over height compared by products.
    if (static_cast<long long>(largeurFenetre) * hauteur <= static_cast<long long>(hauteurFenetre) * largeur) {
        c.Hauteur = static_cast<int>((static_cast<long long>(largeurFenetre) * hauteur + largeur / 2) / largeur);
    } else {
        c.Largeur = static_cast<int>((static_cast<long long>(hauteurFenetre) * largeur + hauteur / 2) / hauteur);
    }
    c.X = (largeurFenetre - c.Largeur) / 2;
    c.Y = (hauteurFenetre - c.Hauteur) / 2;
    return c;
}

TStatistiquesRendu StatistiquesRendu(const TSurface& s) {
    return s.Interne != nullptr ? static_cast<const TRendu*>(s.Interne)->Statistiques : TStatistiquesRendu{};
}

