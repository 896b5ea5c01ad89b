/*
 * gazonne/equipe.h - the interface of a Gazonne team written outside the
 * program: a shared library (.so) that gazonne-match and the screen saver load
 * in place of one of their four built-in teams.
 *
 * C99, no C++; include it from C or C++ and build with
 *     cc -std=c99 -shared -fPIC -I<gazonne>/include -o my_team.so my_team.c
 *
 * The library exports one function, GazonneDescriptionEquipe, returning a
 * description of the team (ABI version, name and four routines). The program
 * runs the library in a child process of its own, one per side and per match,
 * confined before the library is loaded: from its constructors on, the team
 * may compute, allocate memory, read the clock and write to standard error;
 * while it is loaded (constructors, Cree) it may also read, and only read, its
 * own file and the system's libraries. It may not open other files, use the
 * network, start processes or threads, or reach another process (the child is
 * killed if it tries).
 *
 * ---------------------------------------------------------------------------
 * Frames and units
 * ---------------------------------------------------------------------------
 * The pitch is a flat rectangle 640 long by 480 wide. Every position a team
 * sees is in its OWN frame, the same for both sides:
 *   - x' runs along the pitch from the team's own goal line (x' = 0) to the goal
 *     line it attacks (x' = 640); the halfway line is x' = 320;
 *   - y' runs across it with y' = 0 on the long axis through both goals,
 *     -240 <= y' <= 240; y' = 240 - y for both sides, where the world's y runs
 *     from the first touchline (y = 0, y' = 240) to the second (y = 480);
 *   - headings are whole degrees counter-clockwise from the +x' direction:
 *     0 runs towards the attacked goal, 90 towards y' = +240, 180 back home;
 *   - speeds are pitch units per tick; a tick is one decision, every fourth
 *     frame of 50 frames per second (12.5 ticks per second of match time);
 *     a player moves a quarter of his velocity each frame.
 *
 * The goal mouths are 190 < y < 290 in the world, that is ButBas < y' < ButHaut
 * (-50 < y' < 50) at x' = 0 and x' = 640; the goal areas, where only the
 * defending side may enter, are x' < SurfaceProfondeur (30) at either end with
 * SurfaceBas < y' < SurfaceHaut (-100 < y' < 100). A goal is scored when the
 * ball's centre crosses x' < 2 or x' > 638 inside a mouth.
 *
 * A player reaches the ball when he stands within 16 units of the ball's
 * position rounded to whole units; if his Frappe is set during the tick's ball
 * step the ball leaves him at speed Force (units per tick) towards AngleFrappe,
 * and a ball moving faster than 18.2 along x or y cannot be kicked. The ball
 * loses a tenth of its speed per tick: DistancesFrappe[k - 1] is how far a kick
 * of strength k (1..26) rolls before stopping.
 *
 * ---------------------------------------------------------------------------
 * Determinism
 * ---------------------------------------------------------------------------
 * The match is fixed by its seed. Each call gets vue->Hasard, a 32-bit value
 * drawn from the match's own random generator; draw from it with
 * GazonneHasard() (or any generator seeded from it) and never from the clock,
 * rand() or a global seeded elsewhere, and the same seed gives the same match.
 * The time of a decision is the processor time the team's process used since
 * its previous answer, as the kernel counts it; the program waits for every
 * answer. A decision over its budget (2 ms by default) is dropped and the team
 * stands still for one tick per budget it used. Only processor time counts, so
 * the same seed gives the same match on an idle or a busy machine.
 */
#ifndef GAZONNE_EQUIPE_H
#define GAZONNE_EQUIPE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface; a library built for another one is refused. */
#define GAZONNE_EQUIPE_ABI 1

/* The name of the function the library exports. */
#define GAZONNE_EQUIPE_SYMBOLE "GazonneDescriptionEquipe"

#if defined(_WIN32)
#define GAZONNE_EXPORT __declspec(dllexport)
#else
#define GAZONNE_EXPORT __attribute__((visibility("default")))
#endif

/* One player as the match shows him: his position and the wishes his team
 * gave him last. */
typedef struct GazonneJoueur {
    int32_t X;           /* x', pitch units */
    int32_t Y;           /* y', pitch units */
    int32_t Direction;   /* last wanted heading, degrees (the player's own team's frame) */
    int32_t Vitesse;     /* last wanted speed, units per tick */
    int32_t Frappe;      /* 1: he kicks when the ball is within reach */
    int32_t Force;       /* last kick strength */
    int32_t AngleFrappe; /* last kick heading, degrees (his own team's frame) */
} GazonneJoueur;

