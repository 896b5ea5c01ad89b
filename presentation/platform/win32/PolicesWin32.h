#pragma once
// Fonts on Windows (GDI), shared by the canvas's measures and the surface's text.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "presentation/platform/Canevas.h"

// The GDI font for a family, size and style, made once and kept (nullptr when none can be made).
HFONT PoliceGdi(const TPolice& police);

// UTF-8 <-> UTF-16.
std::wstring LargeUtf8(const std::string& texte);
std::string Utf8Large(const std::wstring& texte);
