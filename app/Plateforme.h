#pragma once
// What the main window needs from the window system, in one place: the tick
// count, the message pump and its waits, the window, the logo, the preview,
// message boxes, the display. linux/IntroSdl.cpp implements it with SDL2 and X11
// (Linux), win32/IntroWin32.cpp with Win32 alone (Windows).
#include <cstdint>
#include <string>

struct TIntro;

// Key codes FormKeyDown receives.
#ifdef _WIN32
inline constexpr std::int32_t ToucheF1 = 0x70;  // the virtual-key codes
#else
inline constexpr std::int32_t ToucheF1 = 58 | (1 << 30);  // SDLK_F1, SDLK_F2 ... follow on
#endif
inline constexpr std::int32_t ToucheF2 = ToucheF1 + 1, ToucheF3 = ToucheF1 + 2, ToucheF4 = ToucheF1 + 3,
                              ToucheF5 = ToucheF1 + 4, ToucheF6 = ToucheF1 + 5, ToucheF7 = ToucheF1 + 6,
                              ToucheF9 = ToucheF1 + 8, ToucheF10 = ToucheF1 + 9;
// The arrows and Page Up / Page Down (the replay viewer's keys).
#ifdef _WIN32
inline constexpr std::int32_t ToucheGauche = 0x25, ToucheDroite = 0x27, TouchePrecedente = 0x21,
                              ToucheSuivante = 0x22;
#else
inline constexpr std::int32_t ToucheGauche = 80 | (1 << 30), ToucheDroite = 79 | (1 << 30),
                              TouchePrecedente = 75 | (1 << 30), ToucheSuivante = 78 | (1 << 30);
#endif

// Milliseconds of the system's tick count.
std::uint32_t TicksSysteme();
// A seed that differs from run to run.
std::uint32_t GraineDuJour();
// Sleeps without handling any message.
void DortSansMessages(std::uint32_t ms);

// The event and window system, before anything else; the display too when affichage is set.
bool DemarrePlateforme(bool affichage, std::string& erreur);
void ArretePlateforme();
// The last error the window system gave.
std::string ErreurPlateforme();

// A message box with an OK button, "Gazonne" as its title, its lines cut to fit the screen.
// False when SIGTERM or SIGINT ended it (and the program must end).
bool BoiteMessage(const std::string& texte);
// True when someone reads standard error: the program has a terminal (a controlling one, or
// standard error is one), or standard error goes to a pipe or a file (a script, a test). Started
// from a desktop's menu, a launcher or Explorer it goes nowhere anybody looks (closed, /dev/null,
// the session's journal): only there does a message need a box.
bool ErreursLues();
#ifndef _WIN32
// The program started with this switch and a text shows only that box (the message boxes of a
// run are shown so, by a process of their own).
inline constexpr const char* SwitchBoiteSeule = "--boite-de-message";
int MontreBoiteSeule(const std::string& texte);
#endif

// Handles every message waiting, without waiting for one.
void TraiteMessagesEnAttente(TIntro& intro);
// Waits at most ms for a message, then handles every message waiting.
void AttendMessage(TIntro& intro, std::uint32_t ms);

// Starts the display driver chosen by name (empty: the one running); false when it cannot start.
bool DemarrePilote(const std::string& pilote);
// The full-screen main window: borderless, black, caption "Gazonne", above the others.
bool CreeFenetre(TIntro& intro);
// Gives the main window the keyboard focus (nobody else may give it).
void PrendFocus(TIntro& intro);
void DetruitFenetre(TIntro& intro);
// Hides the mouse pointer over the whole screen.
void CacheCurseur(TIntro& intro);

// Images + "Logo.bmp" into intro.Logo when it exists; its release.
void ChargeLogo(TIntro& intro);
void LibereLogo(TIntro& intro);
// The preview: the logo inside the host window named by the second argument, until
// that window goes away; nothing when the number is not a usable window.
void Apercu(TIntro& intro);

// Pixels per inch of the screen.
int PixelsParPouce();
