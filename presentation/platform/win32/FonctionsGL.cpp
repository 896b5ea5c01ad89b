// The table of OpenGL functions past 1.1, filled through the WGL loader.
#include "presentation/platform/win32/FonctionsGL.h"

#include "presentation/platform/win32/ContexteWgl.h"

#define GAZONNE_DEFINIT_GL(nom, type) type gazonne_##nom = nullptr;
GAZONNE_FONCTIONS_GL(GAZONNE_DEFINIT_GL)
#undef GAZONNE_DEFINIT_GL

bool ChargeFonctionsGL(const char** manquante) {
    bool ok = true;
#define GAZONNE_CHARGE_GL(nom, type)                                              \
    gazonne_##nom = reinterpret_cast<type>(ChargeFonctionGL(#nom));               \
    if (gazonne_##nom == nullptr && ok) {                                         \
        ok = false;                                                               \
        if (manquante != nullptr) *manquante = #nom;                              \
    }
    GAZONNE_FONCTIONS_GL(GAZONNE_CHARGE_GL)
#undef GAZONNE_CHARGE_GL
    return ok;
}
