#include "app/Intro.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/Config.h"
#include "app/Fenetres.h"
#include "app/Fichier.h"
#include "app/FichierRalenti.h"
#include "app/Image.h"
#include "app/Plateforme.h"
#include "app/Revoir.h"
#include "lib/CheminUtf8.h"
#include "lib/Str.h"
#include "presentation/platform/Surface.h"
#include "strategies/Strategies.h"

#ifndef GAZONNE_VERSION
#define GAZONNE_VERSION "0.1"
#endif

namespace {

// Waits are cut by this factor when GAZONNE_ATTENTES_COURTES is set (tests only).
std::uint32_t DureeAttente(std::uint32_t ms) {
    static const bool courtes = std::getenv("GAZONNE_ATTENTES_COURTES") != nullptr;
    return courtes ? ms / 10 : ms;
}

}  // namespace

std::string CoupeEnLignes(const std::string& texte, std::size_t colonnes) {
    std::string resultat, ligne, mot;
    std::size_t longueurLigne = 0, longueurMot = 0;
    const auto poseMot = [&] {
        if (longueurLigne > 0 && longueurLigne + 1 + longueurMot > colonnes) {
            resultat += ligne + "\n";
            ligne.clear();
            longueurLigne = 0;
        }
        if (longueurLigne > 0) {
            ligne += ' ';
            ++longueurLigne;
        }
        ligne += mot;
        longueurLigne += longueurMot;
        mot.clear();
        longueurMot = 0;
    };
    for (char c : texte) {
        if (c == ' ' || c == '\n') {
            if (longueurMot > 0) poseMot();
            if (c == '\n') {
                resultat += ligne + "\n";
                ligne.clear();
                longueurLigne = 0;
            }
            continue;
        }
        mot += c;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++longueurMot;  // characters, not UTF-8 bytes
    }
    if (longueurMot > 0) poseMot();
    return resultat + ligne;
}

void MontreMessage(TIntro& intro, const std::string& texte) {
    std::fprintf(stderr, "Gazonne : %s\n", texte.c_str());
    // Under a host nobody could answer a box (the host holds the keyboard): standard error only.
    if (intro.Hote.Actif || std::getenv("GAZONNE_SANS_BOITES") != nullptr) return;
    Trace("boite");
    if (!BoiteMessage(texte)) {
        // SIGTERM or SIGINT while the box was up: the program ends.
        intro.Moteur.DemandeArret = true;
        intro.Terminer = true;
    }
}

void Trace(const std::string& ligne) {
    static const bool trace = std::getenv("GAZONNE_TRACE") != nullptr;
    if (!trace) return;
    std::printf("%u %s\n", TicksSysteme(), ligne.c_str());
    std::fflush(stdout);
}

void JoueSonNomme(TIntro& intro, const std::string& nom) {
    intro.SonsJoues.push_back(nom);
    JoueSon(intro.Sons, nom);
}

