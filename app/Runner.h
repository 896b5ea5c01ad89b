#pragma once
// The headless match runner behind gazonne-match: plays seeded matches with
// the screen saver's engine at full speed and reports the scores.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/Moteur.h"

#include "app/EquipesExternes.h"
#include "app/Serie.h"

struct TOptionsRunner {
    // The teams of each side (strategies and outside libraries); both empty: the
    // pairing of each match is drawn as the screen saver draws it. An outside
    // team holds here the file as given until PrepareEquipes resolves it.
    std::vector<TEquipeSerie> Equipes1, Equipes2;
    TReglagesExterne Reglages;
    int Tranche = 1;  // --shard K/N: this run plays slice K of N of the series
    int Tranches = 1;
    bool TrancheDonnee = false;
    std::vector<std::string> Fusion;  // --merge: the JSON results to combine
    std::uint32_t Graine = 1;
    int Minutes = 90;
    int ImagesParSeconde = 50;
    long long Images = -1;  // end after this many frames (-1: on time)
    std::string Ralenti;    // replay file, empty: none
    bool Json = false;
    int Matchs = 1;
    int Taches = 0;  // 0: one per core
    int JouerSon = 1;
    bool Aide = false;
};

// Parses the arguments; on error returns nullopt with a one-line message.
std::optional<TOptionsRunner> LitArgumentsRunner(const std::vector<std::string>& arguments, std::string& erreur);

// Starts each outside team once (a file that cannot be used is refused here,
// before any match) and fills in its absolute path, fingerprint and name.
// False with "FILE: reason".
bool PrepareEquipes(TOptionsRunner& options, std::string& erreur);

// The identity of the series the options play.
TSerie SerieDesOptions(const TOptionsRunner& options);

// True when the options ask for a series (several matches or pairings, or a slice) rather than one match.
bool EstUneSerie(const TOptionsRunner& options);

// One match as the screen saver plays it: creation, activation draws (with the
// pairing imposed when the teams are given, null: drawn), kick-off, frames on a
// clock of 1000/fps ms per frame.
TResultatMatch JoueUnMatch(const TOptionsRunner& options, std::uint32_t graine, const TEquipeSerie* equipe1,
                           const TEquipeSerie* equipe2);

int LanceRunner(const std::vector<std::string>& arguments);
