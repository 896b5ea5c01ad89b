#include "match/Moteur.h"

#include <bit>

#include "lib/Arrondi.h"
#include "lib/Lib.h"
#include "match/Ballon.h"
#include "match/Decision.h"
#include "match/Engagement.h"
#include "match/Mouvement.h"

namespace {

void EnregistreDansLeRalenti(TMoteur& mo) {
    mo.IndexRalenti = mo.IndexRalenti % TailleRalenti + 1;
    mo.Ralenti[mo.IndexRalenti] = TImageRalenti{mo.Match.Balle, mo.Match.Equipes[1], mo.Match.Equipes[2]};
}

void Son(TMoteur& mo, const TSortieMoteur* sortie, const char* nom) {
    if (mo.JouerSon == 1 && sortie != nullptr && sortie->Son != nullptr) sortie->Son(sortie->Contexte, mo, nom);
}

// The goal found in this frame: caption, sound, celebration, score, kick-off team, replay due.
void SequenceBut(TMoteur& mo, const TSortieMoteur* sortie) {
    TMatch& m = mo.Match;
    if (sortie != nullptr && sortie->But != nullptr) sortie->But(sortie->Contexte, mo);
    Son(mo, sortie, "Goal");
    int marqueur = m.EtatBut == 1 ? 2 : 1;
    for (int passe = 1; passe <= 50; ++passe) {
        TTableau<std::int32_t, 6> hauteurs{};
        for (int k = 1; k <= 6; ++k) hauteurs[k] = LibHasard(m.Hasard, 0, 10);
        if (sortie != nullptr && sortie->PasseCelebration != nullptr)
            sortie->PasseCelebration(sortie->Contexte, mo, marqueur, hauteurs);
    }
    mo.DemandeArret = false;  // a stop asked during the celebration only shortens it
    m.Score[marqueur] += 1;
    m.EquipeEngagement = m.EtatBut;
    mo.RalentiEnAttente = true;
}

// Kick-off after a goal, with its still frame, pause and whistle.
void Relance(TMoteur& mo, const TSortieMoteur* sortie) {
    InitialisePositionJoueurs(mo.Match);
    InitialisePositionBalle(mo.Match);
    if (mo.Camera.CameraAuto) mo.Camera.ModeCamera = 1;
    if (sortie != nullptr && sortie->AttenteRelance != nullptr) sortie->AttenteRelance(sortie->Contexte, mo);
    Son(mo, sortie, "Sifflet");
}

// Now and then a crowd or referee sound, and sometimes a new automatic camera.
void EvenementsHasard(TMoteur& mo, const TSortieMoteur* sortie) {
    TMatch& m = mo.Match;
    if (Random(m.Hasard, 500) <= 495) return;
    if (mo.JouerSon == 1) {
        const char* nom = SonsHasard[Random(m.Hasard, 5)];
        Son(mo, sortie, nom);
    }
    if (mo.Camera.CameraAuto && Random(m.Hasard, 10) > 7) {
        mo.Camera.ModeCamera = LibHasard(m.Hasard, 1, 6);
        mo.Camera.JoueurCamera = LibHasard(m.Hasard, 1, 6);
        mo.Camera.EquipeCamera = LibHasard(m.Hasard, 1, 2);
    }
}

void AjouteEquipe(std::string& texte, int t, const TEquipe& e) {
    texte += 'E';
    texte += std::to_string(t);
    texte += ':';
    for (const TJoueur& j : e) {
        texte += std::to_string(j.X);
        texte += ';';
        texte += std::to_string(j.Y);
        texte += ';';
        texte += std::to_string(j.Direction);
        texte += '|';
    }
    texte += "\r\n";
}

struct TFnv {
    std::uint64_t H = 1469598103934665603ull;
    void Octets(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            H ^= (v >> (8 * i)) & 0xFF;
            H *= 1099511628211ull;
        }
    }
    void Entier(std::int64_t v) { Octets(static_cast<std::uint64_t>(v), 8); }
    void Reel(double v) { Octets(std::bit_cast<std::uint64_t>(v), 8); }
    void Balle(const TBalle& b) {
        Reel(b.X);
        Reel(b.Y);
        Reel(b.VX);
        Reel(b.VY);
    }
};

}  // namespace

