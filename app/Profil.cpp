#include "app/Profil.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Elague(const std::string& s) {
    std::size_t debut = 0, fin = s.size();
    while (debut < fin && EstBlanc(s[debut])) ++debut;
    while (fin > debut && EstBlanc(s[fin - 1])) --fin;
    return s.substr(debut, fin - debut);
}

bool MemeNom(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> LitLignes(const std::string& fichier) {
    std::vector<std::string> lignes;
    std::ifstream entree(fichier, std::ios::binary);
    if (!entree) return lignes;
    std::string ligne;
    while (std::getline(entree, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        lignes.push_back(ligne);
    }
    return lignes;
}

bool EstCommentaire(const std::string& elaguee) { return !elaguee.empty() && elaguee[0] == ';'; }

// The section named by a line "[name]", or false when the line is not a section header.
bool NomSection(const std::string& ligne, std::string& nom) {
    std::string e = Elague(ligne);
    if (e.empty() || e[0] != '[') return false;
    std::size_t fin = e.find(']');
    nom = Elague(e.substr(1, fin == std::string::npos ? std::string::npos : fin - 1));
    return true;
}

// The key and raw value of a line "key=value", or false when the line holds no '='.
bool CleValeur(const std::string& ligne, std::string& cle, std::string& valeur) {
    std::string e = Elague(ligne);
    if (e.empty() || EstCommentaire(e)) return false;
    std::size_t egal = e.find('=');
    if (egal == std::string::npos) return false;
    cle = Elague(e.substr(0, egal));
    valeur = Elague(e.substr(egal + 1));
    return true;
}

std::string SansGuillemets(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Index of the first line of the first section called section, or -1.
long TrouveSection(const std::vector<std::string>& lignes, const std::string& section) {
    std::string nom;
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (NomSection(lignes[i], nom) && MemeNom(nom, section)) return static_cast<long>(i);
    return -1;
}

// One past the last line of the section starting at debut.
std::size_t FinSection(const std::vector<std::string>& lignes, std::size_t debut) {
    std::string nom;
    std::size_t i = debut + 1;
    while (i < lignes.size() && !NomSection(lignes[i], nom)) ++i;
    return i;
}

void PoseCle(std::vector<std::string>& lignes, const std::string& section, const std::string& cle,
             const std::string& valeur) {
    long s = TrouveSection(lignes, section);
    if (s < 0) {
        lignes.push_back("[" + section + "]");
        lignes.push_back(cle + "=" + valeur);
        return;
    }
    std::size_t fin = FinSection(lignes, static_cast<std::size_t>(s));
    std::string c, v;
    for (std::size_t i = static_cast<std::size_t>(s) + 1; i < fin; ++i) {
        if (CleValeur(lignes[i], c, v) && MemeNom(c, cle)) {
            lignes[i] = cle + "=" + valeur;
            return;
        }
    }
    // A new key goes after the section's last non-blank line.
    std::size_t apres = fin;
    while (apres > static_cast<std::size_t>(s) + 1 && Elague(lignes[apres - 1]).empty()) --apres;
    lignes.insert(lignes.begin() + static_cast<long>(apres), cle + "=" + valeur);
}

bool EcritLignes(const std::string& fichier, const std::vector<std::string>& lignes, std::string* erreur) {
    std::string contenu;
    for (const std::string& l : lignes) contenu += l + "\r\n";
    const std::string temporaire = fichier + ".tmp";
    std::FILE* f = std::fopen(temporaire.c_str(), "wb");
    if (f == nullptr) {
        if (erreur) *erreur = temporaire + " : " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(contenu.data(), 1, contenu.size(), f) == contenu.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    int codeErreur = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(temporaire.c_str(), fichier.c_str()) == 0) return true;
    if (ok) codeErreur = errno;
    if (erreur) *erreur = fichier + " : " + std::strerror(codeErreur);
    std::remove(temporaire.c_str());
    return false;
}

}  // namespace

std::string LitProfil(const std::string& fichier, const std::string& section, const std::string& cle,
                      const std::string& defaut) {
    const std::vector<std::string> lignes = LitLignes(fichier);
    long s = TrouveSection(lignes, section);
    if (s < 0) return defaut;
    std::size_t fin = FinSection(lignes, static_cast<std::size_t>(s));
    std::string c, v;
    for (std::size_t i = static_cast<std::size_t>(s) + 1; i < fin; ++i) {
        if (CleValeur(lignes[i], c, v) && MemeNom(c, cle)) {
            std::string valeur = SansGuillemets(v);
            if (valeur.size() > LongueurMaxValeurProfil) valeur.resize(LongueurMaxValeurProfil);
            return valeur;
        }
    }
    return defaut;
}

bool EcritProfil(const std::string& fichier, const std::string& section,
                 const std::vector<std::pair<std::string, std::string>>& cles, std::string* erreur) {
    std::vector<std::string> lignes = LitLignes(fichier);
    for (const auto& [cle, valeur] : cles) PoseCle(lignes, section, cle, valeur);
    return EcritLignes(fichier, lignes, erreur);
}

bool EcritProfil(const std::string& fichier, const std::string& section, const std::string& cle,
                 const std::string& valeur, std::string* erreur) {
    return EcritProfil(fichier, section, {{cle, valeur}}, erreur);
}

bool CreeSectionProfil(const std::string& fichier, const std::string& section, std::string* erreur) {
    std::vector<std::string> lignes = LitLignes(fichier);
    if (TrouveSection(lignes, section) >= 0) return true;
    lignes.push_back("[" + section + "]");
    return EcritLignes(fichier, lignes, erreur);
}
