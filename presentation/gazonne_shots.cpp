// gazonne-shots: PNG pictures of a seeded match at chosen frames and cameras.
//   gazonne-shots [--seed N] [--frames 1,300] [--cameras 1,2,3,4,5,6] [--quality 137]
//                 [--size 800x600] [--images DIR] [--out DIR] [--lineup] [--teams 0,3]
// and one WebM video per goal (1280x720 unless --size says otherwise):
//   gazonne-shots --goals Ralenti.txt --video DIR [--size WxH] [--sounds DIR]
//   gazonne-shots --seed N --frames LENGTH --video DIR [--teams 0,3]
// The match runs as the screen saver runs it, with a tick count of 20 ms per frame:
// the same seed gives the same match as gazonne-match --seed N.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "match/LecteurRalenti.h"
#include "match/Moteur.h"
#include "presentation/Presentation.h"
#ifdef GAZONNE_VIDEO
#include "presentation/VideosButs.h"
#endif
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
    bool tailleDonnee = false;
    std::string dossierImages = DossierExecutable() + "IMAGES/";
    std::string dossierSons = DossierExecutable() + "SONS/";
    std::string fichierButs, dossierVideo;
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
            if (std::sscanf(t.c_str(), "%dx%d", &largeur, &hauteur) != 2 || largeur < 16 || hauteur < 16 ||
                largeur > 8192 || hauteur > 8192) {
                std::fprintf(stderr, "gazonne-shots: --size WxH, from 16x16 to 8192x8192\n");
                return 2;
            }
            tailleDonnee = true;
        } else if (a == "--goals") fichierButs = valeur();
        else if (a == "--video") dossierVideo = valeur();
        else if (a == "--sounds") {
            dossierSons = valeur();
            if (!dossierSons.empty() && dossierSons.back() != '/') dossierSons += '/';
        } else if (a == "--images") {
            dossierImages = valeur();
            if (!dossierImages.empty() && dossierImages.back() != '/') dossierImages += '/';
        } else if (a == "--out") sortie = valeur();
        else if (a == "--lineup") composition = true;
        else if (a == "--help" || a == "-h") {
            std::printf(
                "usage: gazonne-shots [--seed N] [--frames a,b] [--cameras 1..6] [--quality q] [--size WxH]\n"
                "                     [--images DIR] [--out DIR] [--lineup] [--teams s1,s2]\n"
                "         PNG pictures of a seeded match at those frames and cameras (800x600)\n"
                "       gazonne-shots --goals FILE --video DIR [--size WxH] [--sounds DIR]\n"
                "         one WebM video per goal of a replay file (Ralenti.txt): DIR/but-001.webm ...,\n"
                "         VP9 at 50 frames per second (1280x720 by default) with Opus sound\n"
                "       gazonne-shots --seed N --frames LENGTH --video DIR [--teams s1,s2]\n"
                "         the same for the goals of a seeded match of LENGTH frames, played headless\n");
            return 0;
        } else {
            std::fprintf(stderr, "usage: gazonne-shots [--seed N] [--frames a,b] [--cameras 1..6] [--quality q] "
                                 "[--size WxH] [--images DIR] [--out DIR] [--lineup] [--teams s1,s2]\n"
                                 "       gazonne-shots (--goals FILE | --seed N --frames LENGTH) --video DIR "
                                 "[--size WxH] [--sounds DIR] [--teams s1,s2]\n");
            return 2;
        }
    }
    if (!fichierButs.empty() && dossierVideo.empty()) {
        std::fprintf(stderr, "gazonne-shots: --goals goes with --video DIR\n");
        return 2;
    }
    std::vector<TButRalenti> butsLus;
    if (!dossierVideo.empty()) {
#ifndef GAZONNE_VIDEO
        std::fprintf(stderr, "gazonne-shots: built without FFmpeg's libraries: no --video\n");
        return 2;
#else
        if (fichierButs.empty() && images.size() != 1) {
            std::fprintf(stderr, "gazonne-shots: --video needs --goals FILE, or --seed N with --frames LENGTH\n");
            return 2;
        }
        if (!tailleDonnee) largeur = 1280, hauteur = 720;
        if (largeur % 2 != 0 || hauteur % 2 != 0) {
            std::fprintf(stderr, "gazonne-shots: a video's width and height are even\n");
            return 2;
        }
        std::string erreur;
        if (!fichierButs.empty()) {
            if (!LitFichierRalenti(fichierButs, butsLus, erreur)) {
                std::fprintf(stderr, "gazonne-shots: %s\n", erreur.c_str());
                return 1;
            }
            if (butsLus.empty()) {
                std::fprintf(stderr, "gazonne-shots: %s : aucun but\n", fichierButs.c_str());
                return 1;
            }
        }
        std::error_code ec;
        std::filesystem::create_directories(dossierVideo, ec);
#endif
    } else {
        std::filesystem::create_directories(sortie);
    }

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
    surface.Options.Visible = dossierVideo.empty();  // the videos are drawn off-screen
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
#ifdef GAZONNE_VIDEO
    if (!dossierVideo.empty()) {
        TOptionsVideosButs ov;
        ov.Dossier = dossierVideo;
        ov.Sons = dossierSons;
        ov.Progression = ::isatty(2) != 0;
        auto ecrit = [&](const TMoteur& modele, const TButRalenti& but, int numero, int total) {
            std::string chemin, erreur;
            if (!EcritVideoBut(p, modele, but, numero, total, ov, chemin, erreur)) {
                std::fprintf(stderr, "gazonne-shots: %s\n", erreur.c_str());
                return false;
            }
            std::printf("%s\n", chemin.c_str());
            std::fflush(stdout);
            return true;
        };
        if (!butsLus.empty()) {
            // Names and clock are not in the file: the score line shows the score alone.
            TMoteur modele;
            modele.Match.Strategie[1] = modele.Match.Strategie[2] = -1;
            p.HorlogeVisible = false;
            for (std::size_t b = 0; b < butsLus.size() && code == 0; ++b)
                if (!ecrit(modele, butsLus[b], static_cast<int>(b + 1), static_cast<int>(butsLus.size()))) code = 1;
        } else {
            // The match played headless; each goal taken as it is scored.
            int numero = 0;
            for (int f = 1; f <= images[0] && code == 0; ++f) {
                const int avant = moteur.Match.Score[1] + moteur.Match.Score[2];
                ImageSuivante(moteur, static_cast<std::uint32_t>(f) * 20);
                if (moteur.Match.Score[1] + moteur.Match.Score[2] != avant &&
                    !ecrit(moteur, ButDuMoteur(moteur), ++numero, 0))
                    code = 1;
            }
            if (numero == 0) std::fprintf(stderr, "gazonne-shots: no goal in %d frames\n", images[0]);
        }
        FinaliseSurface(surface);
        LibereTextes();
        return code;
    }
#endif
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
