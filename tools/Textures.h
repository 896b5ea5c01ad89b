#pragma once
// The pictures: textures of the scene, the logo and the button bitmap.
#include "tools/Image.h"

TImage TextureHerbe();    // pitch: mowing stripes, touchlines, goal lines, corners
TImage TextureBallon();   // white hexagons and black pentagons, by longitude and latitude
TImage TextureBut();      // white for posts, a diamond net
// Kit of player `numero` (1 = goalkeeper) of team `equipe` (1 blue, 2 yellow).
TImage TextureJoueur(int equipe, int numero);
TImage TextureTribune();  // crowd on the rows, concrete, roof, advertising boards
TImage TextureCiel();     // sky with clouds above a hazy horizon
TImage ImageLogo();       // 152 x 112: a ball and the word GAZONNE on grass
TImage ImageBouton();     // 128 x 32: a button raised and pressed

// Colour of the ball's cover in direction (x, y, z) from its centre.
TCouleur CouleurBallon(float x, float y, float z);
