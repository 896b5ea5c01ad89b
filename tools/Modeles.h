#pragma once
// The scene's meshes. Sizes are in the units of the file, before the scene's
// scales: see each function.
#include "tools/MaillageX.h"

// Pitch and the grass around it; with the scene's scale (1.28, 1, 2.4) and
// position x = 320 the playing area covers x -320..320, z -240..240.
TMaillage ModeleTerrain();
// Unit block for the lines: x and z from -0.5 to 0.5, 0.05 high.
TMaillage ModeleBloc();
// Flat ring of the centre circle: radius 9.33 (56 after the scale of 6), 1/3 wide.
TMaillage ModeleCercle();
// Ball of radius 10 centred on the origin (5 after the scale of 0.5).
TMaillage ModeleBalle();
// Goal: mouth 100 wide (posts on z = +-50) and 26 high; symmetric about x = 0 so
// the same model serves at both ends, with posts on both faces x = +-2.75 and the
// net between.
TMaillage ModeleBut();
// Player standing on y = 0, about 67 high (20 after the scale of 0.3), facing -x.
TMaillage ModeleJoueur();
// Stand along the touchline z = +240 (z from 262 to 358, 97.5 high) and advertising
// boards round the pitch; placed at the origin unscaled.
TMaillage ModeleTribune();

// Depth of the goal model either side of its middle.
inline constexpr float DemiProfondeurBut = 2.75f;
