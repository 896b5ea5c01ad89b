#pragma once
// Reader for text DirectX (.X) mesh files: frames with transform matrices,
// meshes, normals, texture coordinates, material lists and texture file
// names. Binary and compressed files are refused. Never reads out of bounds.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TMateriauX {
    std::array<float, 4> Couleur{1, 1, 1, 1};  // face colour r, g, b, a
    float Puissance = 0;                      // specular power
    std::array<float, 3> Speculaire{0, 0, 0};
    std::array<float, 3> Emissive{0, 0, 0};
    std::string Texture;  // texture file name as written in the file (\\ and \" undone), empty when none
};

// One mesh with its frame transforms already applied to positions and normals.
// Vertices keep the file's numbering; a position that carries several normals
// is repeated at the end, so every triangle corner has its own normal.
struct TMaillageX {
    std::string Nom;  // the mesh's name, or its frame's when the mesh has none
    std::vector<std::array<float, 3>> Positions;
    std::vector<std::array<float, 3>> Normales;      // per vertex (empty when the file has none)
    std::vector<std::array<float, 2>> CoordTexture;  // per vertex (empty when the file has none)
    std::vector<std::array<std::uint32_t, 3>> Triangles;  // polygons fanned into triangles
    std::vector<std::uint32_t> MateriauTriangle;          // per triangle index into Materiaux (empty: none)
    std::vector<TMateriauX> Materiaux;
};

struct TModeleX {
    std::vector<TMaillageX> Maillages;
};

struct TErreurX {
    std::string Message;  // what was wrong and where (line number)
};

// Parses the text of a .X file. On failure returns nullopt and fills erreur.
// Refused: binary or compressed files, lists longer than ten million items,
// indices out of range, braces nested deeper than 64, numbers out of float range.
std::optional<TModeleX> LitFichierX(std::string_view contenu, TErreurX* erreur = nullptr);

// Reads and parses a .X file from disk.
std::optional<TModeleX> ChargeFichierX(const std::string& chemin, TErreurX* erreur = nullptr);
