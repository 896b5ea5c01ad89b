#include "match/Etat.h"

#include "match/Ballon.h"

const TModuleStrategie* ModuleStrategie(const TTableStrategies* table, int n) {
    if (table == nullptr || n < 0 || n > 3) return nullptr;
    return &(*table)[static_cast<std::size_t>(n)];
}

void InitialiseCreation(TMatch& m, const TTableStrategies* strategies) {
    m.Strategies = strategies;
    m.Strategie[1] = 0;
    m.Strategie[2] = 0;
    for (int p = 1; p <= 12; ++p) m.OrdreJoueurs[p] = p;
    for (int p = 1; p <= 12; ++p) {
        TMouvement& mv = m.Mouvements[p];
        mv.X = Random(m.Hasard, 640);
        mv.Y = Random(m.Hasard, 480);
        mv.VXVoulue = Random(m.Hasard, 4) + 4;
        mv.VYVoulue = 0;
    }
    for (int t = 1; t <= 2; ++t) {
        for (int k = 1; k <= 6; ++k) {
            TJoueur& j = m.Equipes[t][k];
            j.X = Random(m.Hasard, 640);
            j.Y = Random(m.Hasard, 480);
            j.Direction = Random(m.Hasard, 360);
            j.Vitesse = Random(m.Hasard, 4) + 5;
        }
    }
    RemplitDistancesFrappe(m);
    m.Terrain = TTerrain{50, 0, -50, 100, -100, 30};
}

void TireAppariement(TMatch& m) {
    m.Strategie[1] = Random(m.Hasard, 2) * 3;
    m.Strategie[2] = Random(m.Hasard, 2) * 3;
    m.EquipeEngagement = Random(m.Hasard, 2) + 1;
    m.Score[1] = 0;
    m.Score[2] = 0;
}
