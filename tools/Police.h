#pragma once
// A 5 x 7 pixel font of our own for the words painted on textures (logo,
// boards, shirt numbers). Capitals, digits, space, '!', '-' and '.'.
#include <string_view>

#include "tools/Image.h"

inline constexpr int LargeurCaractere = 5;
inline constexpr int HauteurCaractere = 7;

// True when pixel (x, y) of the glyph of c is set; unknown characters are blank.
bool PixelCaractere(char c, int x, int y);

// Draws the text with each font pixel a square of `taille` pixels, one font
// pixel between letters; (x, y) is the top-left corner.
void DessineTexte(TImage& image, std::string_view texte, int x, int y, int taille, TCouleur couleur);
// Same with font pixels of tailleX by tailleY, for pictures that the model stretches.
void DessineTexte(TImage& image, std::string_view texte, int x, int y, int tailleX, int tailleY, TCouleur couleur);

// Width in pixels of the text drawn at that size.
int LargeurTexte(std::string_view texte, int taille);
