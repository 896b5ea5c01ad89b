// Builds that run no outside team (Windows, the cross-builds for other
// processors) refuse a team before it is looked at, so they never need its
// path or fingerprint.
#include "app/Empreinte.h"

bool CheminAbsolu(const std::string& chemin, std::string&, std::string& erreur) {
    erreur = chemin + ": outside teams are not supported by this build";
    return false;
}

bool EmpreinteFichier(const std::string& chemin, std::string&, std::string& erreur) {
    erreur = chemin + ": outside teams are not supported by this build";
    return false;
}
