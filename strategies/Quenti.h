#pragma once
// Strategy 2, "Quenti".
#include "match/Strategie.h"

extern const TModuleStrategie ModuleQuenti;
