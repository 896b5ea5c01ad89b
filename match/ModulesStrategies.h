#pragma once
// Each strategy module's own variables: one set per module in the match
// state, shared by both teams when both play that module. They start at zero
// and carry over from match to match.
#include "match/ModuleDalbec.h"
#include "match/ModuleMaelys.h"
#include "match/ModuleOrvin.h"
#include "match/ModuleQuenti.h"

struct TModulesStrategies {
    TModuleOrvin Orvin{};
    TModuleMaelys Maelys{};
    TModuleQuenti Quenti{};
    TModuleDalbec Dalbec{};
};
