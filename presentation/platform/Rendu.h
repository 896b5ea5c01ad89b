#pragma once
// Between the shared renderer (Rendu.cpp) and the platform's surface
// (SurfaceSdl.cpp, win32/SurfaceWin32.cpp). Not for other callers.
#include <string>

#include "presentation/platform/Surface.h"

// The renderer's programs and buffers on the current context; false with the reason.
bool CreeRendu(TSurface& surface, std::string* erreur);
// Gives back the renderer's and the scene's GL objects (the context is current).
void DetruitRendu(TSurface& surface);
// Forgets the renderer without touching GL (no context left).
void OublieRendu(TSurface& surface);

// The platform's part.
// The drawable size into surface.Largeur and surface.Hauteur.
void ActualiseTaille(TSurface& surface);
// Makes the surface's context current.
void RendCourant(TSurface& surface);
// Shows the back buffer.
void EchangeTampons(TSurface& surface);
// The drawable size of secondary window k; false when the window has no context to draw with.
bool TailleSecondaire(TSurface& surface, std::size_t k, int& largeur, int& hauteur);
// Makes secondary window k's own context (sharing the main one's objects) current on it, or
// the main context when the window has none of its own; false when it cannot be drawn into.
bool RendCourantSecondaire(TSurface& surface, std::size_t k);
// Shows secondary window k's back buffer.
void EchangeTamponsSecondaire(TSurface& surface, std::size_t k);
// A string in white on transparent (RGBA, top row first); false when nothing can be drawn.
bool RasteriseTexte(const TPolice& police, const std::string& texte, TImageRVBA& image);
