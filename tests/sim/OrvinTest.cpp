// Strategy "Orvin": placement, tick prologue, goalkeeper and the shared lane tests.
#include "OrvinAide.h"
#include "lib/Arrondi.h"
#include "lib/Lib.h"
#include "match/Decision.h"
#include "match/Engagement.h"
#include "strategies/Strategies.h"

namespace {

using Orvin::TZone;

// ---- Placement ----

TEST_F(OrvinTest, PlacementReadsTheTablesAndKickOffPutsPlayerSixOnTheSpot) {
    const int x[] = {20, 120, 120, 280, 280, 280};
    const int y[] = {0, 100, -100, 90, -90, 0};
    const TZone attaque[] = {{30, 0}, {280, 0}, {380, 0}, {530, 160}, {530, -160}, {570, 0}};
    const TZone defense[] = {{30, 0}, {50, 50}, {50, -50}, {80, 35}, {80, -35}, {70, 0}};
    for (bool engagement : {false, true}) {
        TModuleOrvin& v = M.Modules.Orvin;
        v.Receveur = 4;
        v.CompteurPasse = 7;
        TEquipe p{};
        for (TJoueur& j : p) j = TJoueur{5, 5, 33, 5, true, 9, 12};
        Orvin::PositionneEquipe(M, p, engagement);
        for (int n = 1; n <= 6; ++n) {
            bool auCentre = engagement && n == 6;
            EXPECT_EQ(p[n].X, auCentre ? 320 : x[n - 1]) << n << " " << engagement;
            EXPECT_EQ(p[n].Y, auCentre ? 0 : y[n - 1]) << n << " " << engagement;
            EXPECT_EQ(p[n].Direction, 0);
            EXPECT_EQ(p[n].Vitesse, 0);
            EXPECT_EQ(v.ZoneAttaque[n], attaque[n - 1]) << n;
            EXPECT_EQ(v.ZoneDefense[n], defense[n - 1]) << n;
        }
        EXPECT_EQ(v.Receveur, 0);
        EXPECT_EQ(v.CompteurPasse, 7);  // only a pass or the end of its follow-up resets the counter
    }
}

TEST(OrvinPlacementMatch, BothTeamsPlacedInTheWorldFrame) {
    TMatch m = MatchAuRepos(&TableStrategies());
    m.Strategie[1] = 0;
    m.Strategie[2] = 0;
    m.EquipeEngagement = 2;
    InitialisePositionJoueurs(m);
    // team 2 kicks off: its player 6 on the centre spot, team 1's on its own table spot
    EXPECT_EQ(m.Equipes[2][6].X, 320);
    EXPECT_EQ(m.Equipes[2][6].Y, 240);
    EXPECT_EQ(m.Equipes[1][6].X, 280);
    EXPECT_EQ(m.Equipes[1][6].Y, 240);
    EXPECT_EQ(m.Equipes[1][2].X, 120);
    EXPECT_EQ(m.Equipes[1][2].Y, 140);
    EXPECT_EQ(m.Equipes[2][2].X, 520);
    EXPECT_EQ(m.Equipes[2][2].Y, 140);
    EXPECT_EQ(m.Equipes[2][1].X, 620);
}

// ---- Tick prologue ----

TEST_F(OrvinTest, PrologueSetsDefaultsAndWhoIsAtTheBall) {
    struct Cas {
        double BalleX;
        bool Nous3, Nous5, Eux;
        int Etat, Porteur;
        bool CampAdverse;
    };
    const Cas cas[] = {
        {320, false, false, false, 0, 0, false},  // exactly on the halfway line: own half
        {320.5, false, false, true, 2, 0, true},
        {200, true, false, false, 1, 3, false},
        {200, true, true, false, 1, 5, false},  // the higher-numbered one carries
        {200, false, true, true, 3, 5, false},
    };
    for (const Cas& k : cas) {
        SetUp();
        Balle(k.BalleX, 30);
        const int bx = int(k.BalleX);
        if (k.Nous3) Place(T[3], bx - 10, 30);
        if (k.Nous5) Place(T[5], bx + 10, 30);
        if (k.Eux) Place(O[4], bx, 44);
        T[2].Direction = 123;
        Orvin::PrologueTick(C);
        const TModuleOrvin& v = M.Modules.Orvin;
        EXPECT_EQ(v.EtatBalle, k.Etat) << k.BalleX;
        EXPECT_EQ(v.PorteurBalle, k.Porteur) << k.BalleX;
        EXPECT_EQ(v.BalleCampAdverse, k.CampAdverse) << k.BalleX;
        EXPECT_TRUE(T[2].Frappe);
        EXPECT_EQ(T[2].Force, 0);
        EXPECT_EQ(T[2].AngleFrappe, 123);  // the heading he arrived with
        EXPECT_EQ(T[2].Vitesse, 8);
    }
}

// ---- Goalkeeper ----

// With nobody to pass to, the goalkeeper at the ball clears towards the wing on
// the ball's side at the first free angle of its scan (the last that passes).
TEST_F(OrvinTest, GoalkeeperClearanceScansTheAngles) {
    struct Cas {
        int BalleY;
        int DX, DY;   // the one opponent near the ball, from the ball
        int Attendu;  // 0: the random angle
    };
    const Cas cas[] = {
        {40, 42, -43, 45},   // lanes up to 44 pass within reach of him
        {40, 400, -200, 30}, // nobody near: the smallest angle of 30..90
        {40, 30, 52, 0},     // every lane of 30..90 blocked
        {-40, 42, 43, -45},  // the other side: the largest free angle of -90..30
        {-40, 400, 200, 30}, // the scan ends at +30
        {-40, 52, -30, 0},   // every lane of -90..30 blocked
    };
    for (const Cas& k : cas) {
        SetUp();
        Balle(60, k.BalleY);
        Place(T[1], 60, k.BalleY);
        Place(O[1], 60 + k.DX, k.BalleY + k.DY);
        THasard hasard = M.Hasard;
        int tirage = Random(hasard, 40);
        Orvin::PrologueTick(C);
        Orvin::Gardien(C);
        int attendu = k.Attendu;
        if (attendu == 0) attendu = k.BalleY > 0 ? 50 + tirage : -50 - tirage;
        EXPECT_EQ(T[1].AngleFrappe, attendu) << k.BalleY << " " << k.DX << "," << k.DY;
        EXPECT_EQ(T[1].Force, 26);
    }
}

TEST_F(OrvinTest, GoalkeeperPassesToAFreeTeammate) {
    // nobody is a "best receiver" (all too closely marked or beyond any marker),
    // so the keeper takes the last reachable teammate with no opponent within 60
    Balle(60, 40);
    Place(T[1], 60, 40);
    Place(T[3], 150, -100);
    Place(T[5], 200, 120);
    Orvin::PrologueTick(C);
    Orvin::Gardien(C);
    EXPECT_EQ(T[1].AngleFrappe, AngleVers(60, 40, 200, 120));
    EXPECT_EQ(T[1].Force, 26);
}

TEST_F(OrvinTest, GoalkeeperKeepsToHisArcOrComesOut) {
    // ball (100, 10): its direction from the goal centre rounds to 6, the arc
    // point is (59.67, 6.27); the keeper at (57, 4) walks there at 4
    Balle(100, 10);
    Place(T[1], 57, 4);
    Orvin::PrologueTick(C);
    Orvin::Gardien(C);
    EXPECT_EQ(T[1].Direction, 34);
    EXPECT_EQ(T[1].Vitesse, 4);
    EXPECT_EQ(T[1].AngleFrappe, 80);

    // with no field player level with or behind the opponent nearest the ball, he comes out
    for (int i = 2; i <= 6; ++i) T[i].X = 600;
    Orvin::PrologueTick(C);
    Orvin::Gardien(C);
    EXPECT_EQ(T[1].Direction, 8);
    EXPECT_EQ(T[1].Vitesse, 8);

    // not when one of ours is at the ball
    Place(T[2], 100, 20);
    Orvin::PrologueTick(C);
    Orvin::Gardien(C);
    EXPECT_EQ(T[1].Direction, 34);
}

// ---- Shared tests ----

TEST_F(OrvinTest, DegenerateLanes) {
    EXPECT_EQ(Orvin::DistanceAuSegment(C, 2, {100, 100}, {100, 100}), 800);
    EXPECT_EQ(Orvin::EcartLigne(C, {100, 100}, {100, 100}), 800);
    EXPECT_TRUE(Orvin::PasseLibre(C, {100, 100}, {100, 100}));
    Place(O[2], 100, 100);  // even with an opponent standing on the point
    EXPECT_TRUE(Orvin::PasseLibre(C, {100, 100}, {100, 100}));
}

TEST_F(OrvinTest, DistanceToALane) {
    struct Cas {
        int OX, OY, Attendu;
    };
    const Cas cas[] = {{50, 30, 30}, {50, -7, 7}, {100, 30, 30}, {0, -12, 12}, {101, 30, 800}, {-3, 5, 800}};
    for (const Cas& k : cas) {
        Place(O[2], k.OX, k.OY);
        EXPECT_EQ(Orvin::DistanceAuSegment(C, 2, {0, 0}, {100, 0}), k.Attendu) << k.OX << "," << k.OY;
    }
    // an oblique lane along (0.8, -0.6): (70, 20) has its foot 44 along it, 58 beside it
    Place(O[2], 70, 20);
    EXPECT_EQ(Orvin::DistanceAuSegment(C, 2, {0, 0}, {80, -60}), 58);
}

// The lane tests, written the straightforward way: every opponent's foot
// computed with the composed line routines, the pass length compared with the
// smallest rounded distance.
std::int32_t DistanceAuSegmentDirecte(const TJoueur& o, TZone p, TZone q) {
    if (p == q) return 800;
    TDroite ligne = LibDroite(p.X, p.Y, q.X, q.Y);
    TPoint pied = LibIntersectionDroites(ligne, LibPerpendiculaire(ligne, o.X, o.Y));
    if (!LibPointExiste(pied) || !LibPointSurSegment(p.X, p.Y, q.X, q.Y, pied.X, pied.Y)) return 800;
    return Arrondi(LibDistance(pied.X, pied.Y, o.X, o.Y));
}

// The lane searches pass over opponents far from the line and stop early, the
// nearest-opponent search takes one root; on crowded random lanes they must
// answer exactly as the straightforward way.
TEST_F(OrvinTest, LaneTestsAgreeWithTheStraightforwardWay) {
    THasard h;
    InitialiseHasard(h, 77);
    int libres = 0, bloquees = 0;
    for (int n = 0; n < 40000; ++n) {
        auto point = [&]() { return TZone{Random(h, 700) - 30, Random(h, 540) - 270}; };
        TZone p = point(), q = point();
        if (n % 10 == 0) q = {p.X + Random(h, 3) - 1, p.Y + Random(h, 200) - 100};  // near vertical
        if (n % 10 == 1) q = {p.X + Random(h, 200) - 100, p.Y};                      // horizontal
        if (n % 50 == 2) q = p;
        for (int j = 1; j <= 6; ++j) {
            // half of the opponents near the lane, the others anywhere
            TZone o = point();
            if (Random(h, 2) == 0) {
                int t = Random(h, 101);
                o = {p.X + (q.X - p.X) * t / 100 + Random(h, 41) - 20, p.Y + (q.Y - p.Y) * t / 100 + Random(h, 41) - 20};
            }
            Place(O[j], o.X, o.Y);
        }
        std::int32_t ecart = 800;
        for (int j = 1; j <= 6; ++j) {
            std::int32_t d = DistanceAuSegmentDirecte(O[j], p, q);
            ASSERT_EQ(Orvin::DistanceAuSegment(C, j, p, q), d);
            ecart = LibMin(ecart, d);
        }
        ASSERT_EQ(Orvin::EcartLigne(C, p, q), ecart) << p.X << "," << p.Y << " " << q.X << "," << q.Y;
        // with a floor: exact above it, at most the floor otherwise
        const std::int32_t plancher = Random(h, 60);
        const std::int32_t auDessus = Orvin::EcartLigne(C, p, q, plancher);
        if (ecart > plancher)
            ASSERT_EQ(auDessus, ecart) << "floor " << plancher;
        else
            ASSERT_LE(auDessus, plancher) << "floor " << plancher << ", exact " << ecart;
        std::int32_t proche = 800;
        for (int j = 1; j <= 6; ++j) proche = LibMin(proche, Arrondi(LibDistance(p.X, p.Y, O[j].X, O[j].Y)));
        ASSERT_EQ(Orvin::DistanceAdversaire(C, p), proche);
        bool libre = Arrondi(LibDistance(p.X, p.Y, q.X, q.Y) / 3.5) < ecart;
        ASSERT_EQ(Orvin::PasseLibre(C, p, q), libre) << p.X << "," << p.Y << " " << q.X << "," << q.Y;
        (libre ? libres : bloquees)++;
    }
    EXPECT_GT(libres, 2000);
    EXPECT_GT(bloquees, 5000);
}

// Opponents around lanes of many directions, whole-length ones (3-4-5,
// 5-12-13, 8-15-17) among them: distances within a 64th of a whole number and
// a half (where the whole-number shortcut must hand over to the computation),
// feet exactly on an end or a quarter from it. Every opponent of a box around
// each lane must get the straightforward way's distance.
TEST_F(OrvinTest, LaneDistancesNearHalvesAndEnds) {
    const TZone pas[] = {{3, 4}, {4, -3}, {-12, 5}, {5, 12}, {15, -8}, {8, 15}, {35, 12},
                         {1, 0}, {0, -1}, {1, 1}, {7, 3}, {-13, 9}, {40, -1}};
    int presDUneMoitie = 0, presDuSeuil = 0;  // the second: where the pass's whole-number test hands over
    for (const TZone& u : pas) {
        for (int fois : {1, 2, 5, 11}) {
            const TZone p{300, -20}, q{p.X + u.X * fois, p.Y + u.Y * fois};
            for (int ox = LibMin(p.X, q.X) - 25; ox <= LibMax(p.X, q.X) + 25; ++ox)
                for (int oy = LibMin(p.Y, q.Y) - 25; oy <= LibMax(p.Y, q.Y) + 25; ++oy) {
                    Place(O[4], ox, oy);
                    const std::int32_t d = DistanceAuSegmentDirecte(O[4], p, q);
                    ASSERT_EQ(Orvin::DistanceAuSegment(C, 4, p, q), d) << ox << "," << oy << " lane " << q.X << "," << q.Y;
                    // the pass: its threshold against every opponent the straightforward way
                    std::int32_t ecart = 800;
                    for (int j = 1; j <= 6; ++j) ecart = LibMin(ecart, DistanceAuSegmentDirecte(O[j], p, q));
                    const bool libre = Arrondi(LibDistance(p.X, p.Y, q.X, q.Y) / 3.5) < ecart;
                    ASSERT_EQ(Orvin::PasseLibre(C, p, q), libre) << ox << "," << oy << " lane " << q.X << "," << q.Y;
                    const double ligne = std::fabs(double(q.X - p.X) * (oy - p.Y) - double(q.Y - p.Y) * (ox - p.X)) /
                                         LibDistance(p.X, p.Y, q.X, q.Y);
                    if (d != 800 && std::fabs(ligne - std::floor(ligne) - 0.5) < 1.0 / 64) ++presDUneMoitie;
                    const std::int32_t seuil = Arrondi(LibDistance(p.X, p.Y, q.X, q.Y) / 3.5);
                    if (d != 800 && std::fabs(ligne - seuil - 0.5) < 1.0 / 64) ++presDuSeuil;
                }
        }
    }
    EXPECT_GT(presDUneMoitie, 1000);
    EXPECT_GT(presDuSeuil, 20) << presDuSeuil;
}

TEST_F(OrvinTest, FreeLaneThreshold) {
    // a lane of 100 is free when every opponent beside it is farther than nearest(100 / 3.5) = 29
    for (int j = 1; j <= 6; ++j) Place(O[j], 300, 300);
    Place(O[3], 50, 29);
    EXPECT_FALSE(Orvin::PasseLibre(C, {0, 0}, {100, 0}));
    Place(O[3], 50, 30);
    EXPECT_TRUE(Orvin::PasseLibre(C, {0, 0}, {100, 0}));
    Place(O[5], 20, -3);  // the nearest opponent beside the lane counts
    EXPECT_EQ(Orvin::EcartLigne(C, {0, 0}, {100, 0}), 3);
    EXPECT_FALSE(Orvin::PasseLibre(C, {0, 0}, {100, 0}));
}

TEST_F(OrvinTest, BestReceiver) {
    Place(T[2], 300, 100);   // no opponent within 239: passed over
    Place(T[3], 350, -100);  // 250 from the nearest: passed over
    Place(T[4], 450, 100);   // marked at 150
    Place(T[5], 420, -100);  // marked at 180
    Place(T[6], 200, 0);     // 400 away: passed over
    const int oy[] = {0, 100, -100, 200, -200};
    for (int j = 1; j <= 5; ++j) Place(O[j], 600, oy[j - 1]);
    Place(O[6], 630, 230);
    // any receiver beyond 400 replaces the choice, so the later one wins
    EXPECT_EQ(Orvin::MeilleurReceveur(C, 1), 5);
    // below 400 only a receiver further forward replaces it
    Place(T[5], 380, -100);
    EXPECT_EQ(Orvin::MeilleurReceveur(C, 1), 4);
    // too closely marked (60 or less)
    Place(O[2], 510, 100);
    EXPECT_EQ(Orvin::MeilleurReceveur(C, 1), 5);
}

TEST_F(OrvinTest, NearestPlayersToTheBall) {
    Balle(300, 0);
    Place(T[2], 250, 0);  // 50 away, behind the ball
    Place(T[3], 320, 10); // 22 away, ahead of it
    EXPECT_EQ(Orvin::DefenseurProcheBalle(C), 2);
    EXPECT_EQ(Orvin::JoueurProcheBalle(C), 3);
    Place(T[2], 300, 50);  // nobody behind: the nearest of all
    EXPECT_EQ(Orvin::DefenseurProcheBalle(C), 3);
    Place(T[1], 295, 5);
    EXPECT_EQ(Orvin::JoueurProcheBalle(C), 1);
}

// The opponent nearest a point is chosen on the exact distances; only a true tie goes to the first.
TEST_F(OrvinTest, NearestOpponentToAPointOnExactDistances) {
    struct Cas {
        int X2, Y2, X3, Y3;  // opponents 2 and 3; the others are far away
        int Attendu;
    };
    const Cas cas[] = {
        {311, 0, 310, 4, 3},   // 11 against 10.77: both round to 11, the nearer one wins
        {310, 4, 311, 0, 2},
        {305, 0, 303, 4, 2},   // 5 and 5 exactly: the first
        {280, 0, 300, 19, 3},  // 20 against 19
    };
    for (const Cas& k : cas) {
        Place(O[2], k.X2, k.Y2);
        Place(O[3], k.X3, k.Y3);
        EXPECT_EQ(Orvin::AdversaireProche(C, {300, 0}), k.Attendu) << k.X2 << "," << k.Y2 << " " << k.X3 << "," << k.Y3;
    }
}

// The goalkeeper may not come out when a field player well behind the opponent
// nearest the ball fails the test |2 (ox - x) + oy| <= |y| (oy with its sign).
TEST_F(OrvinTest, GoalkeeperMayComeOut) {
    struct Cas {
        int OY;      // the opponent nearest the ball stands at (300, OY)
        int X3, Y3;  // our player 3; the others stand beyond him
        bool Attendu;
    };
    const Cas cas[] = {
        {10, 200, 100, false},   // 210 > 100
        {10, 200, 240, true},
        {10, 200, -210, true},   // 210 is not above 210
        {10, 200, -209, false},
        {10, 285, 0, true},      // not 15 behind him
        {10, 284, 40, false},    // 42 > 40
        {-50, 200, 150, true},   // |200 - 50| = 150
        {-50, 200, 149, false},
    };
    for (const Cas& k : cas) {
        SetUp();
        Balle(300, 0);
        Place(O[2], 300, k.OY);
        Place(T[3], k.X3, k.Y3);
        EXPECT_EQ(Orvin::SortieGardien(C), k.Attendu) << k.OY << " " << k.X3 << "," << k.Y3;
    }
}

TEST_F(OrvinTest, NearestPartnerBeyondForty) {
    Place(T[4], 200, 0);
    Place(T[2], 230, 0);   // too close
    Place(T[5], 260, 0);   // 60
    Place(T[3], 200, -50); // 50
    EXPECT_EQ(Orvin::PartenaireProche(C, 4), 3);
    for (int j = 2; j <= 6; ++j) Place(T[j], 200, 0);
    EXPECT_EQ(Orvin::PartenaireProche(C, 6), 6);  // nobody beyond 40
}

// ---- Behaviours ----

TEST_F(OrvinTest, ShadowsTheDeepestOpponent) {
    Place(T[2], 100, 0);
    Orvin::SurveilleAttaquant(C, 2);
    EXPECT_EQ(T[2].Direction, 20);  // (520, 150): the first of the five at x = 520
    Place(O[1], 640, 100);
    for (int j = 2; j <= 6; ++j) O[j].X = 640;
    Orvin::SurveilleAttaquant(C, 2);
    EXPECT_EQ(T[2].Direction, 10);  // nobody below 640: the first opponent
}

TEST_F(OrvinTest, CoversTheAxisFromGoalToBall) {
    Place(T[5], 50, 0);
    Balle(300, 60);
    Orvin::CouvreAxe(C, 5, 130);  // (130, 26)
    EXPECT_EQ(T[5].Direction, 18);
    Balle(0.4, 30);
    Orvin::CouvreAxe(C, 5, 130);  // ball on the goal line: (0, 0)
    EXPECT_EQ(T[5].Direction, 180);
}

TEST_F(OrvinTest, InterceptsWhereTheBallWillBe) {
    // 80 away: ten ticks ahead; the ball's VY is in the world's sense
    Place(T[3], 100, 0);
    Balle(180, 0, -10, 5);
    Orvin::Intercepte(C, 3);
    EXPECT_EQ(T[3].Direction, 295);  // towards (114.87, -32.57)
}

TEST_F(OrvinTest, MarkersTakeTheOpponentsNearestTheGoalInTurn) {
    Place(O[2], 100, 40);
    Place(O[3], 200, -30);
    Place(T[4], 300, 200);
    Place(T[5], 150, -100);
    Orvin::Marque(C, 4);
    // 20 in front of (100, 40) is (81, 33); the lane there passes by him, so 30 nearer the middle
    EXPECT_EQ(T[4].Direction, 222);
    EXPECT_TRUE(M.Modules.Orvin.AdversaireMarque[2]);
    Orvin::Marque(C, 5);
    // 20 in front of (200, -30) is (180, -27), beyond 150 from goal: halved towards zero, (90, -13)
    EXPECT_EQ(T[5].Direction, 125);
    EXPECT_TRUE(M.Modules.Orvin.AdversaireMarque[3]);
}

// ---- Pass follow-up ----

TEST_F(OrvinTest, ReceiverRunsAtTheBallUntilReachedOrTwentyFiveTicks) {
    TModuleOrvin& v = M.Modules.Orvin;
    Balle(300, 100);
    Place(T[4], 200, 0);
    v.Receveur = 4;
    v.CompteurPasse = 0;
    for (int tick = 1; tick <= 25; ++tick) {
        T[4].Direction = 0;
        Orvin::SuiviPasse(C);
        ASSERT_EQ(v.Receveur, 4) << tick;
        EXPECT_EQ(v.CompteurPasse, tick);
        EXPECT_EQ(T[4].Direction, 45);
        EXPECT_EQ(T[4].Vitesse, 8);
    }
    T[4].Direction = 0;
    Orvin::SuiviPasse(C);
    EXPECT_EQ(v.Receveur, 0);
    EXPECT_EQ(v.CompteurPasse, 0);
    EXPECT_EQ(T[4].Direction, 0);

    v.Receveur = 4;
    Place(T[4], 290, 95);  // at the ball
    Orvin::SuiviPasse(C);
    EXPECT_EQ(v.Receveur, 0);
    EXPECT_EQ(v.CompteurPasse, 0);
}

}  // namespace
