#include "lib/Erreur.h"

#include <cstdio>
#include <cstdlib>

namespace {

void RapportParDefaut(const std::string& routine, const std::string& texte) {
    std::fprintf(stderr, "Erreur fatale dans %s : %s\n", routine.c_str(), texte.c_str());
    std::exit(1);
}

TRapportFatal RapportCourant = RapportParDefaut;

}  // namespace

TRapportFatal DefinitRapportFatal(TRapportFatal rapport) {
    TRapportFatal ancien = RapportCourant;
    RapportCourant = rapport ? rapport : RapportParDefaut;
    return ancien;
}

void ErreurFatale(const std::string& routine, const std::string& texte) {
    RapportCourant(routine, texte);
    std::abort();  // a hook that returns would leave the caller with nothing to answer
}
