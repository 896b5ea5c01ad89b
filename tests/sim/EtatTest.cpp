#include <gtest/gtest.h>

#include <set>

#include "Aide.h"
#include "match/Etat.h"
#include "strategies/Strategies.h"

namespace {

TEST(NumerosJoueurs, MappingToTeamAndElement) {
    const int cas[][3] = {{1, 1, 2}, {5, 1, 6}, {6, 1, 1}, {7, 2, 2}, {11, 2, 6}, {12, 2, 1}};
    for (const auto& c : cas) {
        EXPECT_EQ(EquipeDuJoueur(c[0]), c[1]) << c[0];
        EXPECT_EQ(ElementDuJoueur(c[0]), c[2]) << c[0];
    }
}

TEST(Creation, ValuesAndRanges) {
    TMatch m;
    InitialiseHasard(m.Hasard, 2024);
    m.Strategie[1] = 3;
    InitialiseCreation(m, &TableStrategies());
    EXPECT_EQ(m.Strategie[1], 0);
    EXPECT_EQ(m.Strategie[2], 0);
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(m.OrdreJoueurs[p], p);
        const TMouvement& mv = m.Mouvements[p];
        EXPECT_GE(mv.X, 0);
        EXPECT_LT(mv.X, 640);
        EXPECT_GE(mv.VXVoulue, 4);
        EXPECT_LE(mv.VXVoulue, 7);
        EXPECT_EQ(mv.VX, 0);
        const TJoueur& j = JoueurNumero(m, p);
        EXPECT_GE(j.Direction, 0);
        EXPECT_LT(j.Direction, 360);
        EXPECT_GE(j.Vitesse, 5);
        EXPECT_LE(j.Vitesse, 8);
        EXPECT_FALSE(j.Frappe);
    }
    EXPECT_EQ(m.Terrain, (TTerrain{50, 0, -50, 100, -100, 30}));
    EXPECT_EQ(m.DistancesFrappe[10], 90);

    // The same seed gives the same creation.
    TMatch n;
    InitialiseHasard(n.Hasard, 2024);
    InitialiseCreation(n, &TableStrategies());
    EXPECT_EQ(m.Equipes, n.Equipes);
    EXPECT_EQ(m.Mouvements, n.Mouvements);
    EXPECT_EQ(m.Hasard.Graine, n.Hasard.Graine);
}

TEST(Creation, DrawOrderIsMovementThenTeams) {
    TMatch m;
    InitialiseHasard(m.Hasard, 5);
    InitialiseCreation(m, nullptr);
    THasard h;
    InitialiseHasard(h, 5);
    EXPECT_EQ(m.Mouvements[1].X, Random(h, 640));
    EXPECT_EQ(m.Mouvements[1].Y, Random(h, 480));
    EXPECT_EQ(m.Mouvements[1].VXVoulue, Random(h, 4) + 4);
    for (int i = 0; i < 11 * 3; ++i) Random(h, 2);
    EXPECT_EQ(m.Equipes[1][1].X, Random(h, 640));
    EXPECT_EQ(m.Equipes[1][1].Y, Random(h, 480));
    EXPECT_EQ(m.Equipes[1][1].Direction, Random(h, 360));
    EXPECT_EQ(m.Equipes[1][1].Vitesse, Random(h, 4) + 5);
}

TEST(Appariement, OnlyStrategiesZeroAndThreeAllFourCombinations) {
    TMatch m;
    InitialiseHasard(m.Hasard, 77);
    std::set<std::pair<int, int>> paires;
    std::set<int> engagements;
    for (int i = 0; i < 400; ++i) {
        m.Score[1] = 4;
        TireAppariement(m);
        ASSERT_TRUE(m.Strategie[1] == 0 || m.Strategie[1] == 3);
        ASSERT_TRUE(m.Strategie[2] == 0 || m.Strategie[2] == 3);
        paires.insert({m.Strategie[1], m.Strategie[2]});
        engagements.insert(m.EquipeEngagement);
        EXPECT_EQ(m.Score[1], 0);
    }
    EXPECT_EQ(paires.size(), 4u);
    EXPECT_EQ(engagements, (std::set<int>{1, 2}));
}

TEST(TableStrategies, NamesInOrder) {
    const char* noms[] = {"Orvin", "Maelys", "Quenti", "Dalbec"};
    for (int n = 0; n < 4; ++n) EXPECT_STREQ(ModuleStrategie(&TableStrategies(), n)->Nom, noms[n]);
    EXPECT_EQ(ModuleStrategie(&TableStrategies(), 4), nullptr);
    EXPECT_EQ(ModuleStrategie(&TableStrategies(), -1), nullptr);
}

}  // namespace
