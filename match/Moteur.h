#pragma once
// The frame-by-frame match engine: everything one frame of the frame loop does
// to the match, the goal sequence, the replay ring and its file, the random
// draws the loop makes for the crowd sounds and the automatic camera. The
// screen saver and the headless runner drive the same engine; the picture and
// the sound hang on the hooks of TSortieMoteur and never own a rule of the game.
#include <cstdint>
#include <string>

#include "match/Etat.h"

inline constexpr int TailleRalenti = 100;

// The longest match the minute counter can time: it holds 65,535 minutes.
inline constexpr std::int32_t DureeMatchMax = 65535;

// One recorded frame: the ball and both teams, in the world frame.
struct TImageRalenti {
    TBalle Balle;
    TEquipe Equipe1{};
    TEquipe Equipe2{};
};

// The camera choice the keys and the automatic camera change.
struct TCamera {
    std::int32_t ModeCamera = 2;    // 1..6
    std::int32_t JoueurCamera = 1;  // player 1..6 followed in mode 3 (0 after the '0' key)
    std::int32_t EquipeCamera = 1;  // his team
    bool CameraAuto = true;
};

// Where the replay blocks go: the shell's file (app/FichierRalenti.h), or a test's memory.
struct TDestinationRalenti {
    void* Contexte = nullptr;
    // A match starts: the previous match's blocks go. False, with the reason, when they cannot.
    bool (*Commence)(void* contexte, std::string& erreur) = nullptr;
    // One goal's block, kept whole or not at all; false, with the reason, when it cannot be kept.
    bool (*Ajoute)(void* contexte, const std::string& bloc, std::string& erreur) = nullptr;
};

struct TMoteur {
    TMatch Match;
    TCamera Camera;

    TTableau<TImageRalenti, TailleRalenti> Ralenti{};
    std::int32_t IndexRalenti = 1;  // slot of the newest frame
    bool RalentiEnAttente = false;

    std::int32_t CompteurImages = 0;  // frames since creation, never reset
    std::uint32_t DebutMatch = 0;     // tick count (ms) when the match started
    std::uint32_t Maintenant = 0;     // tick count at the start of the current frame
    std::uint16_t MinutesEcoulees = 0;
    std::int32_t DureeMatch = 5;  // minutes, at most DureeMatchMax
    bool DemandeArret = false;    // the user asked to stop

    std::int32_t JouerSon = 1;        // 1: sounds are played (and their random choice drawn)
    TDestinationRalenti DestinationRalenti;  // no Ajoute: no replay is kept
    bool ErreurRalentiSignalee = false;
};

// The sounds the engine asks for, by name.
inline constexpr const char* SonsHasard[5] = {"Arbitre", "bleu", "jaune", "foule", "klaxon"};

// What the picture and the sound do at each point of a frame. Every hook may be
// null (the headless runner sets none but ErreurRalenti). Hooks may set
// DemandeArret or change the camera; they must not change the match.
struct TSortieMoteur {
    void* Contexte = nullptr;
    // After the players' moves: place the models, turn the players, place the camera.
    void (*ApresDeplacements)(void* contexte, TMoteur& moteur) = nullptr;
    // A goal was found: the caption is written on the back surface.
    void (*But)(void* contexte, TMoteur& moteur) = nullptr;
    // A sound by name ("Goal", "Sifflet", "Arbitre" ...); only called when JouerSon is 1.
    void (*Son)(void* contexte, TMoteur& moteur, const char* nom) = nullptr;
    // One of the 50 celebration passes: the scoring team's players at these heights;
    // render, overlay without the frame rate, flip, then wait 50 ms unless a stop is asked.
    void (*PasseCelebration)(void* contexte, TMoteur& moteur, int equipe, const TTableau<std::int32_t, 6>& hauteurs) = nullptr;
    // Replay frame j (1..100), already copied into the match: draw it with the blinking "R",
    // wait 50 ms. Returns false to end the playback at once (a stop was asked).
    bool (*ImageRalenti)(void* contexte, TMoteur& moteur, int j) = nullptr;
    // The two-second pause after a complete playback.
    void (*FinRalenti)(void* contexte, TMoteur& moteur) = nullptr;
    // The restart after a goal: the still frame, then the twenty waits of 100 ms unless a stop is asked.
    void (*AttenteRelance)(void* contexte, TMoteur& moteur) = nullptr;
    // Show the frame: render, overlay with the frame rate, flip.
    void (*MontreImage)(void* contexte, TMoteur& moteur) = nullptr;
    // The replay file could not be written (called once per engine).
    void (*ErreurRalenti)(void* contexte, TMoteur& moteur, const std::string& message) = nullptr;
};

// The main window's creation: the generator seeded, the match state's creation
// values, the match length, the camera's draws.
void CreeMoteur(TMoteur& moteur, std::uint32_t graine, const TTableStrategies* strategies);

// A screen-saver activation's draws: 90 minutes, the pairing, the kick-off team, 0-0.
void TireMatchEcranDeVeille(TMoteur& moteur);

// Starts the match at tick count maintenant: replay file deleted, stop request
// cleared, first kick-off, every replay slot filled with it, the clock at 0 : 0. False, with the reason,
// when the replay file could not be started: the match then keeps no replay.
bool JoueMatch(TMoteur& moteur, std::uint32_t maintenant, std::string* erreur = nullptr);

// One frame at tick count maintenant. Returns false when the run must end
// (a stop was asked or the match length is reached).
bool ImageSuivante(TMoteur& moteur, std::uint32_t maintenant, const TSortieMoteur* sortie = nullptr);

// Plays the ring back (state of each slot copied into the match in turn) and
// restores the newest-slot index and the camera mode.
void JoueRalenti(TMoteur& moteur, const TSortieMoteur* sortie);

// Appends the current goal's block (301 lines) to the replay's destination; false when it could not be kept.
bool EcritRalenti(TMoteur& moteur, std::string* erreur = nullptr);

// The block EcritRalenti appends, as text with CRLF line ends.
std::string BlocRalenti(const TMoteur& moteur);

// A hash of the whole match state (FNV-1a over every field), for determinism checks.
std::uint64_t EmpreinteMatch(const TMoteur& moteur);
