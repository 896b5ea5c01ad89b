#pragma once
// Every data file the screen saver loads, made from code: meshes and textures in
// IMAGES/, sounds in SONS/; and the icon of its menu entry in ICONES/. The same
// bytes on every run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TFichierDonnee {
    std::string Chemin;  // relative, e.g. "IMAGES/terrain.X"
    std::vector<std::uint8_t> Octets;
};

// The relative paths of all files, in the order GenereDonnees makes them.
std::vector<std::string> NomsDonnees();

std::vector<TFichierDonnee> GenereDonnees();

// Writes every file under `dossier`, creating IMAGES/ and SONS/. A file whose
// content is already the same is left untouched. On failure returns false and
// says why in `erreur`.
bool EcritDonnees(const std::filesystem::path& dossier, std::string* erreur);
