// Strategy "Orvin": the field player at the ball shoots, passes or dribbles.
#include "lib/Arrondi.h"
#include "lib/Lib.h"
#include "match/Decision.h"
#include "strategies/OrvinInterne.h"

namespace Orvin {

namespace {

// Starting best distance in PartenaireProche. A teammate is taken only when his rounded distance
// is below it and above 40, so when none qualifies the default player 6 stays.
constexpr std::int32_t Loin = 800;

double Distance(const TJoueur& a, const TJoueur& b) { return LibDistance(a.X, a.Y, b.X, b.Y); }

// The reach of the strongest kick, read from the kick-distance table at index NombreForces.
// PeutPasser and PorteurDeBalle refuse teammates at this distance or farther.
int Portee(const TContexte& c) { return c.M.DistancesFrappe[NombreForces]; }

// A kick that rolls 30 beyond the distance, never weaker than 18.
std::int32_t ForcePasse(const TContexte& c, double distance) {
    // Example: a teammate 100 away asks for the force that carries the ball 130. If that force is
    // below 18, 18 is used.
    return LibMax(18, ForcePourDistance(c.M, Arrondi(distance) + 30).Force);
}

bool PeutPasser(const TContexte& c, int n, int j) {
    return Distance(c.T[n], c.T[j]) < Portee(c) && PasseLibre(c, Position(c.T[n]), Position(c.T[j]));
}

// Goes forward, or the carrier is already at the goal line.
bool VersLAvant(const TContexte& c, int n, int j) { return c.T[j].X > c.T[n].X || c.T[n].X > 590; }

// Opponents within 40 of the carrier and more than 8 ahead of him.
int Pression(const TContexte& c, int n) {
    const TJoueur& p = c.T[n];
    int compte = 0;
    // Counts opponent indexes 1 to 6. Both conditions must hold: closer than 40, and more than 8
    // further along x than the carrier.
    for (int j = 1; j <= 6; ++j)
        if (Distance(p, c.O[j]) < 40 && c.O[j].X > p.X + 8) ++compte;
    return compte;
}

// Under pressure, or marked close in the own half: get rid of the ball to a free teammate.
bool DegageSousPression(TContexte& c, int n) {
    // MeilleurReceveur's pick comes first. It returns -1 when there is none, and its lane is
    // checked again here before passing.
    int j = MeilleurReceveur(c, n);
    if (j != -1 && PasseLibre(c, Position(c.T[n]), Position(c.T[j]))) {
        Passe(c, n, j);
        return true;
    }
    // Fallback scan in index order, skipping player 1 and the carrier. The first teammate who is
    // more than 60 away, marked from more than 60 and reachable gets the ball.
    for (j = 2; j <= 6; ++j) {
        if (j == n) continue;
        if (Distance(c.T[n], c.T[j]) > 60 && Marquage(c, j) > 60 && PeutPasser(c, n, j)) {
            Passe(c, n, j);
            return true;
        }
    }
    return false;
}

bool PasseEnAvant(TContexte& c, int n) {
    int j = MeilleurReceveur(c, n);
    // The preferred receiver only needs marking above 40. Teammates in the fallback scan need more
    // than 60.
    if (j != -1 && Marquage(c, j) > 40 && VersLAvant(c, n, j) && PeutPasser(c, n, j)) {
        Passe(c, n, j);
        return true;
    }
    for (j = 2; j <= 6; ++j) {
        if (j == n) continue;
        if (Marquage(c, j) > 60 && VersLAvant(c, n, j) && PeutPasser(c, n, j)) {
            Passe(c, n, j);
            return true;
        }
    }
    return false;
}

// Runs at the near post pushing the ball; in the own half, pressed from ahead, turns for the touchline.
void Dribble(TContexte& c, int n) {
    TJoueur& p = c.T[n];
    const TTerrain& t = c.M.Terrain;
    // Aims at the goal line at the low post when the carrier has y below 0, otherwise at the high
    // post.
    p.Direction = AngleVers(p.X, p.Y, 640, p.Y < 0 ? t.ButBas : t.ButHaut);
    if (p.X < 320 && Marquage(c, n) < 60) {
        int k = AdversaireProche(c, PointBalle(c.M));
        // When the nearest opponent to the ball is ahead, the target becomes x + 2 on the
        // touchline of his side, so he turns almost straight sideways.
        if (k != 0 && c.O[k].X > p.X) p.Direction = AngleVers(p.X, p.Y, p.X + 2, p.Y < 0 ? -240 : 240);
    }
    // Speed 8 and a kick of force 8 along the heading keep the ball moving with him.
    p.Vitesse = 8;
    p.AngleFrappe = p.Direction;
    p.Force = 8;
}

// The freest escape heading, or, with none, straight on or a pass off the touchline.
void Echappe(TContexte& c, int n) {
    TJoueur& p = c.T[n];
    std::int32_t d = Echappee(c, n, 80);
    p.Direction = d;
    p.Force = 8;
    if (d == -1) {
        // With no opponent within 40, he runs on at heading 0.
        if (DistanceAdversaire(c, Position(p)) >= 40) {
            p.Direction = 0;
        } else {
            // Otherwise he plays off the touchline to the nearest teammate more than 40 away. The
            // pass counter and receiver are set just as Passe sets them.
            p.Direction = PasseBande(c, n);
            c.V.CompteurPasse = 0;
            c.V.Receveur = PartenaireProche(c, n);
            p.Force = ForcePasse(c, Distance(p, c.T[c.V.Receveur]));
        }
    }
    p.AngleFrappe = p.Direction;
    p.Vitesse = 8;
}

}  // namespace

// Force and angle aim at teammate j's current spot. Direction is left as it was.
void Passe(TContexte& c, int n, int j) {
    TJoueur& p = c.T[n];
    p.Force = ForcePasse(c, Distance(p, c.T[j]));
    p.AngleFrappe = AngleVers(p.X, p.Y, c.T[j].X, c.T[j].Y);
    c.V.CompteurPasse = 0;
    c.V.Receveur = j;
}

// Order of choices: shoot, pass to a teammate in shooting position, clear under pressure, forward
// pass, dribble. After the dribble, a hook or an escape follows only when an opponent marks within
// 80 and is ahead of the ball. Each later step overwrites the earlier step's kick.
void PorteurDeBalle(TContexte& c, int n) {
    TJoueur& p = c.T[n];
    if (PositionDeTir(c, n)) {
        std::int32_t a = AngleTir(c, PointBalle(c.M));
        p.Direction = a;
        p.AngleFrappe = a;
        p.Force = NombreForces;
        return;
    }
    for (int j = 2; j <= 6; ++j) {
        if (j == n) continue;
        // both tests only read: the single lane first, then the three to the goal
        if (Distance(p, c.T[j]) < Portee(c) && PasseLibre(c, Position(p), Position(c.T[j])) && PositionDeTir(c, j)) {
            Passe(c, n, j);
            return;
        }
    }
    // When no clearing pass is found, the carrier falls through to the forward pass.
    if (Pression(c, n) >= 2 || (!c.V.BalleCampAdverse && Marquage(c, n) < 40))
        if (DegageSousPression(c, n)) return;
    if (PasseEnAvant(c, n)) return;
    Dribble(c, n);
    if (Marquage(c, n) >= 80) return;
    int k = AdversaireProche(c, PointBalle(c.M));
    // k of 0 means no opponent was found. Either case leaves the dribble in place.
    if (k == 0 || c.O[k].X <= Arrondi(c.M.Balle.X - 8)) return;
    if (Crochet(c, n, k)) return;
    Echappe(c, n);
}

bool PositionDeTir(const TContexte& c, int i) {
    const TJoueur& p = c.T[i];
    const TTerrain& t = c.M.Terrain;
    auto pres = [&](int y) { return LibDistance(p.X, p.Y, 640, y) < 60; };
    auto libre = [&](int y) { return PasseLibre(c, Position(p), {640, y}); };
    // Any one test suffices: within 40 of opponent 1, or within 90 of the goal line between the
    // posts, or within 60 of either post, of a point 5 inside one, or of the centre. Failing
    // those, a free lane to 6 inside a post or to the centre.
    if (Distance(p, c.O[1]) < 40) return true;
    if (640 - p.X < 90 && t.ButBas <= p.Y && p.Y <= t.ButHaut) return true;
    if (pres(t.ButHaut) || pres(t.ButBas)) return true;
    if (pres(t.ButBas + 5) || pres(t.ButHaut - 5) || pres(t.ButCentre)) return true;
    return libre(t.ButBas + 6) || libre(t.ButHaut - 6) || libre(t.ButCentre);
}

std::int32_t AngleTir(const TContexte& c, TZone b) {
    const TTerrain& t = c.M.Terrain;
    std::int32_t meilleurY = t.ButCentre;
    std::int32_t meilleur = 0;
    for (int y = t.ButBas + 4; y <= t.ButHaut - 4; ++y) {
        // Each whole y between the posts, 4 inside, is tried. The best gap so far is passed as the
        // floor, so losing lines stop early. Ties keep the lower y, and when no gap beats 0 the
        // shot aims at the centre.
        std::int32_t v = EcartLigne(c, b, {640, y}, meilleur);
        if (v > meilleur) {
            meilleur = v;
            meilleurY = y;
        }
    }
    return AngleVers(b.X, b.Y, 640, meilleurY);
}

std::int32_t Echappee(const TContexte& c, int n, int r) {
    const TJoueur& p = c.T[n];
    std::int32_t resultat = -1;  // also when every line is blocked
    std::int32_t meilleur = 0;
    // Headings are tried from widest to straight: 70, -70, 60, … 0, each ending r away. A strict
    // improvement is needed, so the wider heading wins a tie.
    for (int k = 7; k >= 0; --k) {
        for (int s : {10 * k, -10 * k}) {
            TZone q{Arrondi(p.X + r * LibCosDegresEntier(s)), Arrondi(p.Y + r * LibSinDegresEntier(s))};
            std::int32_t m = EcartLigne(c, Position(p), q, meilleur);
            if (m > meilleur) {
                meilleur = m;
                resultat = s;
            }
        }
    }
    // Within 26 of either touchline, a heading toward it is refused. Example: at y 220, a best
    // heading of 30 yields -1.
    if ((p.Y > 214 && resultat > 0) || (p.Y < -214 && resultat < 0)) resultat = -1;
    return resultat;
}

bool Crochet(TContexte& c, int n, int k) {
    TJoueur& p = c.T[n];
    const TBalle& b = c.M.Balle;
    const TZone balle = PointBalle(c.M);
    // A candidate point must stay farther than this gap plus 2 from every opponent. Each success
    // raises the bar, so the freest point wins.
    std::int32_t s = Arrondi(LibDistance(c.O[k].X, c.O[k].Y, balle.X, balle.Y)) + 5;
    // The carrier's position one step ahead at his current speed and heading.
    TZone suivant{p.X + Arrondi(p.Vitesse * LibCosDegresEntier(p.Direction)),
                  p.Y + Arrondi(p.Vitesse * LibSinDegresEntier(p.Direction))};
    bool trouve = false;
    TZone choisi{};
    // Eighteen points, 14 away from that position, every 20 degrees.
    for (int a = -180; a <= 160; a += 20) {
        TZone q{suivant.X + Arrondi(14 * LibCosDegresEntier(a)), suivant.Y + Arrondi(14 * LibSinDegresEntier(a))};
        std::int32_t h = DistanceAdversaire(c, q);
        if (h > s + 2) {
            trouve = true;
            choisi = q;
            s = h;
        }
    }
    if (!trouve) return false;
    // The ball is struck at the chosen point with its distance's force plus 10. True only when the
    // heading to the ball and the heading to the opponent differ by 150 degrees or less.
    p.Force = ForcePourDistance(c.M, Arrondi(LibDistance(choisi.X, choisi.Y, b.X, b.Y))).Force + 10;
    p.AngleFrappe = Cap(b.X, b.Y, choisi.X, choisi.Y);
    std::int32_t ecart = Cap(p.X, p.Y, b.X, b.Y) - AngleVers(p.X, p.Y, c.O[k].X, c.O[k].Y);
    return ecart <= 150 && ecart >= -150;
}

std::int32_t PasseBande(const TContexte& c, int n) {
    const TJoueur& p = c.T[n];
    const TJoueur& cible = c.T[PartenaireProche(c, n)];
    const int ligne = cible.Y > 0 ? 240 : -240;
    // Mirrors the teammate across his side's touchline. Example: a teammate at y 200 gives the
    // image y 280.
    const TZone miroir{cible.X, 2 * ligne - cible.Y};
    TPoint x = LibIntersectionSegments(p.X, p.Y, miroir.X, miroir.Y, 0, ligne, 640, ligne);
    // When the carrier-to-image segment crosses the line between x 0 and 640, the heading from
    // that crossing to the image is used.
    if (!LibPointExiste(x)) return AngleVers(p.X, p.Y, miroir.X, miroir.Y);  // no crossing: straight at the image
    return Cap(x.X, x.Y, miroir.X, miroir.Y);
}

int PartenaireProche(const TContexte& c, int n) {
    int choisi = 6;
    std::int32_t dMin = Loin;
    for (int j = 2; j <= 6; ++j) {
        if (j == n) continue;
        std::int32_t d = Arrondi(Distance(c.T[n], c.T[j]));
        if (d > 40 && d < dMin) {
            dMin = d;
            choisi = j;
        }
    }
    return choisi;
}

}  // namespace Orvin
