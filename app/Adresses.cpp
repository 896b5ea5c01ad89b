#include "app/Adresses.h"

#include <cstdio>

std::string AdresseFichier(const std::string& chemin) {
    std::string adresse = "file://";
    for (unsigned char c : chemin) {
        const bool sur = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                         c == '-' || c == '.' || c == '_' || c == '~';
        if (sur) {
            adresse += static_cast<char>(c);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            adresse += code;
        }
    }
    return adresse;
}
