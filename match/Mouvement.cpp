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

// Four doubles side by side (GCC's and Clang's vector extension: AVX where the
// processor has it, pairs of SSE2 or NEON registers, plain doubles elsewhere);
// each lane rounds as a double does.
typedef double TQuatreReels __attribute__((vector_size(32)));
// A mask of four lanes, all bits set or none in each: what comparing two TQuatreReels gives.
using TQuatreMasques = decltype(TQuatreReels{} < TQuatreReels{});

// Each lane alone.
constexpr TQuatreMasques Voie[4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};

// For player p (1..12), the lanes of the three quarters that count for the
// spacing test: all but his own.
struct TGardes {
    TQuatreMasques Quarts[13][3];
    constexpr TGardes() : Quarts{} {
        for (int p = 1; p <= 12; ++p)
            for (int k = 0; k < 3; ++k) {
                auto voie = [&](int l) { return k == (p - 1) / 4 && l == (p - 1) % 4 ? 0 : -1; };
                Quarts[p][k] = TQuatreMasques{voie(0), voie(1), voie(2), voie(3)};
            }
    }
};
constexpr TGardes Gardes;

// The twelve players' positions side by side, player i + 1 in lane i % 4 of
// element i / 4, kept in step with m.Mouvements during a movement frame, so
// that the spacing test reads them in three sweeps. Elements are only ever
// written whole: a lane stored alone and read back with its neighbours stalls
// the processor.
struct TPositions {
    TQuatreReels X[3];
    TQuatreReels Y[3];
};

// Player p's lane set to (x, y): blended in by bits, no arithmetic.
[[gnu::always_inline]] inline void Pose(TPositions& pos, int p, double x, double y) {
    const unsigned k = static_cast<unsigned>(p - 1) / 4;  // p >= 1: no signed division
    const TQuatreMasques v = Voie[static_cast<unsigned>(p - 1) % 4];
    const TQuatreReels xs{x, x, x, x}, ys{y, y, y, y};
    pos.X[k] = reinterpret_cast<TQuatreReels>((reinterpret_cast<TQuatreMasques>(xs) & v) |
                                              (reinterpret_cast<TQuatreMasques>(pos.X[k]) & ~v));
    pos.Y[k] = reinterpret_cast<TQuatreReels>((reinterpret_cast<TQuatreMasques>(ys) & v) |
                                              (reinterpret_cast<TQuatreMasques>(pos.Y[k]) & ~v));
}

[[gnu::always_inline]] inline void Positions(const TMatch& m, TPositions& r) {
    for (int k = 0; k < 3; ++k) {
        r.X[k] = TQuatreReels{m.Mouvements[4 * k + 1].X, m.Mouvements[4 * k + 2].X, m.Mouvements[4 * k + 3].X,
                              m.Mouvements[4 * k + 4].X};
        r.Y[k] = TQuatreReels{m.Mouvements[4 * k + 1].Y, m.Mouvements[4 * k + 2].Y, m.Mouvements[4 * k + 3].Y,
                              m.Mouvements[4 * k + 4].Y};
    }
}

