#pragma once
// The variables of strategy module "Orvin", one set per match, shared by both
// teams when both play it.
#include <cstdint>

#include "lib/Tableau.h"

struct TModuleOrvin {
    struct TZone {
        std::int32_t X = 0;
        std::int32_t Y = 0;
        friend bool operator==(const TZone&, const TZone&) = default;
    };

    TTableau<TZone, 6> ZoneAttaque{};        // attacking positions, set by the placement
    TTableau<TZone, 6> ZoneDefense{};        // defensive positions, set by the placement
    TTableau<bool, 6> AdversaireMarque{};    // opponent already taken by a marker this tick
    std::int32_t Receveur = 0;               // own player last passed to; 0 = none
    std::int32_t CompteurPasse = 0;          // ticks since that pass
    bool BalleCampAdverse = false;           // this tick: ball beyond the halfway line
    std::int32_t EtatBalle = 0;              // this tick: 1 own player at the ball, + 2 opponent at the ball
    std::int32_t PorteurBalle = 0;           // this tick: highest-numbered own player at the ball, 0 if none
};