namespace {

bool EstEcranDeVeille(const TIntro& intro) { return intro.Mode == TModeIntro::EcranDeVeille; }

std::uint32_t TopHorloge(const TIntro& intro) {
    return intro.Extras.Images >= 0 ? intro.HorlogeSynthetique * 20u : TicksSysteme();
}

// --- the engine's hooks: the picture's, with the shell's counting, sounds, trace and screenshots

const TSortieMoteur& Dessin(const TIntro& intro) { return intro.SortieDessin; }

void SurApresDeplacements(void* c, TMoteur& mo) {
    const TSortieMoteur& d = Dessin(*static_cast<TIntro*>(c));
    d.ApresDeplacements(d.Contexte, mo);
}

void SurBut(void* c, TMoteur& mo) {
    TIntro& intro = *static_cast<TIntro*>(c);
    intro.Buts += 1;
    intro.SequenceBut = true;
    Trace("but");
    // A stop asked for before this frame found its goal is no less a stop than one asked during
    // the celebration (which would clear it): the run ends at once as well.
    if (mo.DemandeArret) intro.Terminer = true;
    Dessin(intro).But(Dessin(intro).Contexte, mo);
}

void SurSon(void* c, TMoteur&, const char* nom) { JoueSonNomme(*static_cast<TIntro*>(c), nom); }

void SurPasseCelebration(void* c, TMoteur& mo, int equipe, const TTableau<std::int32_t, 6>& hauteurs) {
    if (static_cast<TIntro*>(c)->Terminer) return;  // the run is closing: nothing more is drawn
    const TSortieMoteur& d = Dessin(*static_cast<TIntro*>(c));
    d.PasseCelebration(d.Contexte, mo, equipe, hauteurs);
}

// Frame j of the replay; a key or a button pressed during the goal has ended the run, and
// with it the replay.
bool SurImageRalenti(void* c, TMoteur& mo, int j) {
    TIntro& intro = *static_cast<TIntro*>(c);
    if (intro.Terminer) return false;  // the window system closes us: no replay
    Trace("ralenti " + std::to_string(j));
    return Dessin(intro).ImageRalenti(Dessin(intro).Contexte, mo, j);
}

void SurFinRalenti(void* c, TMoteur& mo) {
    const TSortieMoteur& d = Dessin(*static_cast<TIntro*>(c));
    d.FinRalenti(d.Contexte, mo);
}

void SurAttenteRelance(void* c, TMoteur& mo) {
    if (static_cast<TIntro*>(c)->Terminer) return;
    const TSortieMoteur& d = Dessin(*static_cast<TIntro*>(c));
    d.AttenteRelance(d.Contexte, mo);
}

void SurMontreImage(void* c, TMoteur&) {
    TIntro& intro = *static_cast<TIntro*>(c);
    intro.SequenceBut = false;  // the frame that scored ends here
    if (intro.Terminer) return;
    const TExtras& x = intro.Extras;
    const long numero = intro.ImagesJouees + 1;
    const bool capture = !x.DossierCaptures.empty() && x.Tous > 0 && numero % x.Tous == 0;
    MontreImage(intro, capture);
    intro.ImagesJouees = numero;
    if (numero == 1) Trace("premiere-image");
    if (numero % 50 == 0) Trace("images " + std::to_string(numero));
    if (!capture) return;
    char nom[64];
    std::snprintf(nom, sizeof nom, "gazonne-%06ld.png", numero);
    // A picture goes only where nothing, or a regular file, is: never through a link planted there.
    const std::string fichier = x.DossierCaptures + "/" + nom;
    std::string erreur = RefusNature(fichier);
    if ((erreur.empty() && CaptureImage(intro, fichier, erreur)) || intro.CaptureEnErreur) return;
    intro.CaptureEnErreur = true;
    intro.CodeSortie = 1;
    std::fprintf(stderr, "Gazonne : capture impossible : %s\n", erreur.c_str());
}

void SurErreurRalenti(void*, TMoteur&, const std::string& message) {
    std::fprintf(stderr, "Gazonne : fichier de ralenti non écrit : %s\n", message.c_str());
}

TSortieMoteur SortieEcran(TIntro& intro) {
    TSortieMoteur sortie;
    sortie.Contexte = &intro;
    sortie.ApresDeplacements = SurApresDeplacements;
    sortie.But = SurBut;
    sortie.Son = SurSon;
    sortie.PasseCelebration = SurPasseCelebration;
    sortie.ImageRalenti = SurImageRalenti;
    sortie.FinRalenti = SurFinRalenti;
    sortie.AttenteRelance = SurAttenteRelance;
    sortie.MontreImage = SurMontreImage;
    sortie.ErreurRalenti = SurErreurRalenti;
    return sortie;
}

// The display driver, mode, sync and frame limit the options ask for. False when the
// chosen driver cannot be started.
bool PrepareAffichage(TIntro& intro) {
    const Toptions& o = intro.Options;
    if (intro.Hote.Actif) {
        // The host owns the display: no driver or mode to choose, the sync and the frame limit as asked.
        intro.AttenteVBL = o.VSync == 1;
        if (o.LimiterFPS == 1) intro.DXTimer1.Intervalle = 20;
        return true;
    }
    if (o.PiloteAuto == 1) return true;  // the surface chooses; mode, sync and timer keep their design values
    for (const TPiloteAffichage& p : ListePilotes())
        if (o.Pilote == p.Nom) intro.Pilote = o.Pilote;
    if (!DemarrePilote(intro.Pilote)) return false;
    if (o.Largeur != 0 && o.Hauteur != 0) {
        intro.LargeurAffichage = o.Largeur;
        intro.HauteurAffichage = o.Hauteur;
        intro.BitsAffichage = o.BitCount;
        intro.AttenteVBL = o.VSync == 1;
        if (o.LimiterFPS == 1) intro.DXTimer1.Intervalle = 20;
    }
    return true;
}

// With the outside teams switched on, team 2 is one of them, drawn from the list;
// one that cannot start leaves the drawn built-in team in place.
void ChoisitEquipeExterne(TIntro& intro) {
    if (intro.Options.JouerExternes != 1 || intro.Options.EquipesExternes.empty()) return;
    std::vector<std::string> fichiers;
    for (int n = 1; !StrMotN(intro.Options.EquipesExternes, '|', n).empty(); ++n)
        fichiers.push_back(StrMotN(intro.Options.EquipesExternes, '|', n));
    if (fichiers.empty()) return;
    TMatch& m = intro.Moteur.Match;
    const std::string& fichier = fichiers[static_cast<std::size_t>(Random(m.Hasard, static_cast<int>(fichiers.size())))];
    std::string erreur;
    // The frame loop waits for the team's answers: one that sleeps is killed after a second, not ten.
    TReglagesExterne reglages;
    reglages.AttenteMaxS = 1;
    intro.EquipeExterne = ChargeEquipeExterne(fichier, 2, reglages, erreur);
    if (intro.EquipeExterne == nullptr) {
        std::fprintf(stderr, "gazonne: %s\n", erreur.c_str());
        return;
    }
    m.Externes[2] = InterfaceExterne(*intro.EquipeExterne);
}

void PartieCommune(TIntro& intro) {
    const std::uint32_t graine = intro.Extras.AvecGraine ? intro.Extras.Graine : GraineDuJour();
    intro.Extras.Graine = graine;
    CreeMoteur(intro.Moteur, graine, &TableStrategies());
    intro.Moteur.JouerSon = intro.Options.JouerSon;
    intro.Ralenti.Chemin = DossierFichiers(intro.Chemin) + NomFichierRalenti;
    intro.Moteur.DestinationRalenti = DestinationFichier(&intro.Ralenti);
    PreCacheLesSons(intro.Sons, intro.Chemin.Sons);
    PrepareImage(intro);
    intro.SortieDessin = SortieImage(intro);
}

}  // namespace

