#pragma once
// Strategy 3, "Dalbec".
#include "match/Strategie.h"

extern const TModuleStrategie ModuleDalbec;
