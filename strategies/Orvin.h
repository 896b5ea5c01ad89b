#pragma once
// Strategy 0, "Orvin".
#include "match/Strategie.h"

extern const TModuleStrategie ModuleOrvin;
