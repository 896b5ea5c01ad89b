#pragma once
// gazonne --replay [FILE]: the goals of a replay file (Ralenti.txt of the data
// folder by default) shown full screen one after the other, each as the match
// replays it: the wide-angle camera, the score of that goal, the blinking "R",
// 50 ms a frame, two seconds on the goal. Keys: Right or Page Down the next goal,
// Left or Page Up the previous one, Space pause, the match's camera keys;
// Escape (or a mouse button) ends it.
#include <cstdint>
#include <string>
#include <vector>

#include "match/LecteurRalenti.h"

struct TIntro;

struct TRevoir {
    std::vector<TButRalenti> Buts;
    int But = 0;          // index of the goal shown
    int Image = 1;        // its replay frame, 1..100
    int Attente = 0;      // ticks spent on the goal's last frame
    bool Pause = false;
};

// Frame time of the viewer (the replay's 50 ms) and the pause on each goal, in frames.
inline constexpr std::uint32_t IntervalleRevoir = 50;
inline constexpr int AttenteFinRevoir = 40;

// True when the first argument is --replay; the file that follows it (if any) is taken
// out and the rest is read as a screen saver's switches ("/s" takes --replay's place).
bool ExtraitRevoir(std::vector<std::string>& arguments, std::string& fichier);

// Reads the file (the data folder's Ralenti.txt when empty) into intro.Revoir.
// False with the reader's message; a file without any goal is refused too, and so is
// the data folder's file when no match has recorded a goal yet (it does not exist).
bool PrepareRevoir(TIntro& intro, const std::string& fichier, std::string& erreur);

// The activation: the scene on the main window, the viewer's timer started.
void DemarreRevoir(TIntro& intro);
// One timer event: the current frame shown, then the next one chosen.
// False when the run must end (a stop was asked, or --frames reached).
bool ImageRevoir(TIntro& intro);
// A key down or a character for the viewer; true when it was the viewer's.
bool ToucheRevoir(TIntro& intro, std::int32_t touche);
bool CaractereRevoir(TIntro& intro, char caractere);
void LibereRevoir(TIntro& intro);
