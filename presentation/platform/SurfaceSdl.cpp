// The drawing surface on Linux: SDL window, OpenGL 3.3 core context through
// libepoxy, text rasterised with SDL_ttf, PNG files with libpng. The renderer
// itself is Rendu.cpp.
#include "presentation/platform/Surface.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include "presentation/platform/GL.h"
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "presentation/platform/Polices.h"
#include "presentation/platform/Rendu.h"

namespace {

SDL_Window* FenetreSdl(const TSurface& s) { return static_cast<SDL_Window*>(s.Fenetre); }

std::string DescriptionPilote(const std::string& nom) {
    if (nom == "x11") return "X Window System";
    if (nom == "wayland") return "Wayland";
    if (nom == "KMSDRM") return "Linux KMS/DRM (console)";
    if (nom == "offscreen") return "Offscreen (no window)";
    if (nom == "dummy") return "Dummy (no picture)";
    if (nom == "evdev") return "Linux evdev";
    if (nom == "windows") return "Windows";
    return nom;
}

// True when the scene is drawn straight into a window of this size: the picture's resolution
// is the window's, or none is set.
bool AuModeDeLaFenetre(const TOptionsSurface& o, int largeur, int hauteur) {
    return o.LargeurImage <= 0 || o.HauteurImage <= 0 || (o.LargeurImage == largeur && o.HauteurImage == hauteur);
}

// True when the current context's window framebuffer has depth and stencil buffers.
bool AvecProfondeur() {
    int profondeur = 0, pochoir = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &profondeur);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &pochoir);
    return profondeur > 0 && pochoir > 0;
}

// A context for each secondary window, sharing the main one's objects, without vertical
// sync (the main window's swap paces the frames); the main context is current again after.
// A window whose context cannot be made is drawn by the main context instead, made current
// on it and back every frame (slower: the driver makes the window's buffers again each
// time); Avertissement says why, once. GAZONNE_SANS_PARTAGE_GL refuses every such context,
// for the tests of that way.
void CreeContextesSecondaires(TSurface& s) {
    const bool refuse = std::getenv("GAZONNE_SANS_PARTAGE_GL") != nullptr;
    PrepareAttributsGL(false);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    std::string echecs;
    for (std::size_t k = 0; k < s.Options.FenetresSecondaires.size(); ++k) {
        auto* f = static_cast<SDL_Window*>(s.Options.FenetresSecondaires[k]);
        SDL_GLContext c = f != nullptr && !refuse ? SDL_GL_CreateContext(f) : nullptr;
        if (c != nullptr) SDL_GL_SetSwapInterval(0);
        if (c == nullptr && f != nullptr)
            echecs += (echecs.empty() ? "" : ", ") + std::to_string(k + 2) + " (" +
                      (refuse ? std::string("GAZONNE_SANS_PARTAGE_GL") : std::string(SDL_GetError())) + ")";
        s.ContextesSecondaires.push_back(c);
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!echecs.empty())
        s.Avertissement = "pas de contexte OpenGL partagé pour l'écran " + echecs +
                          " ; dessiné par le contexte principal, plus lentement";
    RendCourant(s);
}

// Secondary window k's context: its own, else the main one.
SDL_GLContext ContexteSecondaire(const TSurface& s, std::size_t k) {
    return static_cast<SDL_GLContext>(s.ContextesSecondaires[k] != nullptr ? s.ContextesSecondaires[k] : s.ContexteGL);
}

}  // namespace

void ActualiseTaille(TSurface& s) {
    if (s.Fenetre != nullptr) SDL_GL_GetDrawableSize(FenetreSdl(s), &s.Largeur, &s.Hauteur);
}

void RendCourant(TSurface& s) { SDL_GL_MakeCurrent(FenetreSdl(s), static_cast<SDL_GLContext>(s.ContexteGL)); }

void EchangeTampons(TSurface& s) { SDL_GL_SwapWindow(FenetreSdl(s)); }

bool TailleSecondaire(TSurface& s, std::size_t k, int& largeur, int& hauteur) {
    if (k >= s.ContextesSecondaires.size() || s.Options.FenetresSecondaires[k] == nullptr) return false;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(s.Options.FenetresSecondaires[k]), &largeur, &hauteur);
    return true;
}

bool RendCourantSecondaire(TSurface& s, std::size_t k) {
    return k < s.ContextesSecondaires.size() && s.Options.FenetresSecondaires[k] != nullptr &&
           SDL_GL_MakeCurrent(static_cast<SDL_Window*>(s.Options.FenetresSecondaires[k]), ContexteSecondaire(s, k)) == 0;
}

