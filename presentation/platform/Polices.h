#pragma once
// Open fonts shared by the canvas and the surface's text cache (platform-internal).
#include "presentation/platform/Canevas.h"

typedef struct _TTF_Font TTF_Font;

// The open font for a family, size and style (nullptr when none can be found).
TTF_Font* OuvrePolice(const TPolice& police);

// Closes every font opened so far.
void FermePolices();