// --- modes and switches -----------------------------------------------------------------

TModeIntro ModeIntro(const std::vector<std::string>& arguments) {
    const std::string premier = arguments.empty() ? std::string() : arguments[0];
    if (premier == "/s" || premier == "/S") return TModeIntro::EcranDeVeille;
    if (premier == "/p" || premier == "/P") return TModeIntro::Apercu;
    if (premier.empty() || premier.rfind("/c", 0) == 0 || premier.rfind("/C", 0) == 0) return TModeIntro::Configuration;
    return TModeIntro::PleinEcran;
}

bool LitExtras(const std::vector<std::string>& arguments, TExtras& x, std::string& erreur) {
    // The preview's window number is the second argument, not a switch.
    std::size_t i = ModeIntro(arguments) == TModeIntro::Apercu ? 2 : 1;
    if (!arguments.empty() && arguments[0].rfind("--", 0) == 0) {
        erreur = "« " + arguments[0] + " » : le mode (/s, /p ou /c) vient avant les options";
        return false;
    }
    auto nombre = [&](const std::string& nom, long bas, long& valeur) {
        if (i + 1 >= arguments.size()) {
            erreur = nom + " attend un nombre";
            return false;
        }
        std::int32_t v = 0;
        if (!LitEntier(arguments[i + 1], v) || v < bas) {
            erreur = nom + " : nombre invalide « " + arguments[i + 1] + " »";
            return false;
        }
        valeur = v;
        i += 2;
        return true;
    };
    while (i < arguments.size()) {
        const std::string& a = arguments[i];
        long v = 0;
        if (a == "--seed") {
            if (i + 1 >= arguments.size()) {
                erreur = "--seed attend un nombre";
                return false;
            }
            char* fin = nullptr;
            errno = 0;
            unsigned long long g = std::strtoull(arguments[i + 1].c_str(), &fin, 10);
            if (arguments[i + 1].empty() || arguments[i + 1][0] == '-' || *fin != '\0' || errno != 0 || g > 0xFFFFFFFFull) {
                erreur = "--seed : nombre invalide « " + arguments[i + 1] + " »";
                return false;
            }
            x.AvecGraine = true;
            x.Graine = static_cast<std::uint32_t>(g);
            i += 2;
        } else if (a == "--minutes") {
            if (!nombre(a, 1, v)) return false;
            if (v > DureeMatchMax) {
                erreur = "--minutes : au plus " + std::to_string(DureeMatchMax) + ", pas « " + arguments[i - 1] + " »";
                return false;
            }
            x.Minutes = static_cast<int>(v);
        } else if (a == "--frames") {
            if (!nombre(a, 1, v)) return false;
            x.Images = v;
        } else if (a == "--every") {
            if (!nombre(a, 1, v)) return false;
            x.Tous = v;
        } else if (a == "--screenshots") {
            if (i + 1 >= arguments.size()) {
                erreur = "--screenshots attend un dossier";
                return false;
            }
            x.DossierCaptures = arguments[i + 1];
            i += 2;
        } else if (!a.empty() && a[0] == '-') {
            erreur = "option inconnue « " + a + " »";
            return false;
        } else {
            ++i;  // a word after the mode (as some launchers add): not ours to judge
        }
    }
    if (!x.DossierCaptures.empty() && x.Tous == 0) x.Tous = 50;
    return true;
}

// --- lifecycle --------------------------------------------------------------------------

