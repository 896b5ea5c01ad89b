#include "match/Mouvement.h"

#include "lib/Arrondi.h"
#include "lib/Lib.h"

namespace {

double Limite(double v, double borne) {
    if (v > borne) return borne;
    if (v < -borne) return -borne;
    return v;
}

// True when no player of the numbers premier..dernier other than p stands in the area.
bool SurfaceLibre(const TMatch& m, int p, int premier, int dernier, bool gauche) {
    const TTerrain& t = m.Terrain;
    for (int i = premier; i <= dernier; ++i) {
        if (i == p) continue;
        const TMouvement& autre = m.Mouvements[i];
        bool dansX = gauche ? autre.X < t.SurfaceProfondeur : autre.X > 640 - t.SurfaceProfondeur;
        if (dansX && 240 - t.SurfaceHaut < autre.Y && autre.Y < 240 - t.SurfaceBas) return false;
    }
    return true;
}

// Two doubles side by side (GCC's and Clang's vector extension: SSE2 on x86,
// NEON on Arm, a pair of plain doubles elsewhere); each lane rounds as a double does.
typedef double TDeuxReels __attribute__((vector_size(16)));
// A mask of two lanes, all bits set or none in each: what comparing two TDeuxReels gives.
using TDeuxMasques = decltype(TDeuxReels{} < TDeuxReels{});

// Lane 0 alone, lane 1 alone.
constexpr TDeuxMasques Voie[2] = {{-1, 0}, {0, -1}};

// For player p (1..12), the lanes of the six pairs that count for the spacing
// test: all but his own.
struct TGardes {
    TDeuxMasques Paires[13][6];
    constexpr TGardes() : Paires{} {
        for (int p = 1; p <= 12; ++p)
            for (int k = 0; k < 6; ++k) {
                const bool sienne = k == (p - 1) / 2;
                Paires[p][k] = TDeuxMasques{sienne && (p - 1) % 2 == 0 ? 0 : -1, sienne && (p - 1) % 2 == 1 ? 0 : -1};
            }
    }
};
constexpr TGardes Gardes;

// The twelve players' positions side by side, player i + 1 in lane i % 2 of
// element i / 2, kept in step with m.Mouvements during a movement frame, so
// that the spacing test reads them in six sweeps. Elements are only ever
// written whole: a lane stored alone and read back with its neighbour stalls
// the processor.
struct TPositions {
    TDeuxReels X[6];
    TDeuxReels Y[6];
    void Pose(int p, double x, double y) {
        const int k = (p - 1) / 2;
        const TDeuxMasques v = Voie[(p - 1) % 2];
        X[k] = Melange(v, TDeuxReels{x, x}, X[k]);
        Y[k] = Melange(v, TDeuxReels{y, y}, Y[k]);
    }
    // a where v is set, b elsewhere: bits only, no arithmetic.
    static TDeuxReels Melange(TDeuxMasques v, TDeuxReels a, TDeuxReels b) {
        return reinterpret_cast<TDeuxReels>((reinterpret_cast<TDeuxMasques>(a) & v) |
                                            (reinterpret_cast<TDeuxMasques>(b) & ~v));
    }
};

TPositions Positions(const TMatch& m) {
    TPositions r;
    for (int k = 0; k < 6; ++k) {
        r.X[k] = TDeuxReels{m.Mouvements[2 * k + 1].X, m.Mouvements[2 * k + 2].X};
        r.Y[k] = TDeuxReels{m.Mouvements[2 * k + 1].Y, m.Mouvements[2 * k + 2].Y};
    }
    return r;
}

// The step is refused when it ends closer than 12 to any other player. The
// squares are compared: with a correctly rounded square root, d*d < 144 holds
// exactly when the distance is below 12. Player p's own lane is masked out of
// the sweep, which has no branch and no early end.
bool EspacementRespecte(const TPositions& pos, int p, double nx, double ny) {
    constexpr double limite = EspacementMinimal * EspacementMinimal;
    const TDeuxReels x{nx, nx}, y{ny, ny}, l{limite, limite};
    const TDeuxMasques* garde = Gardes.Paires[p];
    auto proches = [&](int k) {  // all bits set in a lane closer than 12
        const TDeuxReels dx = pos.X[k] - x, dy = pos.Y[k] - y;
        return (dy * dy + dx * dx < l) & garde[k];
    };
    const TDeuxMasques proche = proches(0) | proches(1) | proches(2) | proches(3) | proches(4) | proches(5);
    return (proche[0] | proche[1]) == 0;
}

// The cosine and sine of a whole heading, from the table when it is in its range.
double CosDegres(const TTableDegres& table, int degres) {
    if (degres < -TTableDegres::Borne || degres > TTableDegres::Borne) [[unlikely]]
        return LibCosDegres(degres);
    return table.Cos[degres + TTableDegres::Borne];
}
double SinDegres(const TTableDegres& table, int degres) {
    if (degres < -TTableDegres::Borne || degres > TTableDegres::Borne) [[unlikely]]
        return LibSinDegres(degres);
    return table.Sin[degres + TTableDegres::Borne];
}

// One step of player p, the positions side by side updated with his.
void Deplace(TMatch& m, TPositions& pos, const TTableDegres& table, int p, int direction, int vitesse) {
    TMouvement& mv = m.Mouvements[p];
    const TTerrain& t = m.Terrain;
    if (vitesse > VitesseMaximale) vitesse = 0;
    double v = vitesse;
    mv.VXVoulue = CosDegres(table, direction) * (p <= 6 ? v : -v);
    mv.VYVoulue = SinDegres(table, direction) * -v;
    mv.VX = mv.VX + Limite(mv.VXVoulue - mv.VX, AccelerationMaximale);
    mv.VY = mv.VY + Limite(mv.VYVoulue - mv.VY, AccelerationMaximale);
    double nx = mv.X + mv.VX / 4;
    double ny = mv.Y + mv.VY / 4;

    bool permis = EspacementRespecte(pos, p, nx, ny);
    bool dansLaBande = 240 - t.SurfaceHaut < ny && ny < 240 - t.SurfaceBas;
    if (nx < t.SurfaceProfondeur && dansLaBande) permis = p <= 6 && SurfaceLibre(m, p, 1, 6, true);
    if (nx > 640 - t.SurfaceProfondeur && dansLaBande) permis = p > 6 && SurfaceLibre(m, p, 7, 12, false);
    if (permis) {
        mv.X = nx;
        mv.Y = ny;
    }
    if (mv.X > 640) mv.X = 640;
    if (mv.X < 0) mv.X = 0;
    if (mv.Y > 480) mv.Y = 480;
    if (mv.Y < 0) mv.Y = 0;
    pos.Pose(p, mv.X, mv.Y);
}

// Each player number's team and element, as JoueurNumero finds them.
struct TNumeros {
    int Equipe[13];
    int Element[13];
    constexpr TNumeros() : Equipe{}, Element{} {
        for (int p = 1; p <= 12; ++p) {
            Equipe[p] = EquipeDuJoueur(p);
            Element[p] = ElementDuJoueur(p);
        }
    }
};
constexpr TNumeros Numeros;

}  // namespace

void DeplaceJoueur(TMatch& m, int p, int direction, int vitesse) {
    TPositions pos = Positions(m);
    Deplace(m, pos, LibTableDegres(), p, direction, vitesse);
}

void DeplaceTousLesJoueurs(TMatch& m) {
    for (int n = 0; n < 8; ++n) {
        int i = Random(m.Hasard, 12) + 1;
        int j = Random(m.Hasard, 12) + 1;
        Echange(m.OrdreJoueurs[i], m.OrdreJoueurs[j]);
    }
    TPositions pos = Positions(m);
    const TTableDegres& table = LibTableDegres();
    for (int k = 1; k <= 12; ++k) {
        int p = m.OrdreJoueurs[k];
        TJoueur& j = m.Equipes[Numeros.Equipe[p]][Numeros.Element[p]];  // JoueurNumero(m, p)
        Deplace(m, pos, table, p, j.Direction, j.Vitesse);
        j.X = Arrondi(m.Mouvements[p].X);
        j.Y = Arrondi(m.Mouvements[p].Y);
    }
}
