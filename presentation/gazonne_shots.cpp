// gazonne-shots: PNG pictures of a seeded match at chosen frames and cameras.
//   gazonne-shots [--seed N] [--frames 1,300] [--cameras 1,2,3,4,5,6] [--quality 137]
//                 [--size 800x600] [--images DIR] [--out DIR] [--lineup] [--teams 0,3]
// The match runs as the screen saver runs it, with a tick count of 20 ms per frame:
// the same seed gives the same match as gazonne-match --seed N.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "match/Moteur.h"
#include "presentation/Presentation.h"
#include "strategies/Strategies.h"

namespace {

std::vector<int> Liste(const std::string& texte) {
    std::vector<int> valeurs;
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        std::size_t fin = texte.find(',', debut);
        if (fin == std::string::npos) fin = texte.size();
        if (fin > debut) valeurs.push_back(std::atoi(texte.substr(debut, fin - debut).c_str()));
        debut = fin + 1;
    }
    return valeurs;
}

std::string DossierExecutable() {
    std::error_code e;
    auto chemin = std::filesystem::read_symlink("/proc/self/exe", e);
    return e ? std::string("./") : chemin.parent_path().string() + "/";
}

void MessageConsole(void*, const std::string& texte) { std::fprintf(stderr, "gazonne-shots: %s\n", texte.c_str()); }

bool Ecrit(TSurface& s, const std::string& chemin) {
    TImageRVBA image;
    Flip(s, &image);
    std::string erreur;
    if (!EcritPng(chemin, image, &erreur)) {
        std::fprintf(stderr, "gazonne-shots: %s\n", erreur.c_str());
        return false;
    }
    std::printf("%s\n", chemin.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t graine = 2026;
    std::vector<int> images = {1};
    std::vector<int> cameras = {2};
    std::vector<int> equipes;
    int qualite = QualiteGouraud;
    int largeur = 800, hauteur = 600;
    std::string dossierImages = DossierExecutable() + "IMAGES/";
    std::string sortie = ".";
    bool composition = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto valeur = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "gazonne-shots: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seed") graine = static_cast<std::uint32_t>(std::strtoul(valeur().c_str(), nullptr, 10));
        else if (a == "--frames") images = Liste(valeur());
        else if (a == "--cameras") cameras = Liste(valeur());
        else if (a == "--teams") equipes = Liste(valeur());
        else if (a == "--quality") qualite = std::atoi(valeur().c_str());
        else if (a == "--size") {
            std::string t = valeur();
            if (std::sscanf(t.c_str(), "%dx%d", &largeur, &hauteur) != 2) return 2;
        } else if (a == "--images") {
            dossierImages = valeur();
            if (!dossierImages.empty() && dossierImages.back() != '/') dossierImages += '/';
        } else if (a == "--out") sortie = valeur();
        else if (a == "--lineup") composition = true;
        else {
            std::fprintf(stderr, "usage: gazonne-shots [--seed N] [--frames a,b] [--cameras 1..6] [--quality q] "
                                 "[--size WxH] [--images DIR] [--out DIR] [--lineup] [--teams s1,s2]\n");
            return 2;
        }
    }
    std::filesystem::create_directories(sortie);

    TMoteur moteur;
    CreeMoteur(moteur, graine, &TableStrategies());
    TireMatchEcranDeVeille(moteur);
    if (equipes.size() == 2) {
        moteur.Match.Strategie[1] = equipes[0];
        moteur.Match.Strategie[2] = equipes[1];
    }
    // Sound choices and automatic camera changes are drawn as in the screen saver (and as
    // gazonne-match draws them), so a seed gives the same match; the pictures only pick the camera.
    moteur.JouerSon = 1;

    TSurface surface;
    surface.Options.Largeur = largeur;
    surface.Options.Hauteur = hauteur;
    surface.Options.Titre = "gazonne-shots";
    std::string erreur;
    if (!InitialiseSurface(surface, &erreur)) {
        std::fprintf(stderr, "gazonne-shots: %s\n", erreur.c_str());
        return 1;
    }
    TPresentation p;
    p.Surface = &surface;
    p.Images = dossierImages;
    p.Appels.Message = MessageConsole;
    InitialiseTaillesPolice(p, 96);
    ConstruitScene(p);
    while (p.QualiteRendu != qualite && qualite != QualiteGouraud) {
        ChangeRendu(p);
        if (p.QualiteRendu == QualiteGouraud) break;  // not one of the five
    }

    JoueMatch(moteur, 0);
    int code = 0;
    if (composition) {
        TImageRVBA image;
        surface.Capture = &image;
        MontreComposition(p, moteur);
        surface.Capture = nullptr;
        std::string erreur;
        if (!EcritPng(sortie + "/lineup.png", image, &erreur)) {
            std::fprintf(stderr, "gazonne-shots: %s\n", erreur.c_str());
            code = 1;
        }
    }
    TSortieMoteur hooks;
    hooks.Contexte = &p;
    hooks.ApresDeplacements = SortieApresDeplacements;
    int derniere = 0;
    for (int voulue : images) {
        for (int f = derniere + 1; f <= voulue; ++f) ImageSuivante(moteur, static_cast<std::uint32_t>(f) * 20, &hooks);
        if (voulue > derniere) derniere = voulue;
        const TCamera camera = moteur.Camera;
        for (int c : cameras) {
            moteur.Camera.ModeCamera = c;
            PlaceBalleEtJoueur(p, moteur.Match);
            OrienteTete(p, moteur.Match);
            PlaceCamera(p, moteur);
            EtapeRendu(surface);
            AfficheScore(p, moteur, true);
            if (!Ecrit(surface, sortie + "/frame" + std::to_string(voulue) + "-camera" + std::to_string(c) + ".png"))
                code = 1;
        }
        moteur.Camera = camera;
    }
    FinaliseSurface(surface);
    LibereTextes();
    return code;
}
