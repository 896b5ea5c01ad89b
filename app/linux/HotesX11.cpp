// The host's window on X: SDL draws in it with OpenGL and follows its size; the
// window's disappearance ends the run.
//
// A host may hand over a window whose visual is not the one OpenGL draws with
// (xscreensaver gives its GL hacks a 32-bit visual with alpha): the context would
// not match the window, and every swap would fail. Such a window gets a child of
// SDL's own GL visual, which covers it and follows its size.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>

#include "app/Fenetres.h"
#include "app/Hotes.h"
#include "presentation/platform/Surface.h"

extern volatile std::sig_atomic_t FinDemandee;  // app/Hotes.cpp

namespace {

Window FenetreHoteX = 0;    // the host's window
Window FenetreEnfantX = 0;  // our child in it (0: we draw in the host's window itself)
unsigned long ErreursTues = 0;

// What an X error most likely means for us, in a few words.
const char* SensErreurX(int code) {
    switch (code) {
        case BadMatch: return "la fenêtre et le contexte OpenGL ne vont pas ensemble";
        case BadAlloc: return "le serveur X manque de mémoire";
        case BadAccess: return "un autre programme tient déjà cette fenêtre";
        default: return "requête refusée par le serveur X";
    }
}

// The host destroys its window when it is done with us, maybe in the middle of a frame:
// that window's errors end the run like the host's signal. Any other error is told once,
// with its meaning; the ones that follow are only counted.
extern "C" int NoteErreurXHote(Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadDrawable) {
        FinDemandee = 1;
        return 0;
    }
    if (ErreursTues++ > 0) return 0;
    char texte[160];
    XGetErrorText(d, e->error_code, texte, sizeof texte);
    std::fprintf(stderr, "Gazonne : erreur X %s (requête %d) : %s ; les suivantes ne sont pas signalées\n", texte,
                 e->request_code, SensErreurX(e->error_code));
    return 0;
}

// The host's size changes reach our child; its end ends the run (SDL hands us every X event).
int SuitFenetreHote(void*, SDL_Event* e) {
    if (e->type != SDL_SYSWMEVENT || e->syswm.msg == nullptr || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = e->syswm.msg->msg.x11.event;
    if (x.type == ConfigureNotify && x.xconfigure.window == FenetreHoteX && FenetreEnfantX != 0) {
        XResizeWindow(x.xconfigure.display, FenetreEnfantX, static_cast<unsigned>(x.xconfigure.width),
                      static_cast<unsigned>(x.xconfigure.height));
    } else if (x.type == DestroyNotify && x.xdestroywindow.window == FenetreHoteX) {
        FinDemandee = 1;
    }
    return 0;
}

// The host's window: its size, and whether its visual is the screen's default one.
bool AttributsHote(Window hote, int& largeur, int& hauteur, bool& visuelParDefaut) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    XWindowAttributes a;
    const bool ok = XGetWindowAttributes(d, hote, &a) != 0;
    if (ok) {
        largeur = a.width;
        hauteur = a.height;
        visuelParDefaut = a.visual == DefaultVisualOfScreen(a.screen) && a.depth == DefaultDepthOfScreen(a.screen);
    }
    XCloseDisplay(d);
    return ok;
}

// A window of SDL's GL visual made a child of the host's, as large as it.
SDL_Window* CreeEnfant(Window hote, int largeur, int hauteur) {
    PrepareAttributsGL(true);  // the scene is drawn straight into the host's window, at its size
    SDL_Window* fenetre = SDL_CreateWindow("Gazonne", 0, 0, largeur, hauteur,
                                           SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (fenetre == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(fenetre, &info) || info.subsystem != SDL_SYSWM_X11) {
        SDL_DestroyWindow(fenetre);
        SDL_SetError("pas de fenêtre X");
        return nullptr;
    }
    Display* d = info.info.x11.display;
    FenetreEnfantX = info.info.x11.window;
    XReparentWindow(d, FenetreEnfantX, hote, 0, 0);
    XWindowAttributes a;
    if (XGetWindowAttributes(d, hote, &a) != 0) XSelectInput(d, hote, a.your_event_mask | StructureNotifyMask);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(SuitFenetreHote, nullptr);
    SDL_ShowWindow(fenetre);
    XSync(d, False);
    return fenetre;
}

}  // namespace

SDL_Window* CreeFenetreHote(const THote& hote) {
    std::uint64_t numero = hote.Fenetre;
    if (numero == 0) {
        Display* d = XOpenDisplay(nullptr);
        if (d == nullptr) {
            SDL_SetError("pas de serveur X : les hôtes (xscreensaver, xsecurelock, -root, -window-id) n'existent que sous X11");
            return nullptr;
        }
        numero = DefaultRootWindow(d);
        XCloseDisplay(d);
    }
    int largeur = 0, hauteur = 0;
    bool visuelParDefaut = true;
    if (!FenetreUtilisable(numero) || !AttributsHote(static_cast<Window>(numero), largeur, hauteur, visuelParDefaut)) {
        SDL_SetError("la fenêtre 0x%llx n'existe pas", static_cast<unsigned long long>(numero));
        return nullptr;
    }
    XSetErrorHandler(NoteErreurXHote);
    FenetreHoteX = static_cast<Window>(numero);
    if (!visuelParDefaut) return CreeEnfant(FenetreHoteX, largeur, hauteur);
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    SDL_Window* fenetre = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(numero)));
    if (fenetre == nullptr) return nullptr;
    // SDL follows a window's size through its structure events: ask for them on its own connection.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(fenetre, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* d = info.info.x11.display;
        XWindowAttributes a;
        if (XGetWindowAttributes(d, info.info.x11.window, &a) != 0)
            XSelectInput(d, info.info.x11.window, a.your_event_mask | StructureNotifyMask);
        XFlush(d);
    }
    return fenetre;
}
