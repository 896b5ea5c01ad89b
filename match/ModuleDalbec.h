#pragma once
// The variables of strategy module "Dalbec": one set for the whole run, shared
// by both teams when both play it, kept across kick-offs and matches.
#include <cstdint>

#include "lib/Tableau.h"

struct TModuleDalbec {
    // Field player 2..6 last chosen to receive a pass, who keeps running onto
    // the ball until someone with his index reaches it; 0 for none.
    std::int32_t ReceveurAttendu = 0;
};
