#pragma once
// The ball step: kicks, motion, goal test, friction, edges, the stuck-ball
// throw-in; the reach test and the kick-range table.
#include <cstdint>

#include "lib/Arrondi.h"
#include "match/Etat.h"

inline constexpr int PorteeBalle = 16;          // reach: within 16 of the rounded ball
inline constexpr double VitesseIntouchable = 18.2;  // a component this fast cannot be kicked
inline constexpr double Frottement = 0.9;

// One ball step, once per tick right after the decision.
void DeplaceBallon(TMatch& m);

// The ball rounded to whole units, where the reach is measured from.
struct TBalleArrondie {
    std::int32_t X, Y;
};
inline TBalleArrondie BalleArrondie(const TMatch& m) { return {Arrondi(m.Balle.X), Arrondi(m.Balle.Y)}; }

// The distance to the rounded ball is a root of a whole number, correctly
// rounded: it is within 16 exactly when that number is within 256.
inline bool APortee(TBalleArrondie b, int x, int y) {
    const std::int64_t dx = std::int64_t{x} - b.X, dy = std::int64_t{y} - b.Y;
    return dy * dy + dx * dx <= std::int64_t{PorteeBalle} * PorteeBalle;
}

// True when (x, y) is within reach of the ball rounded to whole units, in whatever frame Balle is.
inline bool BalleProche(const TMatch& m, int x, int y) { return APortee(BalleArrondie(m), x, y); }

// The distance a kick of each strength rolls; filled once at creation.
void RemplitDistancesFrappe(TMatch& m);

// Goal test on the ball's current position: sets EtatBut, never clears it.
void TesteBut(TMatch& m);

// One in-between frame: the ball rolls by a quarter of BalleTick's velocity,
// the goal is tested, and the walls reverse the ball's current velocity.
void RouleBalle(TMatch& m);
