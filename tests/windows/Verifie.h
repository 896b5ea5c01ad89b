#pragma once
// The Windows check programs' report: one line per check, "ok NAME" or "ECHEC NAME: detail",
// flushed at once (a check program may be killed between two lines); Echecs counts the failures.
#include <cstdio>
#include <string>

inline int Echecs = 0;

inline void Verifie(bool condition, const std::string& nom, const std::string& detail = {}) {
    if (condition) {
        std::printf("ok %s\n", nom.c_str());
    } else {
        std::printf("ECHEC %s%s%s\n", nom.c_str(), detail.empty() ? "" : ": ", detail.c_str());
        ++Echecs;
    }
    std::fflush(stdout);
}

inline void VerifieEgal(const std::string& obtenu, const std::string& attendu, const std::string& nom) {
    Verifie(obtenu == attendu, nom, "got \"" + obtenu + "\", expected \"" + attendu + "\"");
}
