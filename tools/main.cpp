// gazonne-data <folder>: writes the screen saver's meshes, textures and sounds
// into <folder>/IMAGES and <folder>/SONS.
#include <cstdio>
#include <string>

#include "tools/Donnees.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argc > 0 ? argv[0] : "gazonne-data");
        return 2;
    }
    std::string erreur;
    if (!EcritDonnees(argv[1], &erreur)) {
        std::fprintf(stderr, "gazonne-data: %s\n", erreur.c_str());
        return 1;
    }
    return 0;
}