void CreeMoteur(TMoteur& mo, std::uint32_t graine, const TTableStrategies* strategies) {
    mo.RalentiEnAttente = false;
    mo.IndexRalenti = 1;
    InitialiseHasard(mo.Match.Hasard, graine);
    InitialiseCreation(mo.Match, strategies);
    mo.DureeMatch = 5;
    mo.Camera.JoueurCamera = LibHasard(mo.Match.Hasard, 1, 6);
    mo.Camera.EquipeCamera = LibHasard(mo.Match.Hasard, 1, 2);
    mo.Camera.CameraAuto = true;
    mo.Camera.ModeCamera = 2;
}

void TireMatchEcranDeVeille(TMoteur& mo) {
    mo.DureeMatch = 90;
    TireAppariement(mo.Match);
}

bool JoueMatch(TMoteur& mo, std::uint32_t maintenant, std::string* erreur) {
    bool pret = true;
    TDestinationRalenti& d = mo.DestinationRalenti;
    std::string raison;
    if (d.Commence != nullptr && !d.Commence(d.Contexte, raison)) {
        // The old blocks cannot go: none is added to them, and the reason is told once, here.
        d = TDestinationRalenti{};
        mo.ErreurRalentiSignalee = true;
        if (erreur != nullptr) *erreur = raison;
        pret = false;
    }
    mo.DemandeArret = false;
    InitialisePositionBalle(mo.Match);
    InitialisePositionJoueurs(mo.Match);
    for (TImageRalenti& image : mo.Ralenti)
        image = TImageRalenti{mo.Match.Balle, mo.Match.Equipes[1], mo.Match.Equipes[2]};
    // The clock starts here: until the first frame reads the time, it shows the start, never an
    // earlier frame's time (or the last match's) taken from before it.
    mo.DebutMatch = maintenant;
    mo.Maintenant = maintenant;
    mo.MinutesEcoulees = 0;
    return pret;
}

bool ImageSuivante(TMoteur& mo, std::uint32_t maintenant, const TSortieMoteur* sortie) {
    TMatch& m = mo.Match;
    mo.Maintenant = maintenant;
    mo.MinutesEcoulees = static_cast<std::uint16_t>((mo.Maintenant - mo.DebutMatch) / 60000u);
    mo.CompteurImages += 1;

    if (mo.CompteurImages % 4 == 0) {
        CalculDeplacements(m);
        DeplaceBallon(m);
    } else {
        RouleBalle(m);
    }
    DeplaceTousLesJoueurs(m);
    if (sortie != nullptr && sortie->ApresDeplacements != nullptr) sortie->ApresDeplacements(sortie->Contexte, mo);

    if (m.EtatBut != 0) SequenceBut(mo, sortie);

    EnregistreDansLeRalenti(mo);

    if (mo.RalentiEnAttente && !mo.DemandeArret) {
        JoueRalenti(mo, sortie);
        std::string erreur;
        if (mo.DestinationRalenti.Ajoute != nullptr && !EcritRalenti(mo, &erreur) && !mo.ErreurRalentiSignalee) {
            mo.ErreurRalentiSignalee = true;
            if (sortie != nullptr && sortie->ErreurRalenti != nullptr)
                sortie->ErreurRalenti(sortie->Contexte, mo, erreur);
        }
    }

    if (m.EtatBut != 0)
        Relance(mo, sortie);
    else
        EvenementsHasard(mo, sortie);

    if (sortie != nullptr && sortie->MontreImage != nullptr) sortie->MontreImage(sortie->Contexte, mo);

    return !mo.DemandeArret && mo.MinutesEcoulees < mo.DureeMatch;
}

