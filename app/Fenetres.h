#pragma once
// The window system's services the shell needs beyond its own window: the
// captions of the other top-level windows, and drawing the logo inside a
// window another program owns (the screen-saver preview).
#include <cstdint>
#include <string>

// True when another instance runs on this display: on Linux one holds the display's lock in the
// user's runtime folder (taken here, kept until the end), or on X another top-level window (not
// of this process) has exactly this caption. Captions are read up to 256 characters. On Windows
// a run that shows the main window holds a lock of the session (taken with the window): any
// other window, whatever its caption, does not count.
bool AutreInstance(const std::string& titre);

// A window number as the system passes it: decimal, or hexadecimal with "0x".
// False when the text is not a number.
bool LitNumeroFenetre(const std::string& texte, std::uint64_t& numero);

// True when the number names a window of the display that can be drawn into.
bool FenetreUtilisable(std::uint64_t numero);

// The logo: 32-bit pixels 0x00RRGGBB, top row first.
struct TLogo {
    int Largeur = 0;
    int Hauteur = 0;
    std::uint32_t* Pixels = nullptr;
};

// Shows the preview: a borderless child of the host window, as large as it,
// with no mouse pointer, the logo drawn at (0, 0) on black. Returns when the
// host window goes away (true), or at once when it cannot be used (false).
bool LanceApercu(std::uint64_t hote, const TLogo& logo);
