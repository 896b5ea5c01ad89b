// The drawing surface on Windows: a window (the shell's, a child of a host
// window, or our own), an OpenGL context through WGL with the GL table filled
// by wglGetProcAddress, and text rasterised by GDI into a bitmap. The renderer
// itself is Rendu.cpp, the same as on Linux.
#include "presentation/platform/win32/FonctionsGL.h"

#include <cstring>

#include "presentation/platform/Rendu.h"
#include "presentation/platform/Surface.h"
#include "presentation/platform/win32/ContexteWgl.h"
#include "presentation/platform/win32/PolicesWin32.h"

namespace {

// Name registered by EnregistreClasse and passed to both CreateWindowExW calls in
// InitialiseSurface; a window adopted through FenetreExistante keeps its own class and does not go
// through ProcedureSurface.
constexpr const wchar_t* ClasseSurface = L"GazonneSurface";

TContexteWgl* Wgl(TSurface& s) { return static_cast<TContexteWgl*>(s.ContexteGL); }
HWND FenetreDe(const TSurface& s) { return static_cast<HWND>(s.Fenetre); }

LRESULT CALLBACK ProcedureSurface(HWND f, UINT message, WPARAM w, LPARAM l) {
    // A nonzero reply tells the system the background is already erased, so nothing is painted
    // over the GL frame between two swaps.
    if (message == WM_ERASEBKGND) return 1;
    // The preview, a child of the settings' window: no pointer over it.
    if (message == WM_SETCURSOR && (GetWindowLongPtrW(f, GWL_STYLE) & WS_CHILD) != 0) {
        SetCursor(nullptr);
        return TRUE;
    }
    // Keys and mouse go to the window that owns the surface (the shell's), as on the real program.
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)) {
        // Forwarding happens only when the parent runs on this thread, since SendMessageW to
        // another thread waits for it; a top-level surface has no parent and falls through to
        // DefWindowProcW.
        HWND parent = GetParent(f);
        if (parent != nullptr && GetWindowThreadProcessId(parent, nullptr) == GetCurrentThreadId())
            return SendMessageW(parent, message, w, l);
    }
    return DefWindowProcW(f, message, w, l);
}

bool EnregistreClasse() {
    // The flag stays false after a failed registration, so the next call tries again.
    static bool fait = false;
    if (fait) return true;
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    // CS_OWNDC gives each window one device context for its whole life, which the WGL context is
    // bound to and which keeps its pixel format.
    c.style = CS_OWNDC;
    c.lpfnWndProc = ProcedureSurface;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = ClasseSurface;
    fait = RegisterClassExW(&c) != 0;
    return fait;
}

}  // namespace

// Keeps the previous size when there is no window or GetClientRect fails; the client rectangle
// starts at 0,0, so right and bottom are the size.
void ActualiseTaille(TSurface& s) {
    RECT r;
    if (s.Fenetre != nullptr && GetClientRect(FenetreDe(s), &r)) {
        s.Largeur = r.right - r.left;
        s.Hauteur = r.bottom - r.top;
    }
}

void RendCourant(TSurface& s) {
    // Does nothing before InitialiseSurface attaches the context or after FinaliseSurface deletes
    // it.
    if (TContexteWgl* c = Wgl(s)) wglMakeCurrent(static_cast<HDC>(c->Dc), static_cast<HGLRC>(c->Rc));
}

void EchangeTampons(TSurface& s) {
    if (TContexteWgl* c = Wgl(s)) EchangeTamponsWgl(*c);
}

