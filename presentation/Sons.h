#pragma once
// The match's seven sound effects, loaded once and played by name.
#include <string>
#include <vector>

struct TOnde;

struct TSonNomme {
    std::string Nom;
    TOnde* Onde = nullptr;
};

// The sound list: one item per wave file found at loading.
struct TListeSons {
    std::vector<TSonNomme> Elements;
};

// The sounds in loading order: name and file.
struct TFichierSon {
    const char* Nom;
    const char* Fichier;
};
inline constexpr TFichierSon FichiersSons[7] = {
    {"Arbitre", "Arbitre.Wav"}, {"bleu", "bleu.Wav"}, {"jaune", "jaune.Wav"},  {"foule", "foule.Wav"},
    {"klaxon", "klaxon.Wav"},   {"Goal", "Goal.Wav"}, {"Sifflet", "Sifflet.Wav"},
};

// Opens the sound device and loads every wave of dossierSons that exists; a missing file adds no item.
void PreCacheLesSons(TListeSons& liste, const std::string& dossierSons);

// Plays the sound once without waiting; a name with no item (its file was missing) is skipped.
void JoueSon(const TListeSons& liste, const std::string& nom);

// Releases the waves and closes the device.
void LibereSons(TListeSons& liste);