void FormCreate(TIntro& intro) {
    intro.Mode = ModeIntro(intro.Arguments);
    // Under a host (which runs one of us per screen, and previews) there is no single-instance test.
    if (!intro.Hote.Actif && AutreInstance(TitreApplication)) {
        intro.Terminer = true;
        return;
    }
    // A file that is there but cannot be read: defaults for this run, and the file is kept as it is.
    TEtatFichier etatOptions = TEtatFichier::Absent;
    std::string erreurOptions;
    intro.Options = LireOptions(DossierFichiers(intro.Chemin), &etatOptions, &erreurOptions);
    const bool optionsIllisibles = etatOptions == TEtatFichier::Illisible;
    if (optionsIllisibles && intro.Mode != TModeIntro::Configuration)
        std::fprintf(stderr, "Gazonne : %s ; options par défaut\n", erreurOptions.c_str());
    if (intro.Mode != TModeIntro::Configuration) AppliqueSurcharges(intro.Options, intro.Surcharges);
    ChargeLogo(intro);
    switch (intro.Mode) {
        case TModeIntro::Apercu:
            Apercu(intro);
            return;
        case TModeIntro::Configuration: {
            // The configuration dialog; its options are saved however it closes.
            MontreConfiguration(intro);
            std::string erreur = erreurOptions;
            if (optionsIllisibles || !EcrireOptions(DossierFichiers(intro.Chemin), intro.Options, &erreur)) {
                MontreMessage(intro, "Options non enregistrées : " + erreur);
                intro.CodeSortie = 1;
            }
            intro.Terminer = true;
            break;
        }
        case TModeIntro::PleinEcran:
        case TModeIntro::EcranDeVeille:
            if (!PrepareAffichage(intro)) {
                MontreMessage(intro, "Le pilote d'affichage « " + intro.Pilote + " » ne démarre pas : " + ErreurPlateforme());
                intro.Terminer = true;
                intro.CodeSortie = 1;
            }
            break;
    }
    if (!intro.Terminer && !CreeFenetre(intro)) {
        MontreMessage(intro, std::string("Impossible de créer la fenêtre : ") + ErreurPlateforme());
        intro.Terminer = true;
        intro.CodeSortie = 1;
    }
    PartieCommune(intro);
}

void FormActivate(TIntro& intro) {
    if (!EstEcranDeVeille(intro) || intro.MatchEnCours || intro.Terminer) return;
    intro.MatchEnCours = true;
    CacheCurseur(intro);
    if (intro.Revoir != nullptr) {
        DemarreRevoir(intro);
        return;
    }
    TMoteur& mo = intro.Moteur;
    TireMatchEcranDeVeille(mo);
    ChoisitEquipeExterne(intro);
    if (intro.Extras.Minutes > 0) mo.DureeMatch = intro.Extras.Minutes;
    TraiteMessagesEnAttente(intro);
    std::string erreur;
    if (!JoueMatch(mo, TopHorloge(intro), &erreur)) SurErreurRalenti(&intro, mo, erreur);
    if (!InitialiseImage(intro, erreur)) {
        MontreMessage(intro, "L'écran ne peut pas être initialisé (" + std::to_string(intro.LargeurAffichage) + "x" +
                      std::to_string(intro.HauteurAffichage) + " " + std::to_string(intro.BitsAffichage) +
                      " bits) : " + erreur);
        intro.Terminer = true;
        intro.CodeSortie = 1;
        return;
    }
    Trace("match");
    // The scene is built: the frame loop starts.
    RegleCadence(intro);
    intro.DXTimer1.Actif = true;
    intro.DXTimer1.Prochain = TicksSysteme();
}

void DXDrawFinalize(TIntro& intro) { intro.DXTimer1.Actif = false; }

void FormDestroy(TIntro& intro) {
    LibereRevoir(intro);
    if (intro.EquipeExterne != nullptr) {
        intro.Moteur.Match.Externes[2] = nullptr;
        if (std::string t = TexteIncidents(IncidentsExterne(*intro.EquipeExterne)); !t.empty())
            std::fprintf(stderr, "gazonne: %s (team 2): %s\n", InterfaceExterne(*intro.EquipeExterne)->Nom, t.c_str());
        intro.EquipeExterne.reset();
    }
    LibereLogo(intro);
    LibereSons(intro.Sons);
    LibereImage(intro);
    DetruitFenetre(intro);
}

// --- input ------------------------------------------------------------------------------

namespace {

// Escape or a mouse button asks to stop: the run ends at the end of the frame, and no wait
// holds it meanwhile. During a goal's celebration, replay and restart, and on a full-screen
// run without a match, the user has touched the screen saver: the run ends at once (the
// goal's replay block is still written whole).
void DemandeArretUtilisateur(TIntro& intro) {
    intro.Moteur.DemandeArret = true;
    if (intro.SequenceBut || intro.Mode == TModeIntro::PleinEcran) {
        intro.Terminer = true;
        Trace("arret immediat");
    }
}

}  // namespace

void FormKeyDown(TIntro& intro, std::int32_t touche) {
    if (intro.Revoir != nullptr && ToucheRevoir(intro, touche)) return;
    TCamera& c = intro.Moteur.Camera;
    c.CameraAuto = false;
    switch (touche) {
        case ToucheF1:
            c.ModeCamera = 1;
            ChangeMessage(intro, 1, "Caméra Grand Angle");
            break;
        case ToucheF2:
            c.ModeCamera = 4;
            ChangeMessage(intro, 1, "Caméra But Bleu");
            break;
        case ToucheF3:
            c.ModeCamera = 5;
            ChangeMessage(intro, 1, "Caméra but Jaune");
            break;
        case ToucheF4:
            c.ModeCamera = 6;
            ChangeMessage(intro, 1, "Caméra suiveuse");
            break;
        case ToucheF5:
            c.ModeCamera = 2;
            ChangeMessage(intro, 1, "Caméra milieu terrain");
            break;
        case ToucheF6:
            c.ModeCamera = 3;
            c.JoueurCamera += 1;
            if (c.JoueurCamera > 6) c.JoueurCamera = 1;
            ChangeMessage(intro, 1, "Caméra joueur " + std::to_string(c.JoueurCamera));
            break;
        case ToucheF7:
            c.CameraAuto = true;
            ChangeMessage(intro, 1, "Caméra auto");
            break;
        case ToucheF9:
            intro.AttenteVBL = !intro.AttenteVBL;
            DefinitAttenteVBL(intro, intro.AttenteVBL);
            RegleCadence(intro);
            ChangeMessage(intro, 2, intro.AttenteVBL ? "VSync on" : "VSync off");
            break;
        case ToucheF10:
            ChangeRendu(intro);
            break;
        default:
            break;
    }
}

