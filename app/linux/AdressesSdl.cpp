#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "app/Adresses.h"

TLiensConfiguration LiensInstalles(const std::string& racine) {
    namespace fs = std::filesystem;
    TLiensConfiguration liens;
    if (racine.empty()) return liens;
    std::error_code ec;
    // The data folder is PREFIX/lib/gazonne/: the prefix is two folders up.
    const fs::path prefixe = fs::weakly_canonical(fs::path(racine) / ".." / "..", ec);
    if (ec) return liens;
    const fs::path notes = prefixe / "share" / "doc" / "gazonne";
    if (fs::is_directory(notes, ec)) {
        liens.Documentation = "Documentation";
        liens.AdresseDocumentation = AdresseFichier(notes.string() + "/");
    }
    if (fs::is_regular_file(prefixe / "share" / "man" / "man6" / "gazonne.6", ec)) {
        liens.Manuel = "Manuel : man 6 gazonne";
        liens.AdresseManuel = "man:gazonne(6)";
    }
    return liens;
}

void OuvreAdresse(const std::string& adresse) { SDL_OpenURL(adresse.c_str()); }
