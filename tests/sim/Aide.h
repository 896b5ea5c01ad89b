#pragma once
// Small fixtures for the simulation tests.
#include <stdexcept>
#include <string>

#include "lib/Erreur.h"
#include "match/Etat.h"

// A fatal error turned into an exception, so a test can expect it.
struct TErreurFataleTest : std::runtime_error {
    std::string Routine;
    TErreurFataleTest(const std::string& routine, const std::string& texte)
        : std::runtime_error(routine + ": " + texte), Routine(routine) {}
};

inline void LanceErreurFatale(const std::string& routine, const std::string& texte) {
    throw TErreurFataleTest(routine, texte);
}

// Installs the throwing hook for the life of a test.
struct TCaptureErreurFatale {
    TRapportFatal Ancien;
    TCaptureErreurFatale() : Ancien(DefinitRapportFatal(LanceErreurFatale)) {}
    ~TCaptureErreurFatale() { DefinitRapportFatal(Ancien); }
};

// A created match (seeded) with every player parked far from the others on
// a grid, at rest, wishing nothing; the ball at rest on the centre spot.
inline TMatch MatchAuRepos(const TTableStrategies* strategies = nullptr) {
    TMatch m;
    InitialiseHasard(m.Hasard, 12345);
    InitialiseCreation(m, strategies);
    for (int p = 1; p <= 12; ++p) {
        TJoueur& j = JoueurNumero(m, p);
        j.X = 100 + ((p - 1) % 6) * 80;
        j.Y = p <= 6 ? 60 : 420;
        j.Direction = 0;
        j.Vitesse = 0;
        j.Frappe = false;
        j.Force = 0;
        j.AngleFrappe = 0;
        m.Mouvements[p] = TMouvement{double(j.X), double(j.Y), 0, 0, 0, 0};
    }
    m.Balle = TBalle{320, 240, 0, 0};
    m.BalleReference = m.Balle;
    return m;
}
