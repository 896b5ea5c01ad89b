#pragma once
// The picture of the match on the main window: what the frame loop, the goal
// sequence, the replay and the keys ask of the drawing surface and the scene.
// The only part of the shell that knows the renderer.
#include <cstdint>
#include <string>

#include "lib/Tableau.h"

struct TIntro;
struct TImage;

// Makes the drawing surface on the main window (display mode, sync, driver), raises
// DXDrawInitializeSurface, builds the scene and shows the line-up picture. False,
// with the reason, when the surface cannot be initialised.
bool InitialiseImage(TIntro& intro, std::string& erreur);
// Shuts the surface down and releases the scene.
void FinaliseImage(TIntro& intro);
// Releases everything (the surface too, if it still runs).
void LibereImage(TIntro& intro);

// Places the models from the match, turns the players to the ball, places the camera.
void PlaceModeles(TIntro& intro);
// "BUT !!!" on the back surface.
void EcritBut(TIntro& intro);
// One celebration pass: the scoring team's players at these heights, drawn and shown.
void DessinePasseCelebration(TIntro& intro, int equipe, const TTableau<std::int32_t, 6>& hauteurs);
// Replay frame j, already in the match: drawn with the blinking "R" and shown.
void DessineImageRalenti(TIntro& intro, int j);
// One complete frame from the current state, without advancing it.
void RedessinerEcran(TIntro& intro);
// The frame loop's picture: render, overlay with the frame rate, show.
void MontreImage(TIntro& intro);
// Writes the picture last shown as a PNG file.
bool CaptureImage(TIntro& intro, const std::string& fichier, std::string& erreur);

// Keys: the player camera's position back to its start; the next rendering mode (its
// message); vertical sync on or off (what the surface accepted).
void RemetPositionCamera(TIntro& intro);
std::string ChangeRendu(TIntro& intro);
void DefinitAttenteVBL(TIntro& intro, bool active);

// A message in a slot of the overlay (1 camera, 2 sync, 3 rendering mode).
void ChangeMessage(TIntro& intro, int slot, const std::string& texte);
// The overlay's message slots, "|"-separated, for the state dump.
std::string TexteMessages(const TIntro& intro);
// The rendering quality in force.
int QualiteRendu(const TIntro& intro);
