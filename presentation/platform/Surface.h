#pragma once
// The drawing surface: one window with an OpenGL context, the 3D scene drawn
// into it, and the "back surface" canvas whose texts, lines and fills are
// drawn over the scene at the flip. The only platform types seen here are
// forward-declared; SDL and GL stay in the .cpp files.
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/platform/Canevas.h"
#include "presentation/platform/Scene.h"

struct SDL_Window;

// A display driver: a readable description and the internal name to select it.
struct TPiloteAffichage {
    std::string Description;
    std::string Nom;
};

struct TModeAffichage {
    int Largeur = 0;
    int Hauteur = 0;
    int Bits = 0;
};

struct TOptionsSurface {
    int Largeur = 800;  // display mode (full screen) or window size
    int Hauteur = 600;
    int Bits = 32;
    bool PleinEcran = false;
    bool AttenteVBL = false;  // flip waits for the vertical blank
    bool Visible = true;
    std::string Pilote;  // SDL video driver name; empty: SDL's own choice
    std::string Titre = "Gazonne";
    // Draw into this existing X window (preview and screen-saver hosts); 0: a new window.
    std::uintptr_t FenetreEtrangere = 0;
    // Draw into this window the shell made (with SDL_WINDOW_OPENGL); nullptr: a new window.
    void* FenetreExistante = nullptr;
    // The picture's resolution (the display mode): the scene is drawn at this size and
    // scaled to the whole window; 0: at the window's own size.
    int LargeurImage = 0;
    int HauteurImage = 0;
    // More windows the shell made (the other monitors), drawn at each flip after the
    // main one: the same scene through the camera SurCameraSecondaire places.
    std::vector<void*> FenetresSecondaires;
};

// Where a picture of largeur x hauteur sits in a window: as large as fits, its
// aspect ratio kept, centred; black bars around it.
struct TCadre {
    int X = 0;
    int Y = 0;  // from the top
    int Largeur = 0;
    int Hauteur = 0;
};
TCadre CadreImage(int largeur, int hauteur, int largeurFenetre, int hauteurFenetre);

// The back buffer's pixels, top row first, RGBA.
struct TImageRVBA {
    int Largeur = 0;
    int Hauteur = 0;
    std::vector<std::uint8_t> Pixels;
};

struct TSurface;
using TEvenementSurface = void (*)(void* contexte, TSurface& surface);
// Places the camera of secondary window k (0 for the first of FenetresSecondaires).
using TCameraSecondaire = void (*)(void* contexte, std::size_t k, TRepere& camera);

struct TSurface {
    TOptionsSurface Options;

    // Events: raised at the end of InitialiseSurface and at the start of FinaliseSurface.
    void* Contexte = nullptr;
    TEvenementSurface SurInitialisation = nullptr;
    TEvenementSurface SurFinalisation = nullptr;
    TCameraSecondaire SurCameraSecondaire = nullptr;  // null: the main window's camera

    // Filled by InitialiseSurface.
    void* Fenetre = nullptr;  // the window drawn into (the platform's own handle)
    void* ContexteGL = nullptr;
    // One context per secondary window, sharing the main one's objects (nullptr: none could
    // be made; the main context draws that window itself).
    std::vector<void*> ContextesSecondaires;
    // What InitialiseSurface had to do another way than asked (a monitor drawn more slowly),
    // for the shell to tell once; empty when all went as asked.
    std::string Avertissement;
    bool FenetreAvecProfondeur = true;  // the window's framebuffer has depth and stencil buffers
    bool FenetreAnous = false;  // we made the window and destroy it
    int Largeur = 0;            // drawable size in pixels
    int Hauteur = 0;
    bool SyncVerticale = false;  // what the driver accepted (it may still not wait: software GL)
    int Rafraichissement = 0;    // the display's refresh rate in hertz; 0: the system does not say
    bool Initialisee = false;

    TScene Scene;        // the retained scene: frames, meshes, lights, camera
    TCanevas FondEcran;  // the back surface: drawn over the scene at the flip, then emptied
    TCouleur CouleurRemplissage{0, 0, 0};
    TImageRVBA* Capture = nullptr;  // when set, every flip reads its finished picture into it

    void* Interne = nullptr;  // GL programs and buffers of the renderer
};

// The video drivers that can show a full-screen screen saver in the running session
// (description, name), for the configuration dialog.
std::vector<TPiloteAffichage> ListePilotes();
// True when the driver shows a picture here: X11 with a display, Wayland with a compositor,
// KMS/DRM on a console outside any desktop; never the offscreen, dummy or evdev drivers.
bool PiloteVisible(const std::string& nom);

// The display modes of screen `ecran` (Xvfb offers one: its own size).
std::vector<TModeAffichage> ListeModes(int ecran = 0);

// The GL attributes of a window to be drawn into (SDL chooses its visual when it is
// made): double-buffered colour, and depth and stencil buffers only when the scene
// is drawn straight into it (the picture's resolution is the window's). A window
// that shows a scaled picture needs none: the scene has its own, off screen.
// Call before making a window with SDL_WINDOW_OPENGL for the surface.
void PrepareAttributsGL(bool profondeur);

// Opens the window and the GL context, makes the scene, raises SurInitialisation.
// Returns false with a message when the display mode or the context is unusable.
bool InitialiseSurface(TSurface& surface, std::string* erreur = nullptr);

// Raises SurFinalisation, releases the scene, the context and our window. Safe to call twice.
void FinaliseSurface(TSurface& surface);

// Empties the scene, giving back the GL buffers and textures of its meshes.
void VideScene(TSurface& surface);

// Vertical sync on or off; returns what the driver accepted (Xvfb: always off).
bool DefinitSyncVerticale(TSurface& surface, bool active);

// The render step: clear, draw the background image, the meshes and their shadows.
void EtapeRendu(TSurface& surface);

// Fills the back surface with a colour (the next render step clears with it).
void RemplirFond(TSurface& surface, TCouleur couleur);

// Draws a picture at its own size, its top-left corner at (x, y), over what is in the back buffer.
void DessineImage(TSurface& surface, TTexture& image, int x, int y);

// Draws a canvas (texts, lines, fills) over what is in the back buffer.
void DessineCanevas(TSurface& surface, const TCanevas& canevas);

// The back buffer as drawn so far.
TImageRVBA LitImageSurface(TSurface& surface);

// Shows the back buffer: draws and empties FondEcran, then swaps. With `capture`,
// the finished picture is read back just before the swap.
void Flip(TSurface& surface, TImageRVBA* capture = nullptr);

// What the renderer did since the surface was initialised.
struct TStatistiquesRendu {
    std::uint64_t Images = 0;             // flips
    std::uint64_t TextesRasterises = 0;   // strings turned into textures (each is then reused while shown)
    std::uint64_t AppelsDessin = 0;       // draw calls of the last frame
};
TStatistiquesRendu StatistiquesRendu(const TSurface& surface);

// PNG files (8-bit RGBA).
bool EcritPng(const std::string& chemin, const TImageRVBA& image, std::string* erreur = nullptr);
bool LitPng(const std::string& chemin, TImageRVBA& image, std::string* erreur = nullptr);
