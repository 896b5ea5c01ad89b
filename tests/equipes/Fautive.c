/*
 * A team that misbehaves at its 30th decision, one way per build (FAUTE):
 * crash, loop, NaN, out-of-range speed, open() after start-up, too slow once,
 * wrong interface version, no description function at all, memory without
 * end; or crashes at its very first decision; or sleeps 60 ms once (clock
 * time, hardly any processor time); or sleeps for an hour. Before that, and
 * after when it survives, it runs every player at the ball and shoots.
 */
#include <fcntl.h>
#include <math.h>
#include <stddef.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "gazonne/equipe.h"

/* The misbehaviours, numbered as tests/equipes/CMakeLists.txt builds them. */
#define Panne 1
#define Boucle 2
#define Nan 3
#define HorsBornes 4
#define Ouvre 5
#define Lente 6
#define MauvaiseAbi 7
#define SansDescription 8
#define Memoire 9
#define PanneImmediate 10
#define Dort 11
#define Endormie 12

static void Fautes(const GazonneVue* vue, GazonneDecision d[6]) {
    const int64_t tick = FAUTE == PanneImmediate ? 1 : 30;
    if (vue->Tick != tick && !(FAUTE == Nan && vue->Tick % 10 == 0 && vue->Tick > 30)) return;
    switch (FAUTE) {
        case Panne:
        case PanneImmediate: *(volatile int*)NULL = 1; break;
        case Boucle:
            for (volatile int i = 0;; ++i) {
            }
            break;
        case Nan: d[2].Direction = NAN; break;
        case HorsBornes: d[3].Vitesse = 50; break;
        case Ouvre: {
            int fd = open("/etc/hostname", O_RDONLY);
            if (fd >= 0) d[1].Vitesse = 7;  /* never reached: the call ends the process */
            break;
        }
        case Memoire: {
            /* 8 GiB in 32 MiB blocks, one byte of each written, never checked:
               where memory is capped a refused block is a write through NULL, a
               crash; without a cap every block is granted (only addresses, one
               page each) and the team plays on. */
            for (int n = 0; n < 256; ++n) {
                volatile char* bloc = malloc((size_t)32 << 20);
                bloc[0] = 1;
            }
            break;
        }
        case Lente: {
            struct timespec debut, t;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &debut);
            do clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            while ((t.tv_sec - debut.tv_sec) * 1000000000L + (t.tv_nsec - debut.tv_nsec) < 100000000L);
            break;
        }
        case Dort: {
            struct timespec pause = {0, 60000000L};
            nanosleep(&pause, NULL);
            break;
        }
        case Endormie: {
            struct timespec pause = {3600, 0};
            nanosleep(&pause, NULL);
            break;
        }
        default: break;
    }
}

static void Decide(void* etat, const GazonneVue* vue, GazonneDecision d[6]) {
    (void)etat;
    for (int k = 0; k < 6; ++k) {
        d[k].Direction = atan2(vue->Balle.Y - vue->Equipe[k].Y, vue->Balle.X - vue->Equipe[k].X) * 57.29577951308232;
        d[k].Vitesse = 6;
        d[k].Frappe = 1;
        d[k].Force = 20;
        d[k].AngleFrappe = 0;
    }
    Fautes(vue, d);
}

#if FAUTE != SansDescription
static const GazonneEquipe Description = {
    FAUTE == MauvaiseAbi ? 99 : GAZONNE_EQUIPE_ABI, sizeof(GazonneVue), sizeof(GazonneDecision), "Fautive",
    NULL, NULL, NULL, Decide,
};

GAZONNE_EXPORT const GazonneEquipe* GazonneDescriptionEquipe(void) { return &Description; }
#else
/* A library with the routines but without the description that names them. */
typedef void (*Routine)(void*, const GazonneVue*, GazonneDecision*);
GAZONNE_EXPORT Routine AutreChose(void) { return Decide; }
#endif
