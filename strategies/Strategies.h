#pragma once
// The four team strategies, by number: 0 "Orvin", 1 "Maelys", 2 "Quenti", 3 "Dalbec".
#include "match/Strategie.h"

const TTableStrategies& TableStrategies();