void FormKeyPress(TIntro& intro, char caractere) {
    if (intro.Revoir != nullptr && CaractereRevoir(intro, caractere)) return;
    TCamera& c = intro.Moteur.Camera;
    if (caractere == '+') {
        c.EquipeCamera = 1;
    } else if (caractere == '-') {
        c.EquipeCamera = 2;
    } else if (caractere >= '1' && caractere <= '6') {
        c.JoueurCamera = caractere - '0';
        c.ModeCamera = 3;
    } else if (caractere == '0') {
        RemetPositionCamera(intro);
        c.JoueurCamera = 0;
    } else if (caractere == 27) {
        DemandeArretUtilisateur(intro);
    }
}

void DXDrawKeyPress(TIntro& intro, char caractere) {
    if (caractere == 27) DemandeArretUtilisateur(intro);
}

// A press is a stop request that its button's release does not take back: a click or a tap
// whose press and release come between two frames ends the run as well.
void SourisEnfoncee(TIntro& intro) { DemandeArretUtilisateur(intro); }

// --- events, waits, the loop -----------------------------------------------------------

namespace {

// The refresh rate assumed when the system does not say.
constexpr int RafraichissementParDefaut = 60;

// A driver that took vertical sync and still drew a second of frames well beyond the display's rate
// does not hold them (software GL): from then on the frame timer does.
void VerifieCadence(TIntro& intro) {
    const TMinuterie& t = intro.DXTimer1;
    if (t.Cadence > 0 || !intro.AttenteVBL || intro.SyncNonTenue || !SyncVerticaleAcceptee(intro)) return;
    const int hertz = RafraichissementAffichage(intro) > 0 ? RafraichissementAffichage(intro) : RafraichissementParDefaut;
    if (t.ImagesParSeconde <= hertz + hertz / 4) return;
    intro.SyncNonTenue = true;
    RegleCadence(intro);
}

// A host's SIGTERM or SIGINT (seen here, never in the handler) ends the run as a closing request does.
bool VoitSignalDeFin(TIntro& intro) {
    if (!intro.Hote.Actif || !SignalDeFinRecu()) return false;
    intro.Moteur.DemandeArret = true;
    intro.Terminer = true;
    return true;
}

}  // namespace

void RegleCadence(TIntro& intro) {
    TMinuterie& t = intro.DXTimer1;
    const int avant = t.Cadence;
    const bool tenir = intro.AttenteVBL && intro.Extras.Images < 0 && (!SyncVerticaleAcceptee(intro) || intro.SyncNonTenue);
    const int hertz = RafraichissementAffichage(intro);
    t.Cadence = tenir ? (hertz > 0 ? hertz : RafraichissementParDefaut) : 0;
    t.DebutCadence = TicksSysteme();
    t.ImageCadence = 0;
    if (t.Cadence != avant) Trace(t.Cadence > 0 ? "cadence " + std::to_string(t.Cadence) : "cadence libre");
}

std::uint32_t ProchaineImage(TMinuterie& t, std::uint32_t maintenant) {
    const std::uint32_t prochain = maintenant + t.Intervalle;
    if (t.Cadence <= 0) return prochain;
    const auto echeance = [&t](std::uint64_t n) {
        return t.DebutCadence + static_cast<std::uint32_t>(n * 1000 / static_cast<std::uint64_t>(t.Cadence));
    };
    if (static_cast<std::int32_t>(maintenant - echeance(t.ImageCadence + 1)) >= 0) {
        t.DebutCadence = maintenant;
        t.ImageCadence = 0;
    }
    t.ImageCadence += 1;
    const std::uint32_t due = echeance(t.ImageCadence);
    return static_cast<std::int32_t>(due - prochain) > 0 ? due : prochain;
}

void Attendre(TIntro& intro, std::uint32_t ms) {
    VoitSignalDeFin(intro);
    if (intro.Terminer || intro.Moteur.DemandeArret) {
        // The user or the window system asked to stop: no wait holds the run any more.
        TraiteMessagesEnAttente(intro);
        return;
    }
    const std::uint32_t fin = TicksSysteme() + DureeAttente(ms);
    while (true) {
        const std::uint32_t maintenant = TicksSysteme();
        if (static_cast<std::int32_t>(maintenant - fin) > 0) break;
        AttendMessage(intro, fin - maintenant + 1);
        if (VoitSignalDeFin(intro)) break;
    }
    TraiteMessagesEnAttente(intro);
}

