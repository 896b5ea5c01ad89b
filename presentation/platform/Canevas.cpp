// Canvas recording: texts, lines and fills kept in order for the surface.
#include "presentation/platform/Canevas.h"

#include <utility>

void EcritTexte(TCanevas& canevas, int x, int y, const std::string& texte, const TPolice& police) {
    TCommandeCanevas c;
    c.Genre = TCommandeCanevas::Texte;
    c.X1 = x;
    c.Y1 = y;
    c.Couleur = police.Couleur;
    c.Police = police;
    c.Chaine = texte;
    canevas.Commandes.push_back(std::move(c));
}

void TraceLigne(TCanevas& canevas, int x1, int y1, int x2, int y2) {
    TCommandeCanevas c;
    c.Genre = TCommandeCanevas::Ligne;
    c.X1 = x1;
    c.Y1 = y1;
    c.X2 = x2;
    c.Y2 = y2;
    c.Epaisseur = canevas.EpaisseurPlume;
    c.Couleur = canevas.CouleurPlume;
    canevas.Commandes.push_back(std::move(c));
}

void RemplitRectangle(TCanevas& canevas, const TRectangle& zone, TCouleur couleur) {
    TCommandeCanevas c;
    c.Genre = TCommandeCanevas::Remplissage;
    c.X1 = zone.Gauche;
    c.Y1 = zone.Haut;
    c.X2 = zone.Droite;
    c.Y2 = zone.Bas;
    c.Couleur = couleur;
    canevas.Commandes.push_back(std::move(c));
}

void VideCanevas(TCanevas& canevas) { canevas.Commandes.clear(); }

