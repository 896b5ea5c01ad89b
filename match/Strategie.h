#pragma once
// The contract every team strategy fulfils, and the table of modules indexed
// by strategy number 0..3.
#include <array>

#include "lib/Tableau.h"

struct TMatch;
struct TJoueur;
using TEquipe = TTableau<TJoueur, 6>;

// Places the team for a kick-off, in the team's own frame (own goal at x' = 0).
using TPositionneEquipe = void (*)(TMatch& m, TEquipe& placements, bool engagement);

// One decision: sets the wishes of the team's six players, in the team's frame;
// the opponents are read only.
using TCalculeActions = void (*)(TMatch& m, TEquipe& equipe, const TEquipe& adversaires);

struct TModuleStrategie {
    const char* Nom = "";
    TPositionneEquipe PositionneEquipe = nullptr;  // nullptr: the module does not place
    TCalculeActions CalculeActions = nullptr;      // nullptr: the module does not decide
};

using TTableStrategies = std::array<TModuleStrategie, 4>;

// The module of strategy number n, or nullptr when there is none.
const TModuleStrategie* ModuleStrategie(const TTableStrategies* table, int n);