void AttendreSansMessages(std::uint32_t ms) { DortSansMessages(DureeAttente(ms)); }

void DXTimer1Timer(TIntro& intro) {
    TMinuterie& t = intro.DXTimer1;
    const std::uint32_t reel = TicksSysteme();
    t.ImagesCetteSeconde += 1;
    if (reel - t.DebutSeconde >= 1000) {
        t.ImagesParSeconde = t.ImagesCetteSeconde;
        t.ImagesCetteSeconde = 0;
        t.DebutSeconde = reel;
        VerifieCadence(intro);
    }
    if (intro.Revoir != nullptr) {
        if (ImageRevoir(intro)) return;
        t.Actif = false;
        FinaliseImage(intro);
        DXDrawFinalize(intro);
        intro.Terminer = true;
        Trace("fin");
        return;
    }
    if (intro.Extras.Images >= 0) intro.HorlogeSynthetique += 1;
    const TSortieMoteur sortie = SortieEcran(intro);
    bool continuer = ImageSuivante(intro.Moteur, TopHorloge(intro), &sortie);
    const bool assezDImages = intro.Extras.Images >= 0 && intro.ImagesJouees >= intro.Extras.Images;
    if (assezDImages) continuer = false;
    if (continuer && !intro.Terminer) return;
    if (intro.Hote.Actif && !intro.Terminer && !intro.Moteur.DemandeArret && !assezDImages) {
        // Under a host only the host ends the run: when the time is up, a new match begins.
        t.Actif = false;
        FinaliseImage(intro);
        DXDrawFinalize(intro);
        intro.MatchEnCours = false;
        FormActivate(intro);
        return;
    }
    // The end: the timer stops, the surface shuts down, the application terminates.
    t.Actif = false;
    FinaliseImage(intro);
    DXDrawFinalize(intro);
    intro.Terminer = true;
    Trace("fin");
}

void BoucleMessages(TIntro& intro) {
    while (!intro.Terminer) {
        if (VoitSignalDeFin(intro)) break;
        TMinuterie& t = intro.DXTimer1;
        const bool enMarche = t.Actif && intro.Active;
        std::uint32_t attente = 100;
        if (enMarche) {
            const std::uint32_t maintenant = TicksSysteme();
            attente = static_cast<std::int32_t>(t.Prochain - maintenant) > 0 ? t.Prochain - maintenant : 0;
        }
        if (attente == 0)
            TraiteMessagesEnAttente(intro);
        else
            AttendMessage(intro, attente);
        VoitSignalDeFin(intro);
        if (intro.Terminer || !t.Actif || !intro.Active) continue;
        const std::uint32_t maintenant = TicksSysteme();
        if (static_cast<std::int32_t>(maintenant - t.Prochain) < 0) continue;
        t.Prochain = ProchaineImage(t, maintenant);
        DXTimer1Timer(intro);
    }
}

