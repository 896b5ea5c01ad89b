#include "presentation/VideosButs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "presentation/platform/Video.h"

namespace {

constexpr int DureeImageRalentiMs = 50;
constexpr int PauseFinMs = 2000;
// The loudest sample of the sound track, about 3 dB below full scale: the lossy sound codec
// overshoots the peaks it is given, and clipped samples would come back above full scale.
constexpr float CreteMaximale = 0.7f;

struct TEvenementSon {
    const char* Fichier;
    double Debut;  // seconds
    float Volume;
    bool EnBoucle;
};

// The sound track: the crowd all along, the goal sound when the ball goes in, the
// whistle one second into the pause, as the restart whistles after a goal.
std::vector<float> PisteSon(const std::string& sons, double duree) {
    const double instantBut = static_cast<double>(ImagesVideoParBut() - PauseFinMs * ImagesParSecondeVideo / 1000 -
                                                  ImagesVideoDuRalenti(TailleRalenti)) /
                              ImagesParSecondeVideo;
    const TEvenementSon evenements[] = {
        {"foule.Wav", 0.0, 0.5f, true},
        {"Goal.Wav", instantBut, 0.8f, false},
        {"Sifflet.Wav", instantBut + 1.0 + DureeImageRalentiMs / 1000.0, 0.8f, false},
    };
    const auto n = static_cast<std::size_t>(duree * FrequenceVideoSon);
    std::vector<float> piste(2 * n, 0.0f);
    for (const TEvenementSon& e : evenements) {
        std::vector<float> mono;
        std::string erreur;
        if (!LitSonWav(sons + e.Fichier, mono, &erreur) || mono.empty()) {
            std::fprintf(stderr, "gazonne-shots: son laissé de côté : %s\n", erreur.c_str());
            continue;
        }
        auto debut = static_cast<std::size_t>(e.Debut * FrequenceVideoSon);
        for (std::size_t i = debut, k = 0; i < n; ++i, ++k) {
            if (k == mono.size()) {
                if (!e.EnBoucle) break;
                k = 0;
            }
            piste[2 * i] += e.Volume * mono[k];
            piste[2 * i + 1] += e.Volume * mono[k];
        }
    }
    // The goal sound over the crowd is louder than either: the whole track is turned down until its
    // peak leaves that room (the same gain everywhere keeps the balance of the sounds).
    float crete = 0.0f;
    for (float v : piste) crete = std::max(crete, std::abs(v));
    if (crete > CreteMaximale)
        for (float& v : piste) v *= CreteMaximale / crete;
    return piste;
}

void Progression(int numero, int total, int image, int images) {
    constexpr int largeur = 30;
    const int plein = image * largeur / images;
    const std::string but = "but " + std::to_string(numero) + (total > 0 ? "/" + std::to_string(total) : "");
    std::fprintf(stderr, "\r%s [%s%s] %3d %%", but.c_str(), std::string(static_cast<std::size_t>(plein), '#').c_str(),
                 std::string(static_cast<std::size_t>(largeur - plein), '.').c_str(), image * 100 / images);
    if (image == images) std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

int ImagesVideoDuRalenti(int j) {
    auto fin = [](int k) { return k * DureeImageRalentiMs * ImagesParSecondeVideo / 1000; };
    return fin(j) - fin(j - 1);
}

int ImagesVideoParBut() {
    return TailleRalenti * DureeImageRalentiMs * ImagesParSecondeVideo / 1000 + PauseFinMs * ImagesParSecondeVideo / 1000;
}

bool EcritVideoBut(TPresentation& p, const TMoteur& modele, const TButRalenti& but, int numero, int total,
                   const TOptionsVideosButs& options, std::string& chemin, std::string& erreur) {
    char nom[32];
    std::snprintf(nom, sizeof nom, "/but-%03d.webm", numero);
    chemin = options.Dossier + nom;
    const int images = ImagesVideoParBut();
    TOptionsVideo ov;
    ov.Largeur = p.Surface->Largeur;
    ov.Hauteur = p.Surface->Hauteur;
    ov.ImagesParSeconde = ImagesParSecondeVideo;
    ov.Son = PisteSon(options.Sons, static_cast<double>(images) / ImagesParSecondeVideo);
    TVideo* video = OuvreVideo(chemin, std::move(ov), &erreur);
    if (video == nullptr) return false;

    // The replay's own state: the goal's frames, its score, the wide-angle camera.
    auto moteur = std::make_unique<TMoteur>(modele);
    moteur->Match.Score = but.Score;
    moteur->Camera.ModeCamera = 1;
    p.AngleRotation = 0;
    TImageRVBA image;
    int ecrites = 0;
    bool ok = true;
    for (int j = 1; j <= TailleRalenti && ok; ++j) {
        ChargeImageRalenti(moteur->Match, but, j);
        DessineImageRalenti(p, *moteur, j, &image);
        ok = AjouteImageVideo(*video, image, ImagesVideoDuRalenti(j), &erreur);
        ecrites += ImagesVideoDuRalenti(j);
        if (options.Progression) Progression(numero, total, ecrites, images);
    }
    // The two-second pause on the goal's picture.
    for (int pas = 10; ok && ecrites < images;) {
        const int n = std::min(pas, images - ecrites);
        ok = AjouteImageVideo(*video, image, n, &erreur);
        ecrites += n;
        if (options.Progression) Progression(numero, total, ecrites, images);
    }
    std::string erreurFin;
    if (!FermeVideo(video, ok ? &erreur : &erreurFin)) ok = false;
    if (!ok) erreur = chemin + " : " + erreur;
    return ok;
}
