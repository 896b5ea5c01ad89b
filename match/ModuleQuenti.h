#pragma once
// The variables of strategy module "Quenti", one set per match, shared by both
// teams when both play it.
#include <cstdint>

#include "lib/Tableau.h"

struct TModuleQuenti {
};
