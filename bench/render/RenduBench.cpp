// Frame rate of a playing match: every model, the shadows, the sky, the score
// line. The desktop (each monitor's window) and the display mode (the picture's
// resolution, scaled to the window) are given apart, as the screen saver uses
// them: 800 x 600 each unless told otherwise. With --monitors 2 a second window of
// the desktop's size shows the match through the second monitor's camera. With
// --replay FILE, the replay viewer's frames instead: the file's goals one after
// the other, each frame as gazonne --replay draws it.
// Prints frames per second, wall and CPU time per frame (the whole process,
// rasteriser threads included, and the drawing thread alone).
//   gazonne_render_bench [--frames N] [--size WxH] [--mode WxH] [--monitors 1|2] [--quality q] [--seed N] [--replay FILE]
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "match/LecteurRalenti.h"
#include "presentation/Presentation.h"
#include "strategies/Strategies.h"

namespace {

double Secondes(clockid_t horloge) {
    timespec t{};
    clock_gettime(horloge, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const TMoteur* MoteurBanc = nullptr;

// The second monitor's camera, as the screen saver places it.
void CameraSecondaire(void*, std::size_t k, TRepere& camera) {
    PlaceCameraEcran(camera, MoteurBanc->Match, static_cast<int>(k) + 2);
}

}  // namespace

int main(int argc, char** argv) {
    int images = 1000, largeur = 800, hauteur = 600, qualite = QualiteGouraud, modeL = 800, modeH = 600, ecrans = 1;
    std::uint32_t graine = 2026;
    std::string ralenti;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--frames") images = std::atoi(argv[i + 1]);
        else if (a == "--size") std::sscanf(argv[i + 1], "%dx%d", &largeur, &hauteur);
        else if (a == "--mode") std::sscanf(argv[i + 1], "%dx%d", &modeL, &modeH);
        else if (a == "--monitors") ecrans = std::atoi(argv[i + 1]);
        else if (a == "--quality") qualite = std::atoi(argv[i + 1]);
        else if (a == "--seed") graine = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--replay") ralenti = argv[i + 1];
    }
    std::vector<TButRalenti> buts;
    std::string erreurRalenti;
    if (!ralenti.empty() && (!LitFichierRalenti(ralenti, buts, erreurRalenti) || buts.empty())) {
        std::fprintf(stderr, "%s\n", erreurRalenti.empty() ? "no goal" : erreurRalenti.c_str());
        return 1;
    }
    TSurface surface;
    surface.Options.Largeur = largeur;
    surface.Options.Hauteur = hauteur;
    surface.Options.LargeurImage = modeL;
    surface.Options.HauteurImage = modeH;
    surface.Options.Titre = "gazonne_render_bench";
    // The other monitors' windows first: the surface gives each a context of its own.
    // At the left of the screen (the surface's window is centred: on a screen three
    // desktops wide they do not overlap).
    if (ecrans > 1 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
        return 1;
    }
    for (int e = 2; e <= ecrans; ++e) {
        PrepareAttributsGL(false);
        SDL_Window* f = SDL_CreateWindow("gazonne_render_bench", (e - 2) * largeur, 0,
                                         largeur, hauteur, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (f == nullptr) {
            std::fprintf(stderr, "window %d: %s\n", e, SDL_GetError());
            return 1;
        }
        surface.Options.FenetresSecondaires.push_back(f);
    }
    std::string erreur;
    if (!InitialiseSurface(surface, &erreur)) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    if (!surface.Avertissement.empty()) std::fprintf(stderr, "%s\n", surface.Avertissement.c_str());
    surface.SurCameraSecondaire = CameraSecondaire;
    TPresentation p;
    p.Surface = &surface;
    p.Images = GAZONNE_IMAGES;
    InitialiseTaillesPolice(p, 96);
    ConstruitScene(p);
    for (int n = 0; n < 5 && p.QualiteRendu != qualite; ++n) ChangeRendu(p);
    p.CompteurMessage = 0;

    TMoteur moteur;
    CreeMoteur(moteur, graine, &TableStrategies());
    TireMatchEcranDeVeille(moteur);
    moteur.JouerSon = 0;
    JoueMatch(moteur, 0);
    MoteurBanc = &moteur;
    TSortieMoteur sortie = SortiePresentation(p);
    sortie.PasseCelebration = nullptr;  // goals go straight to the restart: only play is timed
    sortie.ImageRalenti = nullptr;
    sortie.FinRalenti = nullptr;

    std::uint32_t f = 0;
    auto joue = [&](int n) {
        for (int k = 0; k < n; ++k) {
            ++f;
            p.ImagesParSeconde = 100;
            if (buts.empty()) {
                ImageSuivante(moteur, f * 20, &sortie);
                continue;
            }
            // The viewer's frame: goal after goal, replay frame j under the wide-angle camera.
            const TButRalenti& but = buts[(f - 1) / TailleRalenti % buts.size()];
            const int j = static_cast<int>((f - 1) % TailleRalenti) + 1;
            moteur.Match.Score = but.Score;
            moteur.Camera.ModeCamera = 1;
            ChargeImageRalenti(moteur.Match, but, j);
            DessineImageRalenti(p, moteur, j);
        }
    };
    joue(60);  // warm-up: buffers, textures and strings in place
    const double mur0 = Secondes(CLOCK_MONOTONIC), cpu0 = Secondes(CLOCK_PROCESS_CPUTIME_ID),
                 fil0 = Secondes(CLOCK_THREAD_CPUTIME_ID);
    joue(images);
    const double mur = Secondes(CLOCK_MONOTONIC) - mur0, cpu = Secondes(CLOCK_PROCESS_CPUTIME_ID) - cpu0,
                 fil = Secondes(CLOCK_THREAD_CPUTIME_ID) - fil0;
    std::printf("desktop %dx%d x %d, mode %dx%d, quality %d, %d frames: %.1f fps, %.2f ms per frame, "
                "CPU %.2f ms per frame (drawing thread %.2f ms)\n",
                largeur, hauteur, ecrans, modeL, modeH, qualite, images, images / mur, mur * 1000 / images,
                cpu * 1000 / images, fil * 1000 / images);
    const std::vector<void*> secondaires = surface.Options.FenetresSecondaires;
    FinaliseSurface(surface);
    for (void* f : secondaires) SDL_DestroyWindow(static_cast<SDL_Window*>(f));
    LibereTextes();
    return 0;
}
