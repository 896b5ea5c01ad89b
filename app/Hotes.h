#pragma once
// Running under the Linux screen-saver hosts (xscreensaver, xsecurelock), and
// the command-line switches that stand for the keys of the options file.
//
// A host hands us a window ($XSCREENSAVER_WINDOW, -window-id, or the root with
// -root) and keeps the input and the end for itself: we draw the match in that
// window at whatever size it has, never install ourselves, never end on a key
// or a mouse button, and end cleanly on SIGTERM or SIGINT.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Chemin.h"
#include "app/Options.h"

struct SDL_Window;

struct THote {
    bool Actif = false;            // a host owns the window, the input and the end
    std::uint64_t Fenetre = 0;     // the X window to draw into; 0 with Racine: the root window
    bool Racine = false;           // -root / --root
    bool ImagesParSeconde = false; // -fps / --fps: the frame rate over the picture
};

// Keys of the options file given on the command line; they hold for this run only.
struct TSurcharges {
    std::optional<std::int32_t> Largeur, Hauteur, BitCount, PiloteAuto, VSync, LimiterFPS, JouerSon;
    std::optional<std::string> Pilote;
};

// What the Linux switches leave for the rest of the program.
struct TLigneLinux {
    THote Hote;
    TSurcharges Surcharges;
    std::vector<std::string> Arguments;  // the other arguments; "/s" first when a host runs us
};

// Takes the host and option switches out of the arguments (both "-name" and
// "--name" for the host's), and looks at $XSCREENSAVER_WINDOW (pass the
// environment's value, or nullptr). False with a message for a bad switch.
bool LitLigneLinux(const std::vector<std::string>& arguments, const char* fenetreEnvironnement, TLigneLinux& ligne,
                   std::string& erreur);

// The options with the command line's keys put over the file's.
void AppliqueSurcharges(Toptions& options, const TSurcharges& surcharges);

// The data folders of a run under a host: the executable's folder when the data
// sit beside it (the build folder, an installed copy), else the folder the
// registry records. Nothing is installed or written.
TChemin CheminsHote();

// Where the options and replay files go: the data root, or the user's folder
// (the system root) when the data root cannot be written (a system-wide install).
std::string DossierFichiers(const TChemin& chemin);

// Makes SDL's window on the host's window (the root window when none is named),
// following its size from then on. nullptr with SDL's error when it cannot be used.
SDL_Window* CreeFenetreHote(const THote& hote);

// SIGTERM and SIGINT only raise a flag; the frame loop and the waits look at it.
void InstalleSignauxHote();
bool SignalDeFinRecu();