void EchangeTamponsSecondaire(TSurface& s, std::size_t k) {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(s.Options.FenetresSecondaires[k]));
}

bool RasteriseTexte(const TPolice& police, const std::string& texte, TImageRVBA& image) {
    TTF_Font* f = OuvrePolice(police);
    if (f == nullptr) return false;
    SDL_Surface* brute = TTF_RenderUTF8_Blended(f, texte.c_str(), SDL_Color{255, 255, 255, 255});
    if (brute == nullptr) return false;
    SDL_Surface* rvba = SDL_ConvertSurfaceFormat(brute, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(brute);
    if (rvba == nullptr) return false;
    image.Largeur = rvba->w;
    image.Hauteur = rvba->h;
    image.Pixels.resize(static_cast<std::size_t>(rvba->w) * static_cast<std::size_t>(rvba->h) * 4);
    SDL_LockSurface(rvba);
    for (int y = 0; y < rvba->h; ++y)
        std::memcpy(image.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rvba->w) * 4,
                    static_cast<const std::uint8_t*>(rvba->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(rvba->pitch),
                    static_cast<std::size_t>(rvba->w) * 4);
    SDL_UnlockSurface(rvba);
    SDL_FreeSurface(rvba);
    return true;
}

// ---------------------------------------------------------------- public

void PrepareAttributsGL(bool profondeur) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, profondeur ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, profondeur ? 8 : 0);
}

bool PiloteVisible(const std::string& nom) {
    const auto defini = [](const char* variable) {
        const char* v = std::getenv(variable);
        return v != nullptr && *v != '\0';
    };
    const bool x11 = defini("DISPLAY"), wayland = defini("WAYLAND_DISPLAY");
    if (nom == "x11") return x11;
    if (nom == "wayland") return wayland;
    if (nom == "KMSDRM") return !x11 && !wayland;
    return false;
}

std::vector<TPiloteAffichage> ListePilotes() {
    std::vector<TPiloteAffichage> liste;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* nom = SDL_GetVideoDriver(i);
        if (nom != nullptr && PiloteVisible(nom)) liste.push_back({DescriptionPilote(nom), nom});
    }
    return liste;
}

std::vector<TModeAffichage> ListeModes(int ecran) {
    std::vector<TModeAffichage> modes;
    bool initialise = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (initialise && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return modes;
    int n = SDL_GetNumDisplayModes(ecran);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(ecran, i, &m) == 0)
            modes.push_back({m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format))});
    }
    if (initialise) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return modes;
}

