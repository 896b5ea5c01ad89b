#include "app/Revoir.h"

#include <cstdio>

#include "app/Fichier.h"
#include "app/Image.h"
#include "app/Intro.h"
#include "app/Plateforme.h"

namespace {

TRevoir& De(TIntro& intro) { return *intro.Revoir; }

// Goal `n` (wrapping round) from its first frame.
void VaAuBut(TIntro& intro, int n) {
    TRevoir& r = De(intro);
    const int total = static_cast<int>(r.Buts.size());
    r.But = ((n % total) + total) % total;
    r.Image = 1;
    r.Attente = 0;
    intro.Moteur.Match.Score = r.Buts[static_cast<std::size_t>(r.But)].Score;
    Trace("revoir but " + std::to_string(r.But + 1));
}

}  // namespace

bool ExtraitRevoir(std::vector<std::string>& arguments, std::string& fichier) {
    fichier.clear();
    if (arguments.empty() || arguments[0] != "--replay") return false;
    if (arguments.size() > 1 && arguments[1].rfind("--", 0) != 0) {
        fichier = arguments[1];
        arguments.erase(arguments.begin() + 1);
    }
    arguments[0] = "/s";
    return true;
}

bool PrepareRevoir(TIntro& intro, const std::string& fichier, std::string& erreur) {
    const std::string chemin = fichier.empty() ? DossierFichiers(intro.Chemin) + "Ralenti.txt" : fichier;
    // A match without a goal leaves no file of its own: nothing is wrong, there is nothing yet.
    if (fichier.empty() && NatureChemin(chemin) == TNatureChemin::Absent) {
        erreur = chemin + " : aucun but enregistré pour l'instant";
        return false;
    }
    auto* r = new TRevoir;
    if (!LitFichierRalenti(chemin, r->Buts, erreur)) {
        delete r;
        return false;
    }
    if (r->Buts.empty()) {
        erreur = chemin + " : aucun but à revoir";
        delete r;
        return false;
    }
    intro.Revoir = r;
    return true;
}

void DemarreRevoir(TIntro& intro) {
    TMoteur& mo = intro.Moteur;
    // Names and clock are not in the file: the score line shows the score alone.
    mo.Match.Strategie[1] = mo.Match.Strategie[2] = -1;
    mo.Camera.ModeCamera = 1;  // the replay's wide-angle camera; the keys change it
    mo.Camera.CameraAuto = false;
    std::string erreur;
    if (!InitialiseImage(intro, erreur)) {
        MontreMessage(intro, "L'écran ne peut pas être initialisé : " + erreur);
        intro.Terminer = true;
        intro.CodeSortie = 1;
        return;
    }
    CacheHorloge(intro);
    VaAuBut(intro, 0);
    intro.DXTimer1.Intervalle = IntervalleRevoir;
    intro.DXTimer1.Actif = true;
    intro.DXTimer1.Prochain = TicksSysteme();
}

bool ImageRevoir(TIntro& intro) {
    TRevoir& r = De(intro);
    TMoteur& mo = intro.Moteur;
    if (mo.DemandeArret || intro.Terminer) return false;
    const TButRalenti& but = r.Buts[static_cast<std::size_t>(r.But)];
    mo.Match.Score = but.Score;
    ChargeImageRalenti(mo.Match, but, r.Image);

    const TExtras& x = intro.Extras;
    const long numero = intro.ImagesJouees + 1;
    const bool capture = !x.DossierCaptures.empty() && x.Tous > 0 && numero % x.Tous == 0;
    MontreImageRalenti(intro, r.Image, capture);
    intro.ImagesJouees = numero;
    if (numero == 1) Trace("premiere-image");
    if (capture) {
        char nom[64];
        std::snprintf(nom, sizeof nom, "gazonne-%06ld.png", numero);
        std::string erreur;
        if (!CaptureImage(intro, x.DossierCaptures + "/" + nom, erreur))
            std::fprintf(stderr, "Gazonne : capture impossible : %s\n", erreur.c_str());
    }

    if (!r.Pause) {
        if (r.Image < TailleRalenti)
            ++r.Image;
        else if (++r.Attente >= AttenteFinRevoir)
            VaAuBut(intro, r.But + 1);
    }
    return !(x.Images >= 0 && intro.ImagesJouees >= x.Images);
}

bool ToucheRevoir(TIntro& intro, std::int32_t touche) {
    TRevoir& r = De(intro);
    if (touche == ToucheDroite || touche == ToucheSuivante) {
        VaAuBut(intro, r.But + 1);
        return true;
    }
    if (touche == ToucheGauche || touche == TouchePrecedente) {
        VaAuBut(intro, r.But - 1);
        return true;
    }
    return false;
}

bool CaractereRevoir(TIntro& intro, char caractere) {
    if (caractere != ' ') return false;
    De(intro).Pause = !De(intro).Pause;
    Trace(De(intro).Pause ? "revoir pause" : "revoir reprise");
    return true;
}

void LibereRevoir(TIntro& intro) {
    delete intro.Revoir;
    intro.Revoir = nullptr;
}
