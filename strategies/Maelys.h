#pragma once
// Strategy 1, "Maelys".
#include "match/Strategie.h"

extern const TModuleStrategie ModuleMaelys;
