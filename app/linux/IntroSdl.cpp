// The main window's platform on Linux: SDL2 for the window, events, ticks,
// message boxes and display modes; X11 for the preview (app/linux/FenetresX11.cpp).
#include <SDL.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Fenetres.h"
#include "app/Intro.h"
#include "app/Plateforme.h"
#include "app/linux/Session.h"
#include "presentation/platform/Surface.h"

std::uint32_t TicksSysteme() { return SDL_GetTicks(); }
void DortSansMessages(std::uint32_t ms) { SDL_Delay(ms); }

namespace {

// The windows were left to the end of the connection (Wayland): SDL must not close them.
bool FenetresLaissees = false;

bool SurWayland() {
    const char* pilote = SDL_GetCurrentVideoDriver();
    return pilote != nullptr && std::string(pilote) == "wayland";
}

}  // namespace

bool DemarrePlateforme(bool affichage, std::string& erreur) {
    // Our windows are borderless and full screen: on Wayland they need no decorations drawn by the
    // client, whose frame would first give the window a title bar (a geometry Mutter warns about)
    // before it goes full screen.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    if (affichage && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // Only the drivers that can show something here are tried (no probing of the others, which
        // would only fail, some of them with words of their own on standard error).
        std::string pilotes;
        for (const TPiloteAffichage& p : ListePilotes()) pilotes += (pilotes.empty() ? "" : ",") + p.Nom;
        if (!pilotes.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, pilotes.c_str());
    }
    if (SDL_Init(affichage ? SDL_INIT_VIDEO : SDL_INIT_EVENTS) != 0) {
        erreur = SDL_GetError();
        return false;
    }
    // A driver that shows nothing (no display, no compositor) would leave an invisible run.
    const char* pilote = affichage ? SDL_GetCurrentVideoDriver() : nullptr;
    if (pilote == nullptr || PiloteVisible(pilote)) return true;
    erreur = std::string("le pilote « ") + pilote + " » ne montre rien ici (ni DISPLAY ni WAYLAND_DISPLAY)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

void ArretePlateforme() {
    if (!FenetresLaissees) SDL_Quit();
}
std::string ErreurPlateforme() { return SDL_GetError(); }

namespace {

volatile std::sig_atomic_t SignalPendantBoite = 0;
extern "C" void NoteSignalPendantBoite(int) { SignalPendantBoite = 1; }

// The screen's width in pixels (800 when there is no display to ask).
int LargeurEcran() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 800;
    const int largeur = DisplayWidth(d, DefaultScreen(d));
    XCloseDisplay(d);
    return largeur;
}

}  // namespace

int MontreBoiteSeule(const std::string& texte) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, TitreApplication, texte.c_str(), nullptr) == 0 ? 0 : 1;
}

bool ErreursLues() {
    if (isatty(STDERR_FILENO) != 0) return true;
    const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0) {
        close(terminal);
        return true;
    }
    struct stat s {};
    return fstat(STDERR_FILENO, &s) == 0 && (S_ISFIFO(s.st_mode) || S_ISREG(s.st_mode));
}

bool BoiteMessage(const std::string& texte) {
    // SDL's box does not wrap its text: lines short enough for the screen (its font is about 7 pixels wide).
    const int colonnes = std::max(16, (LargeurEcran() - 60) / 9);
    const std::string lignes = CoupeEnLignes(texte, static_cast<std::size_t>(colonnes));
    // The box waits for its button whatever comes: it is shown by another process, so that SIGTERM and SIGINT,
    // seen here, still end the program (the child and the box go with it).
    SDL_Event e;
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return false;
    struct sigaction note {}, ancienTerm {}, ancienInt {};
    note.sa_handler = NoteSignalPendantBoite;
    sigemptyset(&note.sa_mask);
    SignalPendantBoite = 0;
    sigaction(SIGTERM, &note, &ancienTerm);
    sigaction(SIGINT, &note, &ancienInt);
    const pid_t enfant = fork();
    if (enfant == 0) {
        // A fresh program shows the box: this one's connection to the display is not the child's to use.
        setpgid(0, 0);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        execl("/proc/self/exe", "gazonne", SwitchBoiteSeule, lignes.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (enfant > 0) {
        setpgid(enfant, enfant);
        // Any thread may take the signal (the sound's, for one): the flag is looked at, not the wait's EINTR.
        int etat = 0;
        while (true) {
            const pid_t fini = waitpid(enfant, &etat, WNOHANG);
            if (fini == enfant || (fini < 0 && errno != EINTR)) break;
            if (SignalPendantBoite != 0) {
                kill(-enfant, SIGTERM);
                waitpid(enfant, &etat, 0);
                break;
            }
            SDL_Delay(20);
        }
    } else {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, TitreApplication, lignes.c_str(), nullptr);
    }
    sigaction(SIGTERM, &ancienTerm, nullptr);
    sigaction(SIGINT, &ancienInt, nullptr);
    return SignalPendantBoite == 0;
}

void PrendFocus(TIntro& intro) { SDL_SetWindowInputFocus(static_cast<SDL_Window*>(intro.Fenetre)); }

void DetruitFenetre(TIntro& intro) {
    if (SurWayland() && intro.Fenetre != nullptr) {
        // Destroying a full-screen window on Wayland first leaves full screen and waits for the
        // compositor's answer: seconds from a busy GNOME Shell, longer than the idle watcher grants
        // the saver. The windows go with the connection instead, at the program's end, at once.
        FenetresLaissees = true;
        intro.FenetresSecondaires.clear();
        intro.Fenetre = nullptr;
        return;
    }
    for (void* f : intro.FenetresSecondaires) SDL_DestroyWindow(static_cast<SDL_Window*>(f));
    intro.FenetresSecondaires.clear();
    if (intro.Fenetre != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(intro.Fenetre));
    intro.Fenetre = nullptr;
}

void CacheCurseur(TIntro&) { SDL_ShowCursor(SDL_DISABLE); }

void LibereLogo(TIntro& intro) {
    if (intro.Logo != nullptr) SDL_FreeSurface(static_cast<SDL_Surface*>(intro.Logo));
    intro.Logo = nullptr;
}

int PixelsParPouce() {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0 || vdpi <= 0) return 96;
    return static_cast<int>(vdpi + 0.5f);
}