// The step is refused when it ends closer than 12 to any other player. The
// squares are compared: with a correctly rounded square root, d*d < 144 holds
// exactly when the distance is below 12. Player p's own lane is masked out of
// the sweep, which has no branch and no early end.
[[gnu::always_inline]] inline bool EspacementRespecte(const TPositions& pos, int p, double nx, double ny) {
    constexpr double limite = EspacementMinimal * EspacementMinimal;
    const TQuatreReels x{nx, nx, nx, nx}, y{ny, ny, ny, ny}, l{limite, limite, limite, limite};
    const TQuatreMasques* garde = Gardes.Quarts[p];
    TQuatreMasques proche{};  // all bits set in a lane closer than 12
    for (int k = 0; k < 3; ++k) {
        const TQuatreReels dx = pos.X[k] - x, dy = pos.Y[k] - y;
        proche |= (dy * dy + dx * dx < l) & garde[k];
    }
    return (proche[0] | proche[1] | proche[2] | proche[3]) == 0;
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

// The goal areas' edges as the step compares them, read once a frame (the
// pitch does not change while the players move).
struct TBornes {
    double BandeBas, BandeHaut;       // 240 - SurfaceHaut < y < 240 - SurfaceBas
    double Profondeur, ProfondeurDroite;  // x < SurfaceProfondeur, x > 640 - SurfaceProfondeur
    explicit TBornes(const TTerrain& t)
        : BandeBas(240 - t.SurfaceHaut),
          BandeHaut(240 - t.SurfaceBas),
          Profondeur(t.SurfaceProfondeur),
          ProfondeurDroite(640 - t.SurfaceProfondeur) {}
};

// The sign of a player's x speed: team 1 (players 1-6) plays along +x. A table,
// not a test: the players come in random order, so the test is mispredicted.
constexpr double SigneX[13] = {0, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1};

// One step of player p, the positions side by side updated with his.
[[gnu::always_inline]] inline void Deplace(TMatch& m, TPositions& pos, const TTableDegres& table, const TBornes& b,
                                           int p, int direction, int vitesse) {
    TMouvement& mv = m.Mouvements[p];
    if (vitesse > VitesseMaximale) vitesse = 0;
    double v = vitesse;
    mv.VXVoulue = CosDegres(table, direction) * (v * SigneX[p]);  // v or -v, the same bits
    mv.VYVoulue = SinDegres(table, direction) * -v;
    mv.VX = mv.VX + Limite(mv.VXVoulue - mv.VX, AccelerationMaximale);
    mv.VY = mv.VY + Limite(mv.VYVoulue - mv.VY, AccelerationMaximale);
    double nx = mv.X + mv.VX / 4;
    double ny = mv.Y + mv.VY / 4;

    bool permis = EspacementRespecte(pos, p, nx, ny);
    bool dansLaBande = b.BandeBas < ny && ny < b.BandeHaut;
    if (nx < b.Profondeur && dansLaBande) [[unlikely]]
        permis = p <= 6 && SurfaceLibre(m, p, 1, 6, true);
    if (nx > b.ProfondeurDroite && dansLaBande) [[unlikely]]
        permis = p > 6 && SurfaceLibre(m, p, 7, 12, false);
    if (permis) {
        mv.X = nx;
        mv.Y = ny;
    }
    if (mv.X > 640) mv.X = 640;
    if (mv.X < 0) mv.X = 0;
    if (mv.Y > 480) mv.Y = 480;
    if (mv.Y < 0) mv.Y = 0;
    Pose(pos, p, mv.X, mv.Y);
}

// Each player number's team and element, as JoueurNumero finds them, counted from 0.
struct TNumeros {
    unsigned Equipe[13];
    unsigned Element[13];
    constexpr TNumeros() : Equipe{}, Element{} {
        for (int p = 1; p <= 12; ++p) {
            Equipe[p] = static_cast<unsigned>(EquipeDuJoueur(p) - 1);
            Element[p] = static_cast<unsigned>(ElementDuJoueur(p) - 1);
        }
    }
};
constexpr TNumeros Numeros;

}  // namespace

void DeplaceJoueur(TMatch& m, int p, int direction, int vitesse) {
    TPositions pos;
    Positions(m, pos);
    Deplace(m, pos, LibTableDegres(), TBornes(m.Terrain), p, direction, vitesse);
}

// With four lanes of AVX where the processor has them (chosen once, at start):
// the same operations on every lane, the same bits. Not in sanitized builds,
// whose run-time starts after the choice is made.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void DeplaceTousLesJoueurs(TMatch& m) {
    // The generator in a local: in memory, each draw would wait for the previous
    // swap's stores (the order's numbers may share its memory as far as the compiler knows).
    THasard hasard = m.Hasard;
    for (int n = 0; n < 8; ++n) {
        int i = Random(hasard, 12) + 1;
        int j = Random(hasard, 12) + 1;
        Echange(m.OrdreJoueurs[i], m.OrdreJoueurs[j]);
    }
    m.Hasard = hasard;
    TPositions pos;
    Positions(m, pos);
    const TTableDegres& table = LibTableDegres();
    const TBornes bornes(m.Terrain);
    for (int k = 1; k <= 12; ++k) {
        int p = m.OrdreJoueurs[k];
        TJoueur& j = m.Equipes.Elements[Numeros.Equipe[p]].Elements[Numeros.Element[p]];  // JoueurNumero(m, p)
        Deplace(m, pos, table, bornes, p, j.Direction, j.Vitesse);
        j.X = ArrondiPosition(m.Mouvements[p].X);  // kept on the pitch by the step
        j.Y = ArrondiPosition(m.Mouvements[p].Y);
    }
}
