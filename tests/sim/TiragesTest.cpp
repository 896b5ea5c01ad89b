// The order and the number of the random draws of a match, checked draw by
// draw against a second generator that follows the frame loop's rules: a
// seeded match replays only if every draw comes in the same place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/Lib.h"
#include "match/Moteur.h"
#include "strategies/Strategies.h"

namespace {

TEST(Tirages, ActivationDrawsBothStrategiesThenTheKickOffTeam) {
    for (std::uint32_t graine : {1u, 2u, 3u, 99u}) {
        TMoteur mo;
        CreeMoteur(mo, graine, &TableStrategies());
        THasard h = mo.Match.Hasard;
        TireMatchEcranDeVeille(mo);
        EXPECT_EQ(mo.Match.Strategie[1], Random(h, 2) * 3);
        EXPECT_EQ(mo.Match.Strategie[2], Random(h, 2) * 3);
        EXPECT_EQ(mo.Match.EquipeEngagement, Random(h, 2) + 1);
        EXPECT_EQ(mo.Match.Hasard.Graine, h.Graine);
    }
}

// Follows one match frame by frame from the hooks.
struct TSuivi {
    THasard Replique;
    std::vector<std::string> Sons;
    bool But = false;
    int Buts = 0;
    int Evenements = 0;
    int Cameras = 0;
};

// Draws of one kick-off placement by strategy 1 (two jitters per coordinate)
// or strategy 2 (one speed per player).
int TiragesPlacement(int strategie) { return strategie == 1 ? 6 * 4 : 6; }

TSortieMoteur SortieSuivi(TSuivi& s) {
    TSortieMoteur sortie;
    sortie.Contexte = &s;
    sortie.ApresDeplacements = [](void* c, TMoteur& mo) {
        auto* s = static_cast<TSuivi*>(c);
        s->Replique = mo.Match.Hasard;
        s->Sons.clear();
        s->But = false;
    };
    sortie.Son = [](void* c, TMoteur&, const char* nom) { static_cast<TSuivi*>(c)->Sons.push_back(nom); };
    sortie.PasseCelebration = [](void* c, TMoteur&, int, const TTableau<std::int32_t, 6>& hauteurs) {
        auto* s = static_cast<TSuivi*>(c);
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(hauteurs[k], LibHasard(s->Replique, 0, 10));
    };
    sortie.AttenteRelance = [](void* c, TMoteur& mo) {
        auto* s = static_cast<TSuivi*>(c);
        s->But = true;
        ++s->Buts;
        // team 1's placement draws, then team 2's; nothing else since the celebration
        for (int t = 1; t <= 2; ++t)
            for (int n = 0; n < TiragesPlacement(mo.Match.Strategie[t]); ++n) Random(s->Replique, 2);
        EXPECT_EQ(mo.Match.Hasard.Graine, s->Replique.Graine);
    };
    sortie.MontreImage = [](void* c, TMoteur& mo) {
        auto* s = static_cast<TSuivi*>(c);
        if (!s->But && Random(s->Replique, 500) > 495) {
            ++s->Evenements;
            if (mo.JouerSon == 1) {
                const char* attendu = SonsHasard[Random(s->Replique, 5)];
                EXPECT_TRUE(!s->Sons.empty() && s->Sons.back() == attendu);
            }
            if (mo.Camera.CameraAuto && Random(s->Replique, 10) > 7) {
                ++s->Cameras;
                EXPECT_EQ(mo.Camera.ModeCamera, LibHasard(s->Replique, 1, 6));
                EXPECT_EQ(mo.Camera.JoueurCamera, LibHasard(s->Replique, 1, 6));
                EXPECT_EQ(mo.Camera.EquipeCamera, LibHasard(s->Replique, 1, 2));
            }
        }
        EXPECT_EQ(mo.Match.Hasard.Graine, s->Replique.Graine);
    };
    return sortie;
}

// In every frame: (decision tick,) eight exchanges of the order of moves, then
// either the celebration's heights and the two placements, or the crowd-sound
// draw with its sound and camera draws. Sounds and the automatic camera, when
// off, draw nothing.
TEST(Tirages, EveryFrameDrawsInTheFrameLoopsOrder) {
    struct Cas {
        int JouerSon;
        bool CameraAuto;
    };
    for (Cas c : {Cas{1, true}, Cas{0, true}, Cas{1, false}, Cas{0, false}}) {
        TMoteur mo;
        CreeMoteur(mo, 8, &TableStrategies());
        TireMatchEcranDeVeille(mo);
        mo.Match.Strategie[1] = 1;
        mo.Match.Strategie[2] = 2;
        mo.JouerSon = c.JouerSon;
        mo.Camera.CameraAuto = c.CameraAuto;
        JoueMatch(mo, 0);
        TSuivi s;
        TSortieMoteur sortie = SortieSuivi(s);
        for (int f = 1; f <= 30000 && !::testing::Test::HasFailure(); ++f) {
            bool tick = (mo.CompteurImages + 1) % 4 == 0;
            THasard h = mo.Match.Hasard;
            TTableau<std::int32_t, 12> ordre = mo.Match.OrdreJoueurs;
            ImageSuivante(mo, static_cast<std::uint32_t>(f * 20), &sortie);
            if (tick) continue;
            for (int n = 0; n < 8; ++n) {
                int i = Random(h, 12) + 1;
                int j = Random(h, 12) + 1;
                Echange(ordre[i], ordre[j]);
            }
            ASSERT_EQ(mo.Match.OrdreJoueurs, ordre) << "frame " << f;
        }
        EXPECT_GT(s.Buts, 0);
        EXPECT_GT(s.Evenements, 0);
        EXPECT_EQ(s.Cameras > 0, c.CameraAuto);
    }
}

}  // namespace
