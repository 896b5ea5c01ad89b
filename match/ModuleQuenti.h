#pragma once
// The variables of strategy module "Quenti", one set per match, shared by both
// teams when both play it. It keeps none: its field players' kick-off speeds
// live in their own Vitesse.
#include <cstdint>

#include "lib/Tableau.h"

struct TModuleQuenti {
};