namespace {

// The screenshots' folder: made when missing; a path naming anything but a folder is refused.
bool PrepareDossierCaptures(const std::string& dossier, std::string& erreur) {
    if (dossier.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(dossier, ec);
    if (std::filesystem::is_directory(dossier, ec)) return true;
    erreur = "--screenshots : " + dossier + " n'est pas un dossier" + (ec ? " (" + ec.message() + ")" : "");
    return false;
}

// With GAZONNE_ETAT set, the state the tests look at is written there at the end.
void EcritEtat(const TIntro& intro) {
    const char* fichier = std::getenv("GAZONNE_ETAT");
    if (fichier == nullptr || *fichier == '\0') return;
    std::ofstream f(fichier);
    const TMoteur& mo = intro.Moteur;
    static const char* modes[] = {"configuration", "apercu", "plein-ecran", "ecran-de-veille"};
    f << "Mode=" << modes[static_cast<int>(intro.Mode)] << "\n";
    f << "Hote=" << (intro.Hote.Actif ? 1 : 0) << "\n";
    f << "JouerSon=" << intro.Options.JouerSon << "\n";
    f << "MatchLance=" << (intro.MatchEnCours ? 1 : 0) << "\n";
    f << "Images=" << mo.CompteurImages << "\n";
    f << "ModeCamera=" << mo.Camera.ModeCamera << "\nJoueurCamera=" << mo.Camera.JoueurCamera
      << "\nEquipeCamera=" << mo.Camera.EquipeCamera << "\nCameraAuto=" << (mo.Camera.CameraAuto ? 1 : 0) << "\n";
    f << "DemandeArret=" << (mo.DemandeArret ? 1 : 0) << "\n";
    f << "VSync=" << (intro.AttenteVBL ? 1 : 0) << "\n";
    f << "Qualite=" << QualiteRendu(intro) << "\n";
    f << "Messages=" << TexteMessages(intro) << "\n";
    f << "Score=" << mo.Match.Score[1] << ";" << mo.Match.Score[2] << "\n";
    f << "Buts=" << intro.Buts << "\n";
    if (intro.Revoir != nullptr) f << "Revoir=" << intro.Revoir->But + 1 << "\n";
    f << "Intervalle=" << intro.DXTimer1.Intervalle << "\n";
    f << "Cadence=" << intro.DXTimer1.Cadence << "\n";
    f << "Affichage=" << intro.LargeurAffichage << "x" << intro.HauteurAffichage << "x" << intro.BitsAffichage << "\n";
    std::string sons;
    for (const std::string& s : intro.SonsJoues) sons += (sons.empty() ? "" : ",") + s;
    f << "Sons=" << sons << "\n";
    f << "Direct=" << (intro.Direct ? 1 : 0) << "\n";
}

}  // namespace

std::string TexteAide() {
    return "Gazonne " GAZONNE_VERSION " : un match de football en 3D, écran de veille.\n"
           "\n"
           "Usage : gazonne [MODE] [OPTIONS]\n"
           "  /s                    l'écran de veille, plein écran (Échap ou un bouton de la souris le finit)\n"
           "  /p FENÊTRE            l'aperçu : le logo dans cette fenêtre X\n"
           "  /c, ou rien           la boîte de configuration\n"
           "  /R                    installer seulement, puis finir\n"
           "  --root, --window-id FENÊTRE, $XSCREENSAVER_WINDOW\n"
           "                        dans la fenêtre d'un hôte (xscreensaver, xsecurelock), fini par SIGTERM\n"
           "  --fps                 sous un hôte, les images par seconde à l'écran\n"
           "  --idle [MINUTES]      le veilleur : l'écran de veille après MINUTES sans activité (X11, Wayland,\n"
           "                        GNOME ; clé VEILLE du fichier d'options, 5 par défaut), fini à la première activité\n"
           "  --replay [FICHIER]    revoir les buts de Ralenti.txt (ou de FICHIER), plein écran ;\n"
           "                        Droite / Gauche but suivant / précédent, Espace pause, Échap fin\n"
           "  (gazonne-shots --goals FICHIER --video DOSSIER : une vidéo WebM par but)\n"
           "\n"
           "Options :\n"
           "  --seed N --minutes M --frames F --screenshots DOSSIER --every K\n"
           "                        un match reproductible, raccourci, enregistré\n"
           "  --width L --height H --bits B --driver NOM --auto-driver 0|1 --vsync 0|1\n"
           "  --limit-fps 0|1 --sound 0|1\n"
           "                        les clés du fichier d'options, pour cette fois seulement\n"
           "  /DIRECT               accepté (n'a pas d'autre effet)\n"
           "  -h, --help            cette aide     --version    la version\n"
           "\n"
           "Touches pendant le match :\n"
           "  F1 grand angle  F2 but bleu  F3 but jaune  F4 caméra suiveuse  F5 milieu de terrain\n"
           "  F6 caméra joueur (le joueur suivant)  F7 caméra automatique\n"
           "  F9 synchronisation verticale  F10 mode de rendu\n"
           "  1 à 6 suivre ce joueur  + / - son équipe (bleue / jaune)\n"
           "  0 la caméra joueur revient à son point de départ, au milieu du terrain, et suit le ballon\n"
           "  Échap ou un bouton de la souris : fin (aussi pendant un but et son ralenti)\n"
           "\n"
           "Sortie : 0 ; 1 rien ne peut être montré (pas d'affichage, pilote qui ne démarre pas) ;\n"
           "2 ligne de commande erronée (rien n'est alors installé ni montré).\n";
}

bool RetireDirect(std::vector<std::string>& arguments) {
    const auto estDirect = [](const std::string& a) {
        static const char modele[] = "/DIRECT";
        if (a.size() != sizeof modele - 1) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(a[i])) != modele[i]) return false;
        return true;
    };
    const std::size_t avant = arguments.size();
    std::erase_if(arguments, estDirect);
    return arguments.size() != avant;
}

namespace {

// A bad command line: one line on standard error, exit status 2, before anything else happens.
int RefuseLigne(const std::string& erreur) {
    std::fprintf(stderr, "Gazonne : %s (gazonne --help pour l'aide)\n", erreur.c_str());
    return 2;
}

// The first argument names a mode this system knows. On Windows any other text is the
// full-screen run without a match; here it is a mistake.
bool ModeConnu(const std::vector<std::string>& arguments) {
#ifdef _WIN32
    (void)arguments;
    return true;
#else
    return ModeIntro(arguments) != TModeIntro::PleinEcran || arguments[0] == "/R";
#endif
}

// A replay file that cannot be shown: from a terminal or a script the reason goes to standard
// error and the run ends at once; a box, which waits for its button, only where nobody reads
// standard error. Exit status 1.
int RefuseRevoir(TIntro& intro, const std::string& erreur) {
    if (ErreursLues())
        std::fprintf(stderr, "Gazonne : %s\n", erreur.c_str());
    else
        MontreMessage(intro, erreur);
    ArretePlateforme();
    return 1;
}

}  // namespace