bool InitialiseSurface(TSurface& s, std::string* erreur) {
    auto echec = [&](const std::string& message) {
        if (erreur != nullptr) *erreur = message;
        FinaliseSurface(s);
        return false;
    };
    if (s.Initialisee) return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        std::string pilotes = s.Options.Pilote;
        // Left to itself SDL would fall back to a driver that shows nothing (offscreen) when the display
        // cannot be reached: only the ones that show are tried, and the failure is told.
        for (const TPiloteAffichage& p : pilotes.empty() && std::getenv("SDL_VIDEODRIVER") == nullptr ? ListePilotes()
                                                                                                       : std::vector<TPiloteAffichage>{})
            pilotes += (pilotes.empty() ? "" : ",") + p.Nom;
        if (!pilotes.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, pilotes.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return echec(std::string("video: ") + SDL_GetError());
    }
    PrepareAttributsGL(AuModeDeLaFenetre(s.Options, s.Options.Largeur, s.Options.Hauteur));

    if (s.Options.FenetreExistante != nullptr) {
        s.Fenetre = s.Options.FenetreExistante;
        s.FenetreAnous = false;
    } else if (s.Options.FenetreEtrangere != 0) {
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
        s.Fenetre = SDL_CreateWindowFrom(reinterpret_cast<const void*>(s.Options.FenetreEtrangere));
        s.FenetreAnous = s.Fenetre != nullptr;
    } else {
        Uint32 drapeaux = SDL_WINDOW_OPENGL | (s.Options.Visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
        if (s.Options.PleinEcran) drapeaux |= SDL_WINDOW_FULLSCREEN;
        s.Fenetre = SDL_CreateWindow(s.Options.Titre.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     s.Options.Largeur, s.Options.Hauteur, drapeaux);
        s.FenetreAnous = s.Fenetre != nullptr;
        if (s.Fenetre != nullptr && s.Options.PleinEcran) {
            SDL_DisplayMode voulu{SDL_PIXELFORMAT_UNKNOWN, s.Options.Largeur, s.Options.Hauteur, 0, nullptr};
            SDL_DisplayMode proche{};
            int ecran = SDL_GetWindowDisplayIndex(FenetreSdl(s));
            if (SDL_GetClosestDisplayMode(ecran < 0 ? 0 : ecran, &voulu, &proche) == nullptr ||
                SDL_SetWindowDisplayMode(FenetreSdl(s), &proche) != 0)
                return echec("display mode " + std::to_string(s.Options.Largeur) + "x" +
                             std::to_string(s.Options.Hauteur) + " unusable: " + SDL_GetError());
        }
    }
    if (s.Fenetre == nullptr) return echec(std::string("window: ") + SDL_GetError());
    // The context's buffers follow the attributes it is made with, whatever the window's visual.
    int largeur = 0, hauteur = 0;
    SDL_GetWindowSize(FenetreSdl(s), &largeur, &hauteur);
    PrepareAttributsGL(AuModeDeLaFenetre(s.Options, largeur, hauteur));
    s.ContexteGL = SDL_GL_CreateContext(FenetreSdl(s));
    if (s.ContexteGL == nullptr) return echec(std::string("OpenGL 3.3: ") + SDL_GetError());
    RendCourant(s);
    ActualiseTaille(s);
    s.FenetreAvecProfondeur = AvecProfondeur();
    DefinitSyncVerticale(s, s.Options.AttenteVBL);
    SDL_DisplayMode mode{};
    const int ecran = SDL_GetWindowDisplayIndex(FenetreSdl(s));
    s.Rafraichissement = SDL_GetCurrentDisplayMode(ecran < 0 ? 0 : ecran, &mode) == 0 ? mode.refresh_rate : 0;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return echec(std::string("fonts: ") + TTF_GetError());
    std::string message;
    if (!CreeRendu(s, &message)) return echec(message);
    CreeContextesSecondaires(s);
    s.Initialisee = true;
    if (s.SurInitialisation != nullptr) s.SurInitialisation(s.Contexte, s);
    return true;
}

void FinaliseSurface(TSurface& s) {
    if (s.Initialisee && s.SurFinalisation != nullptr) s.SurFinalisation(s.Contexte, s);
    s.Initialisee = false;
    if (s.ContexteGL != nullptr) {
        for (void* c : s.ContextesSecondaires)
            if (c != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c));
        s.ContextesSecondaires.clear();
        s.Avertissement.clear();
        RendCourant(s);
        DetruitRendu(s);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(s.ContexteGL));
        s.ContexteGL = nullptr;
    } else {
        OublieRendu(s);
    }
    s.Scene.Vide();
    VideCanevas(s.FondEcran);
    if (s.Fenetre != nullptr && s.FenetreAnous) SDL_DestroyWindow(FenetreSdl(s));
    s.Fenetre = nullptr;
    s.FenetreAnous = false;
}

bool DefinitSyncVerticale(TSurface& s, bool active) {
    s.Options.AttenteVBL = active;
    // A driver without vertical sync (Xvfb) refuses: that is "off", not an error.
    s.SyncVerticale = SDL_GL_SetSwapInterval(active ? 1 : 0) == 0 && active;
    return s.SyncVerticale;
}


bool EcritPng(const std::string& chemin, const TImageRVBA& image, std::string* erreur) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Largeur);
    png.height = static_cast<png_uint_32>(image.Hauteur);
    png.format = PNG_FORMAT_RGBA;
    if (image.Largeur <= 0 || image.Hauteur <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Largeur) * static_cast<std::size_t>(image.Hauteur) * 4) {
        if (erreur != nullptr) *erreur = "empty picture";
        return false;
    }
    if (!png_image_write_to_file(&png, chemin.c_str(), 0, image.Pixels.data(), 0, nullptr)) {
        if (erreur != nullptr) *erreur = chemin + ": " + png.message;
        return false;
    }
    return true;
}

bool LitPng(const std::string& chemin, TImageRVBA& image, std::string* erreur) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, chemin.c_str())) {
        if (erreur != nullptr) *erreur = chemin + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image.Largeur = static_cast<int>(png.width);
    image.Hauteur = static_cast<int>(png.height);
    image.Pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
        if (erreur != nullptr) *erreur = chemin + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

