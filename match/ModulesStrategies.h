#pragma once
// Each strategy module's own variables: one set per module in the match
// state, shared by both teams when both play that module. They start at zero
// and carry over from match to match.
#include <cstdint>

#include "lib/Tableau.h"

struct TModuleOrvin {
};

struct TModuleMaelys {
};

struct TModuleQuenti {
};

struct TModuleDalbec {
};

struct TModulesStrategies {
    TModuleOrvin Orvin{};
    TModuleMaelys Maelys{};
    TModuleQuenti Quenti{};
    TModuleDalbec Dalbec{};
};
