#pragma once
// The decision tick: each strategy sees the match in its own frame, decides
// for its six players, and the wishes come back to the world frame.
#include <cstdint>

#include "match/Etat.h"

// One decision tick for both teams, team 1 first.
void CalculDeplacements(TMatch& m);

// Heading in whole degrees from (x, y) to (tx, ty), 0..360; 0 when the points coincide.
std::int32_t AngleVers(int x, int y, int tx, int ty);

struct TForcePourDistance {
    std::int32_t Force;  // the weakest kick that rolls further than the distance, at most 26
    bool AuMaximum;      // the strongest kick was needed
};

TForcePourDistance ForcePourDistance(const TMatch& m, int distance);