// The other monitors' windows share the main window's context: each gets its pixel format
// once (the same one, so the context may be made current on it).
namespace {

// Returns the DC of secondary window k ready for the main context, or nullptr when there is no
// context, k is out of range, the entry is null or the format cannot be copied.
HDC DcSecondaire(TSurface& s, std::size_t k) {
    TContexteWgl* c = Wgl(s);
    if (c == nullptr || k >= s.Options.FenetresSecondaires.size()) return nullptr;
    HWND f = static_cast<HWND>(s.Options.FenetresSecondaires[k]);
    HDC dc = f != nullptr ? GetDC(f) : nullptr;  // the class's own DC: nothing to release
    if (dc == nullptr) return nullptr;
    // A window's pixel format can be set only once, so it is copied only while GetPixelFormat
    // still reports none; using the main DC's own format index is what lets one HGLRC be current
    // on either window.
    if (GetPixelFormat(dc) == 0) {
        const int format = GetPixelFormat(static_cast<HDC>(c->Dc));
        PIXELFORMATDESCRIPTOR pfd{};
        if (format == 0 || !DescribePixelFormat(static_cast<HDC>(c->Dc), format, sizeof pfd, &pfd) ||
            !SetPixelFormat(dc, format, &pfd))
            return nullptr;
    }
    return dc;
}

}  // namespace

// Calling DcSecondaire first also gives the window its pixel format; on failure largeur and
// hauteur are left unchanged.
bool TailleSecondaire(TSurface& s, std::size_t k, int& largeur, int& hauteur) {
    RECT r{};
    if (DcSecondaire(s, k) == nullptr || !GetClientRect(static_cast<HWND>(s.Options.FenetresSecondaires[k]), &r))
        return false;
    largeur = r.right - r.left;
    hauteur = r.bottom - r.top;
    return true;
}

bool RendCourantSecondaire(TSurface& s, std::size_t k) {
    HDC dc = DcSecondaire(s, k);
    // Wgl(s) is non-null here, as DcSecondaire returns nullptr without a context; RendCourant must
    // be called afterwards to draw to the main window again.
    return dc != nullptr && wglMakeCurrent(dc, static_cast<HGLRC>(Wgl(s)->Rc));
}

void EchangeTamponsSecondaire(TSurface& s, std::size_t k) {
    if (HWND f = static_cast<HWND>(s.Options.FenetresSecondaires[k])) SwapBuffers(GetDC(f));
}

// Measures the UTF-16 form of the text with the GDI font, draws it white on black into a 32-bit
// top-down DIB and returns an all-white RGBA image whose alpha is the coverage; false on an empty
// measure or any GDI failure.
bool RasteriseTexte(const TPolice& police, const std::string& texte, TImageRVBA& image) {
    HFONT f = PoliceGdi(police);
    if (f == nullptr) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return false;
    // The previous font is kept so it is selected back before DeleteDC.
    HGDIOBJ ancienne = SelectObject(dc, f);
    const std::wstring large = LargeUtf8(texte);
    SIZE taille{};
    GetTextExtentPoint32W(dc, large.c_str(), static_cast<int>(large.size()), &taille);
    bool ok = false;
    if (taille.cx > 0 && taille.cy > 0) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = taille.cx;
        bi.bmiHeader.biHeight = -taille.cy;  // top row first
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP b = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (b != nullptr && bits != nullptr) {
            HGDIOBJ ancienBitmap = SelectObject(dc, b);
            // Black everywhere makes undrawn pixels get alpha 0; rows are 4 bytes per pixel with
            // no padding, as 32-bit rows are always DWORD aligned.
            std::memset(bits, 0, static_cast<std::size_t>(taille.cx) * static_cast<std::size_t>(taille.cy) * 4);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 255, 255));
            TextOutW(dc, 0, 0, large.c_str(), static_cast<int>(large.size()));
            // Makes GDI finish drawing before the bits are read straight from memory.
            GdiFlush();
            image.Largeur = taille.cx;
            image.Hauteur = taille.cy;
            // Every byte starts at 255, so colour stays white and only byte 3 of each pixel is
            // overwritten below.
            image.Pixels.assign(static_cast<std::size_t>(taille.cx) * static_cast<std::size_t>(taille.cy) * 4, 255);
            // White on black drawn by GDI: the grey level is the coverage.
            const auto* p = static_cast<const std::uint8_t*>(bits);
            // Alpha is the largest of the three colour bytes, so per-channel antialiasing still
            // gives one value: bytes 40, 90, 70 give alpha 90.
            for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
                std::uint8_t a = p[i];
                if (p[i + 1] > a) a = p[i + 1];
                if (p[i + 2] > a) a = p[i + 2];
                image.Pixels[i + 3] = a;
            }
            SelectObject(dc, ancienBitmap);
            ok = true;
        }
        // The image already holds its own copy, so the DIB can go.
        if (b != nullptr) DeleteObject(b);
    }
    SelectObject(dc, ancienne);
    DeleteDC(dc);
    return ok;
}

