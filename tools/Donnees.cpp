/*
 * Builds every generated data file from a list of recipes, each pairing a relative path with a
 * function that makes its bytes. The list is rebuilt on each call, so NomsDonnees, GenereDonnees
 * and EcritDonnees see the same paths in the same order. Bytes are only made when a recipe's
 * function is called, so listing the names generates nothing. EcritDonnees makes each file, skips
 * it when the file on disk already holds the same bytes, and otherwise writes a temporary file
 * that is then renamed over the target.
 */
#include "tools/Donnees.h"

#include <fstream>
#include <functional>
#include <iterator>

#include "tools/IconeSvg.h"
#include "tools/Image.h"
#include "tools/Modeles.h"
#include "tools/Sons.h"
#include "tools/Textures.h"
#include "tools/Wav.h"

namespace {

// Chemin is relative to the output folder; Fabrique runs only when the content is wanted, so
// NomsDonnees can walk the list without making any file.
struct TRecette {
    std::string Chemin;
    std::function<std::vector<std::uint8_t>()> Fabrique;
};

// Copies each char of the text as one byte; no terminating zero is added.
std::vector<std::uint8_t> Octets(const std::string& texte) { return {texte.begin(), texte.end()}; }

// The order here is the order GenereDonnees returns and NomsDonnees reports.
std::vector<TRecette> Recettes() {
    std::vector<TRecette> r = {
        {"IMAGES/terrain.X", [] { return Octets(EcritFichierX(ModeleTerrain())); }},
        {"IMAGES/bloc.X", [] { return Octets(EcritFichierX(ModeleBloc())); }},
        {"IMAGES/cercle.X", [] { return Octets(EcritFichierX(ModeleCercle())); }},
        {"IMAGES/balle.x", [] { return Octets(EcritFichierX(ModeleBalle())); }},
        {"IMAGES/but.x", [] { return Octets(EcritFichierX(ModeleBut())); }},
        {"IMAGES/joueur.x", [] { return Octets(EcritFichierX(ModeleJoueur())); }},
        {"IMAGES/tribune.x", [] { return Octets(EcritFichierX(ModeleTribune())); }},
        {"IMAGES/ciel.bmp", [] { return EncodeBmp(TextureCiel()); }},
        {"IMAGES/herbe.bmp", [] { return EncodeBmp(TextureHerbe()); }},
        {"IMAGES/texbal.bmp", [] { return EncodeBmp(TextureBallon()); }},
        {"IMAGES/but.bmp", [] { return EncodeBmp(TextureBut()); }},
    };
    // Twelve player textures: team 1 gives texB1 to texB6 and team 2 texJ1 to texJ6. The lambda
    // captures equipe and i by value, so each recipe keeps its own pair after the loop ends.
    for (int equipe = 1; equipe <= 2; ++equipe)
        for (int i = 1; i <= 6; ++i)
            r.push_back({std::string("IMAGES/tex") + (equipe == 1 ? "B" : "J") + std::to_string(i) + ".bmp",
                         [equipe, i] { return EncodeBmp(TextureJoueur(equipe, i)); }});
    r.push_back({"IMAGES/tribune.bmp", [] { return EncodeBmp(TextureTribune()); }});
    r.push_back({"IMAGES/Logo.bmp", [] { return EncodeBmp(ImageLogo()); }});
    r.push_back({"IMAGES/Bouton.bmp", [] { return EncodeBmp(ImageBouton()); }});
    r.push_back({"SONS/Arbitre.Wav", [] { return EncodeWav(SonArbitre()); }});
    r.push_back({"SONS/bleu.Wav", [] { return EncodeWav(SonBleu()); }});
    r.push_back({"SONS/jaune.Wav", [] { return EncodeWav(SonJaune()); }});
    r.push_back({"SONS/foule.Wav", [] { return EncodeWav(SonFoule()); }});
    r.push_back({"SONS/klaxon.Wav", [] { return EncodeWav(SonKlaxon()); }});
    r.push_back({"SONS/Goal.Wav", [] { return EncodeWav(SonGoal()); }});
    r.push_back({"SONS/Sifflet.Wav", [] { return EncodeWav(SonSifflet()); }});
    // Not loaded by the program: the icon its menu entry shows once installed.
    r.push_back({"ICONES/gazonne.svg", [] { return Octets(IconeSvg()); }});
    return r;
}

// A missing or unreadable file counts as different, so it gets written. The cast to uint8_t
// matters where char is signed: a byte 0xFF read as -1 would otherwise never equal 255.
bool MemeContenu(const std::filesystem::path& chemin, const std::vector<std::uint8_t>& octets) {
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return false;
    const std::vector<char> actuel{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return actuel.size() == octets.size() && std::equal(actuel.begin(), actuel.end(), octets.begin(),
                                                        [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::vector<std::string> NomsDonnees() {
    std::vector<std::string> noms;
    for (const TRecette& r : Recettes()) noms.push_back(r.Chemin);
    return noms;
}

std::vector<TFichierDonnee> GenereDonnees() {
    std::vector<TFichierDonnee> fichiers;
    for (const TRecette& r : Recettes()) fichiers.push_back({r.Chemin, r.Fabrique()});
    return fichiers;
}

// Stops at the first failure; files handled before it stay written. erreur may be null.
bool EcritDonnees(const std::filesystem::path& dossier, std::string* erreur) {
    for (const TRecette& r : Recettes()) {
        const std::vector<std::uint8_t> octets = r.Fabrique();
        const std::filesystem::path chemin = dossier / r.Chemin;
        std::error_code ec;
        std::filesystem::create_directories(chemin.parent_path(), ec);
        if (ec) {
            if (erreur) *erreur = "cannot create " + chemin.parent_path().string() + ": " + ec.message();
            return false;
        }
        // An identical file is not rewritten, so its modification time does not change.
        if (MemeContenu(chemin, octets)) continue;
        // Write beside it, then rename over it, so a reader never sees half a file.
        const std::filesystem::path provisoire = chemin.string() + ".tmp";
        {
            // trunc overwrites any .tmp left behind by an earlier run; the enclosing braces close
            // the stream before the rename.
            std::ofstream f(provisoire, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
            if (!f) {
                if (erreur) *erreur = "cannot write " + provisoire.string();
                return false;
            }
        }
        // rename replaces the existing target in one step, so readers see either the old or the
        // new content.
        std::filesystem::rename(provisoire, chemin, ec);
        if (ec) {
            if (erreur) *erreur = "cannot rename " + provisoire.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}
