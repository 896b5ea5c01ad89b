#pragma once
// A canvas: texts, lines and fills recorded in order and drawn over the 3D
// picture by the surface (the back surface), or kept as the main window's
// background picture. Text is measured with the real font, so alignment can
// be computed before anything is drawn.
#include <cstdint>
#include <string>
#include <vector>

struct TCouleur {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
};

enum TStylePolice : std::uint8_t { StyleNormal = 0, StyleGras = 1, StyleItalique = 2, StyleSouligne = 4 };

struct TPolice {
    std::string Nom = "Arial";  // family name, found through fontconfig
    int Points = 12;            // size in points at 96 pixels per inch
    int Style = StyleNormal;
    TCouleur Couleur{255, 255, 255};
};

struct TCommandeCanevas {
    enum TGenre : std::uint8_t { Texte, Ligne, Remplissage } Genre = Texte;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // text: top-left; line: ends; fill: rectangle
    int Epaisseur = 1;
    TCouleur Couleur;
    TPolice Police;
    std::string Chaine;  // UTF-8
};

struct TRectangle {
    int Gauche = 0, Haut = 0, Droite = 0, Bas = 0;
};

struct TCanevas {
    TPolice Police;          // current font of the canvas
    TCouleur CouleurPlume{0, 0, 0};
    int EpaisseurPlume = 1;
    std::vector<TCommandeCanevas> Commandes;
    // Asked to repaint a rectangle of the window (may be null).
    void* Contexte = nullptr;
    void (*Repeindre)(void* contexte, const TRectangle& zone) = nullptr;
};

// Width and height of a text in a font (0, 0 when the font cannot be opened).
void MesureTexte(const TPolice& police, const std::string& texte, int& largeur, int& hauteur);

// Records a text with its top-left corner at (x, y).
void EcritTexte(TCanevas& canevas, int x, int y, const std::string& texte, const TPolice& police);

// Records a line with the canvas's pen.
void TraceLigne(TCanevas& canevas, int x1, int y1, int x2, int y2);

void RemplitRectangle(TCanevas& canevas, const TRectangle& zone, TCouleur couleur);

void VideCanevas(TCanevas& canevas);

// Closes every font opened for measuring or drawing text (at the end of the program).
void LibereTextes();

// The font file fontconfig chooses for a family name and style ("" when none).
std::string FichierPolice(const std::string& famille, int style);
