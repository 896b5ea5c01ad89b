#pragma once
// The picture drawn off screen at the display mode's resolution, then scaled to
// a window with linear filtering, its aspect ratio kept, black bars where the
// ratios differ. Between the renderer (Rendu.cpp) and nobody else.
#include "presentation/platform/GL.h"

struct TImageHorsEcran {
    GLuint Tampon = 0;      // the framebuffer
    GLuint Couleur = 0;     // its colour texture, read with linear filtering
    GLuint Profondeur = 0;  // its depth and stencil renderbuffer
    int Largeur = 0;
    int Hauteur = 0;
    GLint Filtre = 0;  // the filter last set on the colour texture
};

// The largest width or height the context can draw off screen.
int TailleHorsEcranMax();

// Makes the buffers at largeur x hauteur (again when the size changed) and binds
// them for drawing; false when the context refuses them.
bool LieHorsEcran(TImageHorsEcran& image, int largeur, int hauteur);

// Scales the picture onto the window's own framebuffer (largeur x hauteur), which
// stays bound: the bars are cleared to black, the rest is the picture, drawn by
// `programme` (one texture read, nothing else: with a window holding colour alone and
// the picture in the window's pixel order, llvmpipe takes its fast path for
// screen-aligned textured rectangles) over `rectangle`, a vertex array covering the
// viewport with its texture upright.
// At its own size the picture is copied pixel for pixel (nearest texel).
void ComposeHorsEcran(TImageHorsEcran& image, int largeur, int hauteur, GLuint programme, GLuint rectangle);

void LibereHorsEcran(TImageHorsEcran& image);
