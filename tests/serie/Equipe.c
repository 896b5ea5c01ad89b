/*
 * A plain team for the series' tests, built once per VARIANTE: 1 calls itself
 * "Ronce" like the example (two libraries, one display name), 2 has a name
 * longer than 15 bytes whose 15th byte starts a two-byte character, 3 writes a
 * line to its standard error at every placement (for the cluster recipes,
 * whose slices must not catch it). Its field players run at the ball and kick
 * it at the goal; the goalkeeper stays on his line.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "gazonne/equipe.h"

#if VARIANTE == 1
#define NOM "Ronce"
#elif VARIANTE == 2
#define NOM "\xc3\x89quipe \xc3\x89l\xc3\xa9g\xc3\xa9" "e"
#else
#define NOM "Bavarde"
#endif

static void PositionneEquipe(void* etat, const GazonneVue* vue, GazonneDecision d[6]) {
    static const double X[6] = {10, 100, 100, 200, 200, 280}, Y[6] = {0, 60, -60, 100, -100, 0};
    (void)etat;
    for (int k = 0; k < 6; ++k) {
        d[k].X = X[k];
        d[k].Y = Y[k];
        d[k].Vitesse = 0;
    }
#if VARIANTE == 3
    char ligne[80];
    snprintf(ligne, sizeof ligne, "Bavarde: placed on side %d\n", (int)vue->Cote);
    if (write(2, ligne, strlen(ligne)) < 0) d[0].Vitesse = 0;
#else
    (void)vue;
#endif
}

static void CalculeActions(void* etat, const GazonneVue* vue, GazonneDecision d[6]) {
    (void)etat;
    for (int k = 1; k < 6; ++k) {
        const GazonneJoueur* j = &vue->Equipe[k];
        d[k].Direction = atan2(vue->Balle.Y - j->Y, vue->Balle.X - j->X) * 57.29577951308232;
        d[k].Vitesse = 8;
        d[k].Frappe = 1;
        d[k].Force = 20;
        d[k].AngleFrappe = atan2(-j->Y, 640 - j->X) * 57.29577951308232;
    }
}

static const GazonneEquipe Description = {
    GAZONNE_EQUIPE_ABI, sizeof(GazonneVue), sizeof(GazonneDecision), NOM, NULL, NULL, PositionneEquipe, CalculeActions,
};

GAZONNE_EXPORT const GazonneEquipe* GazonneDescriptionEquipe(void) { return &Description; }
