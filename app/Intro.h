#pragma once
// The main window: its modes, its lifecycle, the input handlers, the frame
// timer and the frame loop. One instance for the whole run.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Chemin.h"
#include "app/Fichier.h"
#include "app/EquipesExternes.h"
#include "app/Hotes.h"
#include "app/Options.h"
#include "match/Moteur.h"
#include "presentation/Sons.h"

struct TImage;   // the picture of the match (app/Image.h)
struct TRevoir;  // the goals shown by --replay (app/Revoir.h)

enum class TModeIntro { Configuration, Apercu, PleinEcran, EcranDeVeille };

// The mode the first argument asks for.
TModeIntro ModeIntro(const std::vector<std::string>& arguments);

// Switches after the first argument, for tests and measurements.
struct TExtras {
    bool AvecGraine = false;
    std::uint32_t Graine = 0;
    int Minutes = -1;          // match length; -1: the usual one
    long Images = -1;          // end after this many frames; the clock is then synthetic
    std::string DossierCaptures;
    long Tous = 0;             // a screenshot every this many frames
};

// Reads the switches that follow the first argument; false with a message for an unknown
// or bad one. Words that are not switches ("/s 1234") are let through.
bool LitExtras(const std::vector<std::string>& arguments, TExtras& extras, std::string& erreur);

// Frame timer: enabled, interval (0: every idle pass), only while the window is active.
struct TMinuterie {
    bool Actif = false;
    std::uint32_t Intervalle = 0;
    std::uint32_t Prochain = 0;
    // Held to the display's refresh (hertz; 0: not held): frame n of the current run of frames
    // is due DebutCadence + n x 1000 / Cadence ms.
    int Cadence = 0;
    std::uint32_t DebutCadence = 0;
    std::uint64_t ImageCadence = 0;
    // Frames per second, counted by the timer itself.
    int ImagesParSeconde = 0;
    int ImagesCetteSeconde = 0;
    std::uint32_t DebutSeconde = 0;
};

struct TIntro {
    TChemin Chemin;
    std::vector<std::string> Arguments;
    TExtras Extras;
    TModeIntro Mode = TModeIntro::Configuration;
    Toptions Options;
    THote Hote;              // a Linux screen-saver host's window (app/Hotes.h)
    TSurcharges Surcharges;  // option keys given as switches, for this run only

    TMoteur Moteur;
    TAjouts Ralenti{""};  // the replay file, in the folder of our files
    TEquipeChargeePtr EquipeExterne;  // team 2 when an outside team plays (options, section EQUIPES)
    TListeSons Sons;
    TMinuterie DXTimer1;
    TImage* Image = nullptr;
    void* Fenetre = nullptr;  // the main window (the platform's own handle)
    std::vector<void*> FenetresSecondaires;  // one more per other monitor (screen saver only)
    void* Logo = nullptr;     // the logo bitmap (the platform's own)

    // Display choices made at creation.
    int LargeurAffichage = 800, HauteurAffichage = 600, BitsAffichage = 16;
    bool AttenteVBL = true;
    bool SyncNonTenue = false;  // the driver took vertical sync but was seen drawing faster than the display
    std::string Pilote;  // empty: the surface chooses

    bool Active = false;          // the window has the focus
    bool MatchEnCours = false;    // a match runs: activation starts no other
    bool Terminer = false;        // the application was asked to terminate
    bool SequenceBut = false;     // a goal's celebration, replay and restart are under way
    bool Direct = false;          // "/DIRECT" was on the command line
    int CodeSortie = 0;
    bool CaptureEnErreur = false;  // a screenshot could not be written (told once)

    std::uint32_t HorlogeSynthetique = 0;  // frames played, with --frames: the tick is this x 20 ms
    long ImagesJouees = 0;
    TSortieMoteur SortieDessin;          // the picture's hooks for the engine
    std::vector<std::string> SonsJoues;  // for the state dump
    int Buts = 0;
    TRevoir* Revoir = nullptr;  // --replay: the goals shown instead of a match
};

// Creation: single instance, options, logo, mode, display, match state, sounds.
void FormCreate(TIntro& intro);
// Activation: in screen-saver mode a new match, unless one runs.
void FormActivate(TIntro& intro);
void FormDestroy(TIntro& intro);

// Keyboard and mouse (key codes as app/Plateforme.h names them).
void FormKeyDown(TIntro& intro, std::int32_t touche);
void FormKeyPress(TIntro& intro, char caractere);
void DXDrawKeyPress(TIntro& intro, char caractere);
// A mouse button going down (its release changes nothing).
void SourisEnfoncee(TIntro& intro);

// One event of the frame timer: one frame.
void DXTimer1Timer(TIntro& intro);

// Waits that many milliseconds while handling window events.
void Attendre(TIntro& intro, std::uint32_t ms);
// Waits that many milliseconds and handles nothing.
void AttendreSansMessages(std::uint32_t ms);

// The text cut at spaces into lines of at most that many characters (a longer word keeps its line).
std::string CoupeEnLignes(const std::string& texte, std::size_t colonnes);
// A message to the user (message box and standard error).
void MontreMessage(TIntro& intro, const std::string& texte);
// With GAZONNE_TRACE set, a milestone of the run on standard output (tests and measurements).
void Trace(const std::string& ligne);
// Plays a sound effect by name.
void JoueSonNomme(TIntro& intro, const std::string& nom);

// The message loop: events, activation, the frame timer, until the application terminates.
void BoucleMessages(TIntro& intro);

// Vertical sync asked for means "not faster than the display": when the driver does not hold the
// frames (it refused the sync, or took it and was seen drawing faster than the display), the frame
// timer holds them to the display's refresh rate (60 Hz when the system does not say). A recorded
// run (--frames: its clock counts frames, not time) is drawn as fast as the machine goes.
void RegleCadence(TIntro& intro);
// When the frame after the one starting at `maintenant` is due, from the frame limit and the
// display's pace; a run more than a frame late (a goal's waits) starts again from now.
std::uint32_t ProchaineImage(TMinuterie& minuterie, std::uint32_t maintenant);

// The usage text --help prints: modes, switches, keys.
std::string TexteAide();

// Takes every "/DIRECT" (in any mix of cases) out of the arguments; true when there was one.
bool RetireDirect(std::vector<std::string>& arguments);

// The whole program after the entry: returns the exit code (0; 1 when nothing could be
// shown; 2 for a bad command line, before anything is installed or shown).
int LanceGazonne(const std::vector<std::string>& arguments);
