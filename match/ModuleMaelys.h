#pragma once
// The variables of strategy module "Maelys", one set per match, shared by both
// teams when both play it.
#include <cstdint>

#include "lib/Tableau.h"

struct TModuleMaelys {
    struct TZone {
        std::int32_t X = 0;
        std::int32_t Y = 0;
        friend bool operator==(const TZone&, const TZone&) = default;
    };
    TTableau<TZone, 6> ZonesOffensives{};  // where each player runs while his side alone holds the ball
    TTableau<TZone, 6> ZonesDefensives{};  // where each player runs while the opponents alone hold it
    friend bool operator==(const TModuleMaelys&, const TModuleMaelys&) = default;
};
