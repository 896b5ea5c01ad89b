#include "match/Decision.h"

#include "lib/Arrondi.h"
#include "lib/Lib.h"

namespace {

void Decide(TMatch& m, int t, TEquipe& equipe, const TEquipe& adversaires) {
    if (const TEquipeExterne* externe = m.Externes[t]; externe != nullptr) {
        if (externe->CalculeActions != nullptr) externe->CalculeActions(externe->Contexte, m, t, equipe, adversaires);
        return;
    }
    const TModuleStrategie* module = ModuleStrategie(m.Strategies, m.Strategie[t]);
    if (module != nullptr && module->CalculeActions != nullptr) module->CalculeActions(m, equipe, adversaires);
}

}  // namespace

void CalculDeplacements(TMatch& m) {
    for (int t = 1; t <= 2; ++t)
        for (int k = 1; k <= 6; ++k) m.Equipes[t][k].Y = 240 - m.Equipes[t][k].Y;
    const TBalle balleGardee = m.Balle;
    m.Balle.Y = 240 - m.Balle.Y;
    TEquipe copie1 = m.Equipes[1];
    Decide(m, 1, copie1, m.Equipes[2]);
    for (int t = 1; t <= 2; ++t)
        for (int k = 1; k <= 6; ++k) m.Equipes[t][k].X = 640 - m.Equipes[t][k].X;
    m.Balle.X = 640 - m.Balle.X;
    m.Balle.VX = -m.Balle.VX;
    TEquipe copie2 = m.Equipes[2];
    Echange(m.Score[1], m.Score[2]);
    Decide(m, 2, copie2, m.Equipes[1]);
    Echange(m.Score[1], m.Score[2]);
    for (TJoueur& j : copie2) j.X = 640 - j.X;
    m.Equipes[1] = copie1;
    m.Equipes[2] = copie2;
    for (int t = 1; t <= 2; ++t) {
        for (int k = 1; k <= 6; ++k) {
            TJoueur& j = m.Equipes[t][k];
            j.Y = 240 - j.Y;
            while (j.Direction > 360) j.Direction -= 360;
            while (j.Direction < 0) j.Direction += 360;
        }
    }
    m.Balle = balleGardee;
}

// The angle from (x, y) to the target, measured from the point (x + 1, y): that
// point's own angle is exactly 0 for whole coordinates (a distance of 1, an arc
// cosine of 1), so LibEcartAngle's difference is the target's angle itself.
std::int32_t AngleVers(int x, int y, int tx, int ty) { return LibAngleArrondi(tx, ty, x, y); }

TForcePourDistance ForcePourDistance(const TMatch& m, int distance) {
    for (int k = 1; k <= NombreForces; ++k)
        if (m.DistancesFrappe[k] > distance) return {k, k == NombreForces};
    return {NombreForces, true};
}
