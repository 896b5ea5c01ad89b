#include "presentation/platform/win32/ContexteWgl.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <GL/gl.h>
#include <GL/wglext.h>

namespace {

// wglGetProcAddress answers these small numbers instead of null on some drivers.
bool EntreeValide(PROC p) {
    const auto v = reinterpret_cast<std::intptr_t>(reinterpret_cast<void*>(reinterpret_cast<void (*)()>(p)));
    return v != 0 && v != 1 && v != 2 && v != 3 && v != -1;
}

template <typename F>
F Fonction(const char* nom) {
    return reinterpret_cast<F>(ChargeFonctionGL(nom));
}

std::string TexteGL(GLenum nom) {
    const GLubyte* t = glGetString(nom);
    return t == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(t));
}

}  // namespace

void* ChargeFonctionGL(const char* nom) {
    PROC p = wglGetProcAddress(nom);
    if (!EntreeValide(p)) {
        HMODULE gl = GetModuleHandleW(L"opengl32.dll");
        p = gl != nullptr ? GetProcAddress(gl, nom) : nullptr;
    }
    return p == nullptr ? nullptr : reinterpret_cast<void*>(reinterpret_cast<void (*)()>(p));
}

bool CreeContexteWgl(std::uintptr_t fenetre, TContexteWgl& c, std::string& erreur) {
    c = TContexteWgl{};
    HWND f = reinterpret_cast<HWND>(fenetre);
    HDC dc = GetDC(f);
    if (dc == nullptr) {
        erreur = "no device context for the window";
        return false;
    }
    if (GetPixelFormat(dc) == 0) {
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 32;
        pfd.cAlphaBits = 8;
        pfd.cDepthBits = 24;
        pfd.cStencilBits = 8;
        pfd.iLayerType = PFD_MAIN_PLANE;
        int format = ChoosePixelFormat(dc, &pfd);
        if (format == 0 || !SetPixelFormat(dc, format, &pfd)) {
            ReleaseDC(f, dc);
            erreur = "no OpenGL pixel format for the window";
            return false;
        }
    }
    HGLRC ancien = wglCreateContext(dc);
    if (ancien == nullptr || !wglMakeCurrent(dc, ancien)) {
        if (ancien != nullptr) wglDeleteContext(ancien);
        ReleaseDC(f, dc);
        erreur = "wglCreateContext failed";
        return false;
    }
    HGLRC rc = ancien;
    auto creeAttributs = Fonction<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB");
    if (creeAttributs != nullptr) {
        const int attributs[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 3,
                                 WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
        HGLRC noyau = creeAttributs(dc, nullptr, attributs);
        if (noyau != nullptr && wglMakeCurrent(dc, noyau)) {
            wglDeleteContext(ancien);
            rc = noyau;
            c.Noyau = true;
        } else {
            if (noyau != nullptr) wglDeleteContext(noyau);
            wglMakeCurrent(dc, ancien);  // keep the plain context
        }
    }
    c.Fenetre = fenetre;
    c.Dc = dc;
    c.Rc = rc;
    c.Version = TexteGL(GL_VERSION);
    c.Rendu = TexteGL(GL_RENDERER);
    return true;
}

bool ChoisitSyncVerticaleWgl(TContexteWgl& c, bool attendre) {
    auto intervalle = Fonction<PFNWGLSWAPINTERVALEXTPROC>("wglSwapIntervalEXT");
    bool bon = intervalle != nullptr && intervalle(attendre ? 1 : 0);
    c.SyncVerticale = bon && attendre;
    return bon;
}

void EchangeTamponsWgl(TContexteWgl& c) {
    if (c.Dc != nullptr) SwapBuffers(static_cast<HDC>(c.Dc));
}

void DetruitContexteWgl(TContexteWgl& c) {
    if (c.Rc != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(static_cast<HGLRC>(c.Rc));
    }
    if (c.Dc != nullptr) ReleaseDC(reinterpret_cast<HWND>(c.Fenetre), static_cast<HDC>(c.Dc));
    c = TContexteWgl{};
}