std::vector<TPiloteAffichage> ListePilotes() {
    std::vector<TPiloteAffichage> liste;
    DISPLAY_DEVICEW d{};
    d.cb = sizeof d;
    // Stops at the first index EnumDisplayDevicesW rejects; each kept adapter gives its
    // description and device name in UTF-8.
    for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &d, 0); ++i) {
        if (d.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)
            liste.push_back({Utf8Large(d.DeviceString), Utf8Large(d.DeviceName)});
        // The structure is cleared and cb restored each round so nothing from the previous device
        // carries over.
        d = DISPLAY_DEVICEW{};
        d.cb = sizeof d;
    }
    return liste;
}

// Every display device attached to the desktop shows a picture.
bool PiloteVisible(const std::string&) { return true; }

// The argument is ignored: modes come from the current display (null device name), and modes
// differing only in refresh rate give equal entries.
std::vector<TModeAffichage> ListeModes(int) {
    std::vector<TModeAffichage> modes;
    DEVMODEW m{};
    m.dmSize = sizeof m;
    for (DWORD i = 0; EnumDisplaySettingsW(nullptr, i, &m); ++i) {
        modes.push_back({static_cast<int>(m.dmPelsWidth), static_cast<int>(m.dmPelsHeight), static_cast<int>(m.dmBitsPerPel)});
        m = DEVMODEW{};
        m.dmSize = sizeof m;
    }
    return modes;
}

