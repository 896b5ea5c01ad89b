#pragma once
// The sound output: wave files loaded once and played on any free channel, so
// that plays of the same wave overlap. The only code that sees SDL_mixer.
#include <string>

struct TOnde;  // one loaded wave

// Opens the sound device; false when there is none (every play is then silent).
bool OuvreSortieSon();
void FermeSortieSon();

// Loads a wave file; nullptr when it cannot be read or the device is closed.
TOnde* ChargeOnde(const std::string& fichier);
void LibereOnde(TOnde* onde);

// Plays the wave once from its start without waiting for its end.
void JoueOnde(TOnde* onde);