/* The ball, entirely in the team's own frame (VY is the speed along y'). */
typedef struct GazonneBalle {
    double X, Y;   /* centre, x' and y' */
    double VX, VY; /* velocity, units per tick */
} GazonneBalle;

/* The pitch's shape, along y' except the last three. */
typedef struct GazonneTerrain {
    int32_t ButHaut;           /* 50: the goal mouth is ButBas < y' < ButHaut */
    int32_t ButCentre;         /* 0 */
    int32_t ButBas;            /* -50 */
    int32_t SurfaceHaut;       /* 100: the goal area is SurfaceBas < y' < SurfaceHaut */
    int32_t SurfaceBas;        /* -100 */
    int32_t SurfaceProfondeur; /* 30: and x' < 30 from either goal line */
    int32_t Longueur;          /* 640 */
    int32_t Largeur;           /* 480 */
} GazonneTerrain;

#define GAZONNE_NOMBRE_FORCES 26

/* Everything a routine reads. Index 0 of Equipe is the goalkeeper, 1..5 the
 * field players. */
typedef struct GazonneVue {
    GazonneJoueur Equipe[6];      /* the team, positions in its frame */
    GazonneJoueur Adversaires[6]; /* the opponents, positions in the team's frame
                                     (their wishes in their own frame, from the
                                     previous tick); all zero during a placement */
    GazonneBalle Balle;           /* during a placement: the centre spot, at rest */
    GazonneTerrain Terrain;
    int32_t Score[2];             /* [0] the team's goals, [1] the opponents' */
    int32_t DistancesFrappe[GAZONNE_NOMBRE_FORCES]; /* [k - 1]: how far a kick of strength k rolls */
    int32_t Engagement;           /* placement: 1 when this team kicks off, else 0 */
    int32_t Cote;                 /* 1: the team defends the world's x = 0 (blue), 2: x = 640 */
    uint32_t Hasard;              /* a fresh draw of the match's generator for this call */
    uint32_t Reserve;
    int64_t Tick;                 /* decisions since the match started (0 during placements) */
} GazonneVue;

/* What a routine writes for each player. The program fills the six entries
 * with the players' current values before the call (positions, last wishes),
 * so a routine only changes what it decides. Every value is checked after the
 * call: one that is not finite or out of its range drops the whole decision
 * and the team stands still (speed 0, no kick) for that tick. */
typedef struct GazonneDecision {
    double X, Y;         /* placement only: 0 <= X <= 640 (the program pulls it back to 320
                            at most), -240 <= Y <= 240; ignored by a decision */
    double Direction;    /* wanted heading, -720..720 degrees */
    double Vitesse;      /* wanted speed, 0..8 units per tick */
    int32_t Frappe;      /* 0 or 1: kick if the ball comes within reach */
    int32_t Reserve;
    double Force;        /* kick strength 0..26 (0 stops the ball at his feet) */
    double AngleFrappe;  /* kick heading, -720..720 degrees */
} GazonneDecision;
/* Reals are rounded to the nearest whole number, halves to even. */

typedef struct GazonneEquipe {
    uint32_t Abi;            /* GAZONNE_EQUIPE_ABI */
    uint32_t TailleVue;      /* sizeof(GazonneVue) */
    uint32_t TailleDecision; /* sizeof(GazonneDecision) */
    const char* Nom;         /* display name, at most 15 characters */
    /* The team's own state for one side of one match (cote 1 or 2); may be
     * null when the team keeps none. Runs confined like every routine: it
     * reads no file. Returning null from a non-null Cree refuses the match. */
    void* (*Cree)(int32_t cote);
    /* Frees that state at the end of the match; may be null. */
    void (*Detruit)(void* etat);
    /* Kick-off placement (before the first kick-off and after every goal):
     * sets X and Y of the six players, and may set their first wishes. */
    void (*PositionneEquipe)(void* etat, const GazonneVue* vue, GazonneDecision decisions[6]);
    /* One decision tick: sets the wishes of the six players. */
    void (*CalculeActions)(void* etat, const GazonneVue* vue, GazonneDecision decisions[6]);
} GazonneEquipe;

/* The one function the library exports. */
typedef const GazonneEquipe* (*GazonneDescriptionEquipeFn)(void);
GAZONNE_EXPORT const GazonneEquipe* GazonneDescriptionEquipe(void);

/* A whole number from 0 to n - 1 from the generator state *graine (0 when
 * n <= 0); the same generator as the match's own. */
static inline int32_t GazonneHasard(uint32_t* graine, int32_t n) {
    *graine = *graine * 134775813u + 1u;
    if (n <= 0) return 0;
    return (int32_t)(((uint64_t)*graine * (uint32_t)n) >> 32);
}

#ifdef __cplusplus
}
#endif

#endif /* GAZONNE_EQUIPE_H */
