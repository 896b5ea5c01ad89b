// Profile files on Windows: the system's own profile functions.
#include "app/Profil.h"
#include "app/win32/SystemeWin32.h"

std::string LitProfil(const std::string& fichier, const std::string& section, const std::string& cle,
                      const std::string& defaut) {
    return LitProfilSysteme(fichier, section, cle, defaut);
}

bool EcritProfil(const std::string& fichier, const std::string& section,
                 const std::vector<std::pair<std::string, std::string>>& cles, std::string* erreur) {
    for (const auto& [cle, valeur] : cles)
        if (!EcritProfilSysteme(fichier, section, cle, valeur)) {
            if (erreur != nullptr) *erreur = fichier + " : écriture impossible";
            return false;
        }
    return true;
}

bool EcritProfil(const std::string& fichier, const std::string& section, const std::string& cle,
                 const std::string& valeur, std::string* erreur) {
    return EcritProfil(fichier, section, {{cle, valeur}}, erreur);
}

bool CreeSectionProfil(const std::string&, const std::string&, std::string*) { return true; }
