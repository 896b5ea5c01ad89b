#pragma once
// The variables of strategy module "Maelys", one set per match, shared by both
// teams when both play it.
#include <cstdint>

#include "lib/Tableau.h"

struct TModuleMaelys {
};
