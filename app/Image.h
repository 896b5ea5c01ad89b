#pragma once
// The picture of the match on the main window: the drawing surface, the scene
// and the overlay, as the frame loop and the keys use them. The only part of
// the shell that knows the renderer.
#include <string>

#include "match/Moteur.h"

struct TIntro;
struct TImage;

// The presentation wired to the shell's waits, sounds and messages (at creation).
void PrepareImage(TIntro& intro);

// Makes the drawing surface on the main window (display mode, sync, driver), then
// DXDrawInitializeSurface and DXDrawInitialize: the scene, the line-up picture, the
// whistle. False, with the reason, when the surface cannot be initialised.
bool InitialiseImage(TIntro& intro, std::string& erreur);
// Shuts the surface down and releases the scene.
void FinaliseImage(TIntro& intro);
// Releases everything (the surface too, if it still runs).
void LibereImage(TIntro& intro);

// The engine's drawing hooks on this picture (the shell adds its own around them).
TSortieMoteur SortieImage(TIntro& intro);

// The frame loop's picture: render, overlay with the frame rate, show; keeps the
// pixels when capture is true.
void MontreImage(TIntro& intro, bool capture);
// A replay frame (1..100) from the match state, as the match's replay draws it; keeps the
// pixels when capture is true.
void MontreImageRalenti(TIntro& intro, int j, bool capture);
// Writes the picture last kept as a PNG file.
bool CaptureImage(TIntro& intro, const std::string& fichier, std::string& erreur);

// Keys: the player camera's position back to its start; the next rendering mode
// (with its message); vertical sync on or off.
void RemetPositionCamera(TIntro& intro);
// Leaves the match clock out of the score line (the replay viewer: its file holds no time).
void CacheHorloge(TIntro& intro);
void ChangeRendu(TIntro& intro);
void DefinitAttenteVBL(TIntro& intro, bool active);
// Whether the surface's driver took vertical sync (it may still not wait for the display: software
// GL), and the display's refresh rate in hertz (0: the system does not say).
bool SyncVerticaleAcceptee(const TIntro& intro);
int RafraichissementAffichage(const TIntro& intro);

// A message in a slot of the overlay (1 camera, 2 sync, 3 rendering mode).
void ChangeMessage(TIntro& intro, int slot, const std::string& texte);
// The overlay's message slots, "|"-separated, for the state dump.
std::string TexteMessages(const TIntro& intro);
// The rendering quality in force.
int QualiteRendu(const TIntro& intro);