int LanceGazonne(const std::vector<std::string>& ligneDeCommande) {
    // The usual switches first: nothing is installed, shown or written for them.
    for (const std::string& a : ligneDeCommande) {
        if (a == "--help" || a == "-h") {
            std::fputs(TexteAide().c_str(), stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("gazonne %s\n", GAZONNE_VERSION);
            return 0;
        }
    }
    std::vector<std::string> ligne = ligneDeCommande;
    const bool direct = RetireDirect(ligne);
    // The Linux hosts' switches and the option keys' switches come out next (app/Hotes.h).
    TLigneLinux ligneLinux;
    std::string erreur;
    if (!LitLigneLinux(ligne, std::getenv("XSCREENSAVER_WINDOW"), ligneLinux, erreur)) return RefuseLigne(erreur);
    // --replay [FILE] runs as the screen saver does, with the file's goals instead of a match.
    std::vector<std::string> arguments = ligneLinux.Arguments;
    std::string fichierRalenti;
    const bool revoir = ExtraitRevoir(arguments, fichierRalenti);
    if (!ModeConnu(arguments)) return RefuseLigne("mode inconnu « " + arguments[0] + " »");
    TIntro intro;
    // The goals a replay file gave go with the run, whichever way it ends.
    struct TLibereRevoir {
        TIntro& Intro;
        ~TLibereRevoir() { LibereRevoir(Intro); }
    } libereRevoir{intro};
    // Every switch is checked before anything is installed or written.
    if (!LitExtras(arguments, intro.Extras, erreur) || !PrepareDossierCaptures(intro.Extras.DossierCaptures, erreur))
        return RefuseLigne(erreur);

    // A replay file named on the command line is read before anything is shown or installed.
    if (revoir && !fichierRalenti.empty() && !PrepareRevoir(intro, fichierRalenti, erreur)) return RefuseRevoir(intro, erreur);

    const TModeIntro mode = ModeIntro(arguments);
    const bool installation = !arguments.empty() && arguments[0] == "/R";
    const bool plein = !installation && (mode == TModeIntro::PleinEcran || mode == TModeIntro::EcranDeVeille);
    // A host's end signals are ours to see: installed before the platform starts, so that it keeps its hands off them.
    if (ligneLinux.Hote.Actif) InstalleSignauxHote();
    // A run that shows the match needs a display that can show it: said at once, before any installation.
    if (plein && !DemarrePlateforme(true, erreur)) {
        std::fprintf(stderr, "Gazonne : pas d'affichage : %s\n", erreur.c_str());
        return 1;
    }
#ifndef _WIN32
    NettoieTemporairesSysteme(NomExecutable());
#endif
    // A host runs us, or the idle watcher (gazonne --idle): no installation.
    TDemarrage d;
    if (ligneLinux.Hote.Actif || std::getenv("GAZONNE_VEILLEUR") != nullptr)
        d.Chemin = CheminsHote();
    else
        d = PrepareChemins(arguments);
    if (d.Fin) {  // "/R": installed, nothing more but what it did instead, when refused
        if (!d.Message.empty()) {
            TIntro sansFenetre;
            MontreMessage(sansFenetre, d.Message);
        }
        return 0;
    }

    intro.Arguments = arguments;
    intro.Chemin = d.Chemin;
    intro.Hote = ligneLinux.Hote;
    intro.Surcharges = ligneLinux.Surcharges;
    intro.Direct = direct;
    NettoieTemporaires(DossierFichiers(intro.Chemin), {FichierOptions(""), NomFichierRalenti});
    if (!plein && !DemarrePlateforme(false, erreur)) {
        std::fprintf(stderr, "Gazonne : %s\n", erreur.c_str());
        return 1;
    }
    // The start-up of the bitmap buttons needs their picture.
    std::error_code ec;
    if (!std::filesystem::exists(CheminUtf8(intro.Chemin.Images + "Bouton.bmp"), ec)) {
        MontreMessage(intro, "Impossible de charger les ressources !\n" + intro.Chemin.Images + "Bouton.bmp");
        ArretePlateforme();
        return 1;
    }
    if (revoir && intro.Revoir == nullptr && !PrepareRevoir(intro, fichierRalenti, erreur)) return RefuseRevoir(intro, erreur);
    FormCreate(intro);
    if (intro.Hote.Actif && intro.Fenetre != nullptr) {
        // The host's window never gets the focus from us: the match starts at once.
        intro.Active = true;
        FormActivate(intro);
    } else if (intro.Fenetre != nullptr) {
        PrendFocus(intro);  // without a window manager nobody gives it
    }
    BoucleMessages(intro);
    EcritEtat(intro);
    if (intro.Extras.Images >= 0 && intro.MatchEnCours && intro.Revoir == nullptr) {
        // A measured run ends with its score, as gazonne-match prints it.
        const TMatch& m = intro.Moteur.Match;
        auto nom = [&m](int t) {
            return m.Externes[t] != nullptr ? std::string(m.Externes[t]->Nom) : StrMotN(NomsStrategies, '|', m.Strategie[t] + 1);
        };
        std::printf("%s %d - %d %s  (seed %u, %ld frames)\n", nom(1).c_str(), m.Score[1], m.Score[2], nom(2).c_str(),
                    intro.Extras.Graine, intro.ImagesJouees);
    }
    FormDestroy(intro);
    ArretePlateforme();
    return intro.CodeSortie;
}