std::uint32_t GraineDuJour() {
    return static_cast<std::uint32_t>(std::time(nullptr)) ^ (static_cast<std::uint32_t>(getpid()) << 16) ^ SDL_GetTicks();
}


namespace {

// A full-screen window over SDL display `ecran` (0 the main one): borderless, black, above the
// others; captioned "Gazonne", and "Gazonne 2", "Gazonne 3" ... on the other monitors. A GL
// window has depth and stencil buffers only when the main monitor's picture, of the display
// mode's size, is drawn straight into it; the other monitors' pictures are always drawn apart.
SDL_Window* FenetreSurEcran(const TIntro& intro, int ecran, Uint32 drapeaux) {
    int largeur = 800, hauteur = 600;
    SDL_DisplayMode bureau;
    if (SDL_GetDesktopDisplayMode(ecran, &bureau) == 0) {
        largeur = bureau.w;
        hauteur = bureau.h;
    }
    if ((drapeaux & SDL_WINDOW_OPENGL) != 0)
        PrepareAttributsGL(ecran == 0 && largeur == intro.LargeurAffichage && hauteur == intro.HauteurAffichage);
    const std::string titre = ecran == 0 ? TitreApplication : TitreApplication + (" " + std::to_string(ecran + 1));
    // Placed by display number: SDL then puts it, and its full screen, on that display.
    return SDL_CreateWindow(titre.c_str(), SDL_WINDOWPOS_UNDEFINED_DISPLAY(ecran),
                            SDL_WINDOWPOS_UNDEFINED_DISPLAY(ecran), largeur, hauteur, drapeaux);
}

}  // namespace

// The full-screen window on the main monitor; in screen-saver mode one more on every other monitor.
bool CreeFenetre(TIntro& intro) {
    if (intro.Hote.Actif) {
        // A host's window: drawn into at the size it has (app/linux/HotesX11.cpp).
        SDL_Window* hote = CreeFenetreHote(intro.Hote);
        intro.Fenetre = hote;
        if (hote == nullptr) return false;
        SDL_GetWindowSize(hote, &intro.LargeurAffichage, &intro.HauteurAffichage);
        return true;
    }
    Uint32 drapeaux = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_FULLSCREEN_DESKTOP;
    if ((intro.Mode == TModeIntro::EcranDeVeille)) drapeaux |= SDL_WINDOW_OPENGL;
    SDL_Window* fenetre = FenetreSurEcran(intro, 0, drapeaux);
    intro.Fenetre = fenetre;
    if (fenetre == nullptr) return false;
    if (intro.Mode == TModeIntro::EcranDeVeille)
        for (int ecran = 1; ecran < SDL_GetNumVideoDisplays(); ++ecran)
            if (SDL_Window* autre = FenetreSurEcran(intro, ecran, drapeaux)) intro.FenetresSecondaires.push_back(autre);
    if (!(intro.Mode == TModeIntro::EcranDeVeille)) {
        // Nothing else is ever drawn on a full-screen run: black once, and on every exposure,
        // through the window system's own framebuffer (no GL context, no recreated window).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Surface* s = SDL_GetWindowSurface(fenetre)) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
            SDL_UpdateWindowSurface(fenetre);
        }
    }
    SDL_RaiseWindow(fenetre);
    return true;
}

