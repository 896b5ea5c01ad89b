#pragma once
// An OpenGL context on a Windows window through WGL, and the loader of GL
// functions the renderer needs on Windows (no libepoxy there): a core 3.3
// context when the driver offers one, else whatever the plain context gives.
// Windows types stay in the .cpp: a window is passed as its number.
#include <cstdint>
#include <string>

struct TContexteWgl {
    std::uintptr_t Fenetre = 0;  // HWND drawn into
    void* Dc = nullptr;          // its HDC
    void* Rc = nullptr;          // the HGLRC
    bool Noyau = false;          // a core-profile context of version 3.3 or later
    bool SyncVerticale = false;  // what wglSwapIntervalEXT accepted
    std::string Version;         // GL_VERSION and GL_RENDERER as the driver gives them
    std::string Rendu;
};

// Creates the context on the window and makes it current. False, with the
// reason in erreur, when the window has no usable pixel format or no context
// can be made; the structure is then left empty.
bool CreeContexteWgl(std::uintptr_t fenetre, TContexteWgl& contexte, std::string& erreur);

// Asks for a swap on the vertical blank (1) or none (0); false when the driver refuses.
bool ChoisitSyncVerticaleWgl(TContexteWgl& contexte, bool attendre);

// Shows the back buffer.
void EchangeTamponsWgl(TContexteWgl& contexte);

// Releases the context (the window is the caller's).
void DetruitContexteWgl(TContexteWgl& contexte);

// A GL function by name for the current context: the driver's entry for
// everything past OpenGL 1.1, opengl32.dll's own for 1.1. nullptr when missing.
void* ChargeFonctionGL(const char* nom);
