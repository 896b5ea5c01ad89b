#pragma once
// A seeded match driven frame by frame without any display, as the frame loop
// drives it: a decision tick and a ball step every fourth frame, the ball
// rolling on in between, the players moving every frame, a kick-off after
// every goal.
#include <cstdint>

#include "match/Ballon.h"
#include "match/Decision.h"
#include "match/Engagement.h"
#include "match/Mouvement.h"
#include "strategies/Strategies.h"

struct TMatchSansTete {
    TMatch M;
    long Trame = 0;

    TMatchSansTete(int strategie1, int strategie2, std::uint32_t graine) {
        InitialiseHasard(M.Hasard, graine);
        InitialiseCreation(M, &TableStrategies());
        M.Strategie[1] = strategie1;
        M.Strategie[2] = strategie2;
        InitialisePositionBalle(M);
        InitialisePositionJoueurs(M);
    }

    bool EstUnTick() const { return Trame % 4 == 0; }

    // The decision and ball step on a tick, the ball rolling otherwise.
    void Balle() {
        if (EstUnTick()) {
            CalculDeplacements(M);
            DeplaceBallon(M);
        } else {
            RouleBalle(M);
        }
    }

    void Joueurs() { DeplaceTousLesJoueurs(M); }

    // After a goal the scorer gets it and the side that conceded kicks off.
    // True when a kick-off took place.
    bool FinDeTrame() {
        ++Trame;
        if (M.EtatBut == 0) return false;
        if (M.EtatBut == 1) ++M.Score[2];
        if (M.EtatBut == 2) ++M.Score[1];
        M.EquipeEngagement = M.EtatBut;
        InitialisePositionJoueurs(M);
        InitialisePositionBalle(M);
        return true;
    }

    bool UneTrame() {
        Balle();
        Joueurs();
        return FinDeTrame();
    }
};