bool DemarrePilote(const std::string& pilote) {
    if (pilote.empty() || pilote == SDL_GetCurrentVideoDriver()) return true;
    SDL_VideoQuit();
    return SDL_VideoInit(pilote.c_str()) == 0;
}

void ChargeLogo(TIntro& intro) {
    const std::string fichier = intro.Chemin.Images + "Logo.bmp";
    std::error_code ec;
    if (!std::filesystem::exists(fichier, ec)) return;
    SDL_Surface* bmp = SDL_LoadBMP(fichier.c_str());
    if (bmp == nullptr) return;
    intro.Logo = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(bmp);
}

// The preview: the logo inside the host window until that window goes away.
void Apercu(TIntro& intro) {
    intro.Terminer = true;  // however it goes, the run ends with the preview
    if (!SessionX()) {
        // The preview draws into another program's X window: a Wayland session has none to give.
        MontreMessage(intro, "pas de serveur X : l'aperçu (/p) n'existe que sous X11");
        intro.CodeSortie = 1;
        return;
    }
    std::uint64_t hote = 0;
    if (intro.Arguments.size() < 2 || !LitNumeroFenetre(intro.Arguments[1], hote) || hote == 0) return;
    if (!FenetreUtilisable(hote)) return;
    TLogo logo;
    auto* bmp = static_cast<SDL_Surface*>(intro.Logo);
    if (bmp != nullptr && bmp->pitch == bmp->w * 4) {
        logo.Largeur = bmp->w;
        logo.Hauteur = bmp->h;
        logo.Pixels = static_cast<std::uint32_t*>(bmp->pixels);
    }
    LanceApercu(hote, logo);
}


namespace {

// The main window or one of the other monitors' windows.
bool EstNotreFenetre(const TIntro& intro, SDL_Window* f) {
    if (f == nullptr) return false;
    if (f == intro.Fenetre) return true;
    return std::find(intro.FenetresSecondaires.begin(), intro.FenetresSecondaires.end(), f) !=
           intro.FenetresSecondaires.end();
}

// Handles one window event.
// Under a host, keys, buttons and focus belong to the host: none of them reaches the match.
bool EvenementDeLHote(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return true;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
        default:
            return false;
    }
}

void TraiteEvenement(TIntro& intro, const SDL_Event& e) {
    if (intro.Hote.Actif && EvenementDeLHote(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            // The window system closes us (window closed, SIGTERM): every wait ends, then the run.
            intro.Moteur.DemandeArret = true;
            intro.Terminer = true;
            break;
        case SDL_KEYDOWN:
            FormKeyDown(intro, e.key.keysym.sym);
            // Escape has no text event: its character goes to the drawing surface once it shows the match.
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                if (intro.DXTimer1.Actif)
                    DXDrawKeyPress(intro, 27);
                else
                    FormKeyPress(intro, 27);
            }
            break;
        case SDL_TEXTINPUT:
            for (const char* p = e.text.text; *p != '\0'; ++p) FormKeyPress(intro, *p);
            break;
        case SDL_MOUSEBUTTONDOWN:
            Trace("souris enfoncee");
            SourisEnfoncee(intro);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                (e.window.event == SDL_WINDOWEVENT_SHOWN && SurWayland())) {
                // Wayland gives the keyboard focus only to a seat that has a keyboard, and no client may
                // ask for it: there the window is active as soon as the compositor shows it.
                intro.Active = true;
                FormActivate(intro);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !SurWayland()) {
                // On Wayland the keyboard leaves the window when the seat loses its keyboard, while the
                // window stays on screen: the match goes on (and a key pressed just before still ends it).
                // Elsewhere the focus may have gone to our window on another monitor: still active then.
                intro.Active = EstNotreFenetre(intro, SDL_GetKeyboardFocus());
            } else if (e.window.event == SDL_WINDOWEVENT_ENTER) {
                Trace("souris entree");  // the pointer is over our window: its buttons reach us now
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED && intro.Mode == TModeIntro::PleinEcran &&
                       intro.Fenetre != nullptr) {
                SDL_UpdateWindowSurface(static_cast<SDL_Window*>(intro.Fenetre));
            }
            break;
        default:
            break;
    }
}

}  // namespace

void TraiteMessagesEnAttente(TIntro& intro) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) TraiteEvenement(intro, e);
}

void AttendMessage(TIntro& intro, std::uint32_t ms) {
    if (intro.Hote.Actif) {
        // Not SDL's wait under a host: while it waits, SDL wakes itself with an X event sent to the
        // window, the host's, which the host may destroy meanwhile; that X error is not ours to catch
        // and ends the program. Short sleeps between the event passes instead (the host holds the input).
        SDL_Delay(std::min<std::uint32_t>(ms, 5));
        TraiteMessagesEnAttente(intro);
        return;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) {
        TraiteEvenement(intro, e);
        TraiteMessagesEnAttente(intro);
    }
}
