// The configuration dialog on Windows.
#include "app/Config.h"
#include "app/Intro.h"

void MontreConfiguration(TIntro&) {}