void JoueRalenti(TMoteur& mo, const TSortieMoteur* sortie) {
    mo.RalentiEnAttente = false;
    const std::int32_t indexGarde = mo.IndexRalenti;
    const std::int32_t modeGarde = mo.Camera.ModeCamera;
    mo.Camera.ModeCamera = 1;
    bool complet = true;
    for (int j = 1; j <= TailleRalenti; ++j) {
        mo.IndexRalenti = mo.IndexRalenti % TailleRalenti + 1;
        const TImageRalenti& image = mo.Ralenti[mo.IndexRalenti];
        mo.Match.Equipes[1] = image.Equipe1;
        mo.Match.Equipes[2] = image.Equipe2;
        mo.Match.Balle = image.Balle;
        if (sortie != nullptr && sortie->ImageRalenti != nullptr && !sortie->ImageRalenti(sortie->Contexte, mo, j)) {
            complet = false;
            break;
        }
    }
    if (complet && sortie != nullptr && sortie->FinRalenti != nullptr) sortie->FinRalenti(sortie->Contexte, mo);
    mo.IndexRalenti = indexGarde;
    mo.Camera.ModeCamera = modeGarde;
}

std::string BlocRalenti(const TMoteur& mo) {
    std::string texte;
    texte.reserve(100 * 2 * 80);
    texte += "Score=" + std::to_string(mo.Match.Score[1]) + ";" + std::to_string(mo.Match.Score[2]) + "\r\n";
    std::int32_t index = mo.IndexRalenti;
    for (int n = 1; n <= TailleRalenti; ++n) {
        index = index % TailleRalenti + 1;
        const TImageRalenti& image = mo.Ralenti[index];
        AjouteEquipe(texte, 1, image.Equipe1);
        AjouteEquipe(texte, 2, image.Equipe2);
        texte += "B:" + std::to_string(Arrondi(image.Balle.X)) + ";" + std::to_string(Arrondi(image.Balle.Y)) + "\r\n";
    }
    return texte;
}

bool EcritRalenti(TMoteur& mo, std::string* erreur) {
    const TDestinationRalenti& d = mo.DestinationRalenti;
    if (d.Ajoute == nullptr) return true;
    std::string raison;
    if (d.Ajoute(d.Contexte, BlocRalenti(mo), raison)) return true;
    if (erreur != nullptr) *erreur = raison;
    return false;
}

std::uint64_t EmpreinteMatch(const TMoteur& mo) {
    const TMatch& m = mo.Match;
    TFnv f;
    for (int t = 1; t <= 2; ++t) {
        for (const TJoueur& j : m.Equipes[t]) {
            f.Entier(j.X);
            f.Entier(j.Y);
            f.Entier(j.Direction);
            f.Entier(j.Vitesse);
            f.Entier(j.Frappe);
            f.Entier(j.Force);
            f.Entier(j.AngleFrappe);
        }
    }
    f.Balle(m.Balle);
    for (const TMouvement& mv : m.Mouvements) {
        f.Reel(mv.X);
        f.Reel(mv.Y);
        f.Reel(mv.VX);
        f.Reel(mv.VY);
        f.Reel(mv.VXVoulue);
        f.Reel(mv.VYVoulue);
    }
    for (std::int32_t o : m.OrdreJoueurs) f.Entier(o);
    f.Entier(m.Score[1]);
    f.Entier(m.Score[2]);
    f.Entier(m.Strategie[1]);
    f.Entier(m.Strategie[2]);
    f.Entier(m.EquipeEngagement);
    f.Entier(m.EtatBut);
    f.Balle(m.BalleReference);
    f.Entier(m.CompteurImmobile);
    f.Balle(m.BalleTick);
    f.Entier(m.Hasard.Graine);
    f.Entier(mo.Camera.ModeCamera);
    f.Entier(mo.Camera.JoueurCamera);
    f.Entier(mo.Camera.EquipeCamera);
    f.Entier(mo.IndexRalenti);
    f.Entier(mo.CompteurImages);
    return f.H;
}
