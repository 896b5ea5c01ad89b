#pragma once
// The OpenGL functions the renderer calls: libepoxy's on Linux, our own table
// filled through wglGetProcAddress on Windows (win32/FonctionsGL.h).
#ifdef _WIN32
#include "presentation/platform/win32/FonctionsGL.h"
#else
#include <epoxy/gl.h>
#endif
