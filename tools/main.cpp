// gazonne-data <folder>: writes the screen saver's meshes, textures and sounds
// into <folder>/IMAGES and <folder>/SONS.
// gazonne-data --icone <file.ico>: writes the program's icon (the Windows build's resource).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/Donnees.h"
#include "tools/Icone.h"

namespace {

// Returns 0 when the icon is written or is already identical on disk, and 1 on an encoding, write
// or rename failure.
int EcritIcone(const char* chemin) {
    const std::vector<std::uint8_t> octets = FichierIcone();
    if (octets.empty()) {
        std::fprintf(stderr, "gazonne-data: the icon's PNG could not be encoded\n");
        return 1;
    }
    {
        // The same icon already there: left untouched, so nothing is rebuilt for it.
        std::ifstream f(chemin, std::ios::binary);
        // A missing file leaves the stream failed without eof, so the comparison is skipped and
        // the icon is written.
        const std::vector<char> actuel{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        if (f.good() || f.eof())
            if (actuel.size() == octets.size() && std::equal(actuel.begin(), actuel.end(), octets.begin(),
                                                             [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
                return 0;
    }
    // The bytes go to a temporary file beside the target and are renamed afterwards, so a failed
    // write leaves the existing target as it was.
    const std::string provisoire = std::string(chemin) + ".tmp";
    {
        std::ofstream f(provisoire, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
        if (!f) {
            std::fprintf(stderr, "gazonne-data: cannot write %s\n", provisoire.c_str());
            return 1;
        }
    }
    if (std::rename(provisoire.c_str(), chemin) != 0) {
        std::fprintf(stderr, "gazonne-data: cannot rename %s to %s\n", provisoire.c_str(), chemin);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The icon mode is tested first, so three arguments succeed only with --icone; any other
    // argument count than two is a usage error with exit code 2.
    if (argc == 3 && std::string(argv[1]) == "--icone") return EcritIcone(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder> | --icone <file.ico>\n", argc > 0 ? argv[0] : "gazonne-data");
        return 2;
    }
    std::string erreur;
    // EcritDonnees fills `erreur` on failure; exit code 1 separates a failed run from a usage
    // error.
    if (!EcritDonnees(argv[1], &erreur)) {
        std::fprintf(stderr, "gazonne-data: %s\n", erreur.c_str());
        return 1;
    }
    return 0;
}
