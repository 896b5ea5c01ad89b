// Checks of the WGL context under Wine, run by scripts/test-windows.sh: on a
// top-level window and on a child of a host window (the screen-saver preview's
// case), a context is made, GL functions past 1.1 load, a shader compiles,
// and a cleared back buffer reads back with the colour it was cleared to.
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "presentation/platform/win32/ContexteWgl.h"

namespace {

// Counts the checks that failed; main turns a non-zero count into exit status 1.
int Echecs = 0;

// Prints "ok NAME" or "ECHEC NAME", adding ": detail" only when a detail was given. Echecs rises
// only on failure.
void Verifie(bool condition, const std::string& nom, const std::string& detail = {}) {
    std::printf("%s %s%s%s\n", condition ? "ok" : "ECHEC", nom.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    if (!condition) ++Echecs;
}

// Casts the untyped pointer from ChargeFonctionGL to the function-pointer type F. A null result
// stays null, so callers can test it before calling.
template <typename F>
F Fonction(const char* nom) {
    return reinterpret_cast<F>(ChargeFonctionGL(nom));
}

// Every message goes to default handling, since the windows exist only to carry a device context
// for WGL.
LRESULT CALLBACK Procedure(HWND f, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(f, m, w, l); }

// Makes a window of the class registered in main at (0, 0). With a parent it is a visible child,
// otherwise a visible frameless popup. The clip styles are the ones OpenGL expects on a window
// that gets a pixel format.
HWND Fenetre(HWND parent, int largeur, int hauteur) {
    DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    return CreateWindowExW(0, L"GazonneWgl", L"Gazonne WGL", style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, largeur,
                           hauteur, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Drains the thread's queue without blocking, so creation and show messages are handled before a
// context is made on the window.
void Pompe() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

// Runs every check on one window, in the order a program would use it: make a context, load
// functions, compile a shader, clear and read back, swap, then release. It returns right after a
// failed creation because every later step needs a current context.
void Essaie(const char* nom, HWND f, int largeur, int hauteur) {
    Pompe();
    TContexteWgl c;
    std::string erreur;
    bool cree = CreeContexteWgl(reinterpret_cast<std::uintptr_t>(f), c, erreur);
    Verifie(cree, std::string(nom) + ": context", erreur);
    if (!cree) return;
    std::printf("   %s: GL %s on %s%s\n", nom, c.Version.c_str(), c.Rendu.c_str(), c.Noyau ? ", core profile" : "");
    Verifie(c.Noyau, std::string(nom) + ": core profile 3.3 or later");
    // Vertical sync is turned off, and whether that succeeds is not checked.
    ChoisitSyncVerticaleWgl(c, false);  // Xvfb has no vertical blank: either answer is fine

    // These entry points come after GL 1.1, so they are reached through ChargeFonctionGL rather
    // than as opengl32 exports. glGenVertexArrays is only checked for being non-null and is never
    // called.
    auto creeShader = Fonction<PFNGLCREATESHADERPROC>("glCreateShader");
    auto source = Fonction<PFNGLSHADERSOURCEPROC>("glShaderSource");
    auto compile = Fonction<PFNGLCOMPILESHADERPROC>("glCompileShader");
    auto etat = Fonction<PFNGLGETSHADERIVPROC>("glGetShaderiv");
    auto detruit = Fonction<PFNGLDELETESHADERPROC>("glDeleteShader");
    auto tableaux = Fonction<PFNGLGENVERTEXARRAYSPROC>("glGenVertexArrays");
    Verifie(creeShader && source && compile && etat && detruit && tableaux, std::string(nom) + ": functions past 1.1");
    // The loader must also resolve a plain 1.1 name, not only extension functions.
    Verifie(ChargeFonctionGL("glClear") != nullptr, std::string(nom) + ": 1.1 function from opengl32");
    Verifie(ChargeFonctionGL("glPasUneFonction") == nullptr, std::string(nom) + ": unknown name gives null");
    if (creeShader && source && compile && etat && detruit) {
        // A minimal GLSL 330 core fragment shader. Only its compile status is checked, and it is
        // deleted without being linked.
        const char* texte = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0, 0.5, 0.25, 1.0); }\n";
        GLuint s = creeShader(GL_FRAGMENT_SHADER);
        source(s, 1, &texte, nullptr);
        compile(s);
        GLint compile_ok = 0;
        etat(s, GL_COMPILE_STATUS, &compile_ok);
        Verifie(compile_ok == GL_TRUE, std::string(nom) + ": shader compiles");
        detruit(s);
    }

    glViewport(0, 0, largeur, hauteur);
    // The clear colour becomes bytes 0.25*255 = 63.75 → 64, 0.5*255 = 127.5 → 128 and 0.75*255 =
    // 191.25 → 191. The ±1 tolerance in proche absorbs rounding either way.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    unsigned char p[4] = {0, 0, 0, 0};
    // The back buffer is read before EchangeTamponsWgl, because its contents after a swap are not
    // defined.
    glReadBuffer(GL_BACK);
    // Reads the single centre pixel, for example (80, 60) on the 160×120 window.
    glReadPixels(largeur / 2, hauteur / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    auto proche = [](int a, int b) { return std::abs(a - b) <= 1; };
    Verifie(proche(p[0], 64) && proche(p[1], 128) && proche(p[2], 191) && glGetError() == GL_NO_ERROR,
            std::string(nom) + ": cleared colour reads back",
            std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]));
    EchangeTamponsWgl(c);
    DetruitContexteWgl(c);
    // Release is judged by DetruitContexteWgl having reset both handles in c to null.
    Verifie(c.Rc == nullptr && c.Dc == nullptr, std::string(nom) + ": released");
}

}  // namespace

int main() {
    WNDCLASSW classe{};
    // CS_OWNDC gives each window a device context of its own, so the pixel format and context stay
    // bound to the same DC. The class is registered once and serves both cases.
    classe.style = CS_OWNDC;
    classe.lpfnWndProc = Procedure;
    classe.hInstance = GetModuleHandleW(nullptr);
    classe.lpszClassName = L"GazonneWgl";
    RegisterClassW(&classe);

    HWND principale = Fenetre(nullptr, 160, 120);
    Verifie(principale != nullptr, "top-level window");
    if (principale != nullptr) Essaie("top-level", principale, 160, 120);

    // The host is itself a top-level popup, and the child covers it at the same 152×112 size.
    HWND hote = Fenetre(nullptr, 152, 112);
    HWND enfant = hote != nullptr ? Fenetre(hote, 152, 112) : nullptr;
    Verifie(enfant != nullptr, "child of a host window");
    if (enfant != nullptr) Essaie("child", enfant, 152, 112);

    // The child is destroyed before its host, then the top-level window.
    if (enfant) DestroyWindow(enfant);
    if (hote) DestroyWindow(hote);
    if (principale) DestroyWindow(principale);
    std::printf("%s: %d failure(s)\n", Echecs == 0 ? "passed" : "FAILED", Echecs);
    return Echecs == 0 ? 0 : 1;
}
