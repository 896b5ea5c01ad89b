#pragma once
// Runs gazonne-match as a user does, for the tests of outside teams.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

struct TSortie {
    int Code = -1;
    std::string Texte;  // standard output
    std::string Erreurs;
};

// Runs gazonne-match with those arguments, after the prefix (a command such as "timeout 100 ").
inline TSortie Lance(const std::string& arguments, const std::string& prefixe = "",
                     const std::string& programme = GAZONNE_MATCH_EXE) {
    // One file per test process: ctest runs the suite's tests side by side.
    const std::string erreurs = testing::TempDir() + "equipes-stderr-" + std::to_string(getpid()) + ".txt";
    const std::string commande = prefixe + programme + " " + arguments + " 2>" + erreurs;
    TSortie s;
    FILE* f = popen(commande.c_str(), "r");
    if (f == nullptr) return s;
    char tampon[4096];
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, f)) > 0;) s.Texte.append(tampon, n);
    int statut = pclose(f);
    s.Code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    if (FILE* e = std::fopen(erreurs.c_str(), "r")) {
        for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, e)) > 0;) s.Erreurs.append(tampon, n);
        std::fclose(e);
    }
    std::remove(erreurs.c_str());
    return s;
}

inline std::string Exemple(const char* nom) { return std::string(GAZONNE_EXEMPLES) + "/" + nom; }
inline std::string Fautive(const char* faute) { return std::string(GAZONNE_FAUTIVES) + "/fautive_" + faute + ".so"; }

// The whole number after "name": in a JSON text, -1 when absent.
inline long long Champ(const std::string& json, const std::string& nom, std::size_t depuis = 0) {
    std::size_t i = json.find("\"" + nom + "\": ", depuis);
    if (i == std::string::npos) return -1;
    return std::stoll(json.substr(i + nom.size() + 4));
}
