// Long seeded matches of strategy "Dalbec": the state stays sound and goals happen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lib/Hasard.h"
#include "match/Ballon.h"
#include "match/Decision.h"
#include "match/Engagement.h"
#include "match/Moteur.h"
#include "match/Mouvement.h"
#include "strategies/Strategies.h"

namespace {

struct TResultat {
    int Buts[3] = {0, 0, 0};  // by team 1..2
    bool Sain = true;
    std::string Defaut;
};

void Verifie(const TMatch& m, TResultat& r, long frame, bool apresTick) {
    if (!r.Sain) return;
    auto defaut = [&](const std::string& texte) {
        r.Sain = false;
        r.Defaut = "frame " + std::to_string(frame) + ": " + texte;
    };
    for (int t = 1; t <= 2; ++t) {
        for (int k = 1; k <= 6; ++k) {
            const TJoueur& j = m.Equipes[t][k];
            if (j.X < 0 || j.X > 640 || j.Y < 0 || j.Y > 480) return defaut("player off the pitch");
            if (apresTick && (j.Direction < 0 || j.Direction > 360)) return defaut("heading out of 0..360");
        }
    }
    const TBalle& b = m.Balle;
    if (!std::isfinite(b.X) || !std::isfinite(b.Y) || !std::isfinite(b.VX) || !std::isfinite(b.VY))
        return defaut("ball not finite");
    if (b.X < 0 || b.X > 640 || b.Y < 0 || b.Y > 480) return defaut("ball off the pitch");
}

// Plays `ticks` decision ticks (four frames each) between strategies s1 and s2.
TResultat JoueTicks(std::uint32_t graine, int s1, int s2, int ticks) {
    TMatch m;
    InitialiseHasard(m.Hasard, graine);
    InitialiseCreation(m, &TableStrategies());
    m.Strategie[1] = s1;
    m.Strategie[2] = s2;
    InitialisePositionBalle(m);
    InitialisePositionJoueurs(m);
    TResultat r;
    for (long frame = 0; frame < 4L * ticks && r.Sain; ++frame) {
        const bool tick = frame % 4 == 0;
        if (tick) {
            CalculDeplacements(m);
            Verifie(m, r, frame, true);
            DeplaceBallon(m);
        } else {
            RouleBalle(m);
        }
        DeplaceTousLesJoueurs(m);
        Verifie(m, r, frame, false);
        if (m.EtatBut != 0) {
            const int buteur = m.EtatBut == 1 ? 2 : 1;
            ++m.Score[buteur];
            ++r.Buts[buteur];
            m.EquipeEngagement = m.EtatBut;
            InitialisePositionJoueurs(m);
            InitialisePositionBalle(m);
        }
    }
    return r;
}

TEST(DalbecMatch, AgainstItselfStaysSoundAndScores) {
    for (std::uint32_t graine : {1u, 20261215u}) {
        TResultat r = JoueTicks(graine, 3, 3, 20000);
        EXPECT_TRUE(r.Sain) << "seed " << graine << ": " << r.Defaut;
        EXPECT_GT(r.Buts[1] + r.Buts[2], 0) << "seed " << graine;
    }
}

TEST(DalbecMatch, AgainstStrategyZeroStaysSoundAndScores) {
    TResultat r = JoueTicks(7u, 0, 3, 20000);  // Dalbec on the side that attacks x = 0
    EXPECT_TRUE(r.Sain) << r.Defaut;
    EXPECT_GT(r.Buts[1] + r.Buts[2], 0);
}

TEST(DalbecMatch, RememberedReceiverOutlivesKickOffsAndMatches) {
    TMoteur mo;
    CreeMoteur(mo, 11, &TableStrategies());
    EXPECT_EQ(mo.Match.Modules.Dalbec.ReceveurAttendu, 0);
    mo.Match.Modules.Dalbec.ReceveurAttendu = 4;
    for (int match = 0; match < 2; ++match) {
        TireMatchEcranDeVeille(mo);
        mo.Match.Strategie[1] = 3;
        mo.Match.Strategie[2] = 3;
        JoueMatch(mo, 0);
        EXPECT_EQ(mo.Match.Modules.Dalbec.ReceveurAttendu, 4) << match;
    }
}

}  // namespace