// Builds window, WGL context, GL table, vertical sync, refresh rate and renderer in that order,
// then runs SurInitialisation; any failure stores its message and calls FinaliseSurface through
// echec, and a second call on an initialised surface does nothing.
bool InitialiseSurface(TSurface& s, std::string* erreur) {
    auto echec = [&](const std::string& message) {
        if (erreur != nullptr) *erreur = message;
        FinaliseSurface(s);
        return false;
    };
    if (s.Initialisee) return true;
    if (!EnregistreClasse()) return echec("window class");
    const std::wstring titre = LargeUtf8(s.Options.Titre);
    // An adopted window comes first, then a child of a foreign host, then a new top-level window;
    // FenetreAnous marks ownership so FinaliseSurface destroys only windows made here.
    if (s.Options.FenetreExistante != nullptr) {
        s.Fenetre = s.Options.FenetreExistante;
        s.FenetreAnous = false;
    } else if (s.Options.FenetreEtrangere != 0) {
        // A child covering the host's client area.
        HWND hote = reinterpret_cast<HWND>(s.Options.FenetreEtrangere);
        RECT r{};
        GetClientRect(hote, &r);
        s.Fenetre = CreateWindowExW(0, ClasseSurface, titre.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                    r.right - r.left, r.bottom - r.top, hote, nullptr, GetModuleHandleW(nullptr), nullptr);
        s.FenetreAnous = s.Fenetre != nullptr;
    } else {
        int largeur = s.Options.Largeur, hauteur = s.Options.Hauteur, x = CW_USEDEFAULT, y = CW_USEDEFAULT;
        DWORD style = WS_OVERLAPPEDWINDOW, styleEtendu = 0;
        // Full screen is a topmost borderless popup at 0,0 with the primary screen's size.
        if (s.Options.PleinEcran) {
            style = WS_POPUP;
            styleEtendu = WS_EX_TOPMOST;
            x = y = 0;
            largeur = GetSystemMetrics(SM_CXSCREEN);
            hauteur = GetSystemMetrics(SM_CYSCREEN);
        } else {
            // Largeur and Hauteur are the client size, so the rectangle is grown by the frame and
            // caption before it becomes the outer size.
            RECT r{0, 0, largeur, hauteur};
            AdjustWindowRectEx(&r, style, FALSE, styleEtendu);
            largeur = r.right - r.left;
            hauteur = r.bottom - r.top;
        }
        s.Fenetre = CreateWindowExW(styleEtendu, ClasseSurface, titre.c_str(), style, x, y, largeur, hauteur, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        s.FenetreAnous = s.Fenetre != nullptr;
        if (s.Fenetre != nullptr && s.Options.Visible) ShowWindow(FenetreDe(s), SW_SHOW);
    }
    if (s.Fenetre == nullptr) return echec("window: cannot be created");
    // Attached to s before CreeContexteWgl so that echec's FinaliseSurface finds and deletes it on
    // failure.
    auto* contexte = new TContexteWgl;
    s.ContexteGL = contexte;
    std::string message;
    if (!CreeContexteWgl(reinterpret_cast<std::uintptr_t>(s.Fenetre), *contexte, message)) return echec("OpenGL: " + message);
    const char* manquante = nullptr;
    // Loaded only once the context exists, as wglGetProcAddress answers for the current context;
    // manquante names the first missing entry.
    if (!ChargeFonctionsGL(&manquante)) return echec(std::string("OpenGL 3.3: no ") + manquante);
    ActualiseTaille(s);
    DefinitSyncVerticale(s, s.Options.AttenteVBL);
    // 0 and 1 stand for the hardware's default rate, which the system does not name.
    HDC dc = GetDC(FenetreDe(s));
    const int hertz = dc != nullptr ? GetDeviceCaps(dc, VREFRESH) : 0;
    if (dc != nullptr) ReleaseDC(FenetreDe(s), dc);
    // A reading of 60 is kept as 60; 0, 1 or no DC give 0.
    s.Rafraichissement = hertz > 1 ? hertz : 0;
    if (!CreeRendu(s, &message)) return echec(message);
    s.Initialisee = true;
    if (s.SurInitialisation != nullptr) s.SurInitialisation(s.Contexte, s);
    return true;
}

// Works on a partly built surface, as echec calls it at each failure point; the callback runs only
// for a surface that finished initialising.
void FinaliseSurface(TSurface& s) {
    if (s.Initialisee && s.SurFinalisation != nullptr) s.SurFinalisation(s.Contexte, s);
    s.Initialisee = false;
    if (TContexteWgl* c = Wgl(s)) {
        // The renderer is destroyed with the context current; without a GL context it is only
        // forgotten.
        if (c->Rc != nullptr) {
            RendCourant(s);
            DetruitRendu(s);
        } else {
            OublieRendu(s);
        }
        DetruitContexteWgl(*c);
        delete c;
        s.ContexteGL = nullptr;
    } else {
        OublieRendu(s);
    }
    s.Scene.Vide();
    VideCanevas(s.FondEcran);
    // Adopted windows are left to their owner.
    if (s.Fenetre != nullptr && s.FenetreAnous) DestroyWindow(FenetreDe(s));
    s.Fenetre = nullptr;
    s.FenetreAnous = false;
}

bool DefinitSyncVerticale(TSurface& s, bool active) {
    // The wish is kept in the options even without a context, so InitialiseSurface applies it
    // later; the result is true only when asked for and accepted.
    s.Options.AttenteVBL = active;
    TContexteWgl* c = Wgl(s);
    // A driver without the swap-interval extension: that is "off", not an error.
    s.SyncVerticale = c != nullptr && ChoisitSyncVerticaleWgl(*c, active) && active;
    return s.SyncVerticale;
}

bool EcritPng(const std::string&, const TImageRVBA&, std::string* erreur) {
    if (erreur != nullptr) *erreur = "PNG files are not written on Windows";
    return false;
}

bool LitPng(const std::string&, TImageRVBA&, std::string* erreur) {
    if (erreur != nullptr) *erreur = "PNG files are not read on Windows";
    return false;
}
