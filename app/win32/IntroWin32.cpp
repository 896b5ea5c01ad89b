// The main window's platform on Windows: the window and its messages, the
// message pump with PeekMessage, GetTickCount, message boxes, the logo as a
// system bitmap, the preview as a child of the host window, the display modes.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/Fenetres.h"
#include "app/Intro.h"
#include "app/Plateforme.h"
#include "app/win32/SystemeWin32.h"
#include "presentation/platform/Surface.h"

namespace {

constexpr const wchar_t* ClasseFenetre = L"GazonneIntro";
// The run that shows the main window holds this lock of the session until it ends: a second
// run sees it. Only our own instance counts, whatever other windows are captioned.
constexpr const char* VerrouInstance = "Tessival.Gazonne.Instance";
void* VerrouPris = nullptr;

TIntro* IntroCourante = nullptr;  // the one main window's owner
bool ActivationEnAttente = false;  // the window became active: FormActivate runs from the pump
bool CurseurCache = false;

HWND Fenetre(const TIntro& intro) { return static_cast<HWND>(intro.Fenetre); }

void TermineParLeSysteme(TIntro& intro) {
    // The window system closes us: every wait ends, then the run.
    intro.Moteur.DemandeArret = true;
    intro.Terminer = true;
}

// The main window or one of the other monitors' windows: keys and buttons on either count.
bool EstNotreFenetre(const TIntro& intro, HWND f) {
    if (f == intro.Fenetre) return true;
    return std::find(intro.FenetresSecondaires.begin(), intro.FenetresSecondaires.end(), f) !=
           intro.FenetresSecondaires.end();
}

LRESULT CALLBACK ProcedureFenetre(HWND f, UINT message, WPARAM w, LPARAM l) {
    TIntro* intro = IntroCourante;
    if (intro == nullptr || !EstNotreFenetre(*intro, f)) return DefWindowProcW(f, message, w, l);
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (w != VK_ESCAPE) FormKeyDown(*intro, static_cast<std::int32_t>(w));
            if (w == VK_F10) return 0;  // F10 would open the (absent) menu
            break;
        case WM_CHAR:
            if (w == 27) {
                // Escape goes to the drawing surface once it shows the match.
                FormKeyDown(*intro, VK_ESCAPE);
                if (intro->DXTimer1.Actif)
                    DXDrawKeyPress(*intro, 27);
                else
                    FormKeyPress(*intro, 27);
            } else if (w < 128) {
                FormKeyPress(*intro, static_cast<char>(w));
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            Trace("souris enfoncee");
            SourisEnfoncee(*intro);
            return 0;
        case WM_ACTIVATEAPP:
            intro->Active = w != FALSE;
            if (intro->Active) ActivationEnAttente = true;
            break;
        case WM_SETCURSOR:
            if (CurseurCache) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        case WM_SYSCOMMAND:
            if ((w & 0xFFF0) == SC_SCREENSAVE || (w & 0xFFF0) == SC_MONITORPOWER) return 0;
            break;
        case WM_ERASEBKGND:
            if (intro->DXTimer1.Actif) return 1;  // the surface paints everything
            break;
        case WM_CLOSE:
            TermineParLeSysteme(*intro);
            return 0;
        case WM_DESTROY:
            if (intro->Fenetre == f) TermineParLeSysteme(*intro);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(f, message, w, l);
}

bool EnregistreClasses() {
    static bool fait = false;
    if (fait) return true;
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.style = CS_OWNDC;
    c.lpfnWndProc = ProcedureFenetre;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(IconeGazonne));
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = ClasseFenetre;
    if (RegisterClassExW(&c) == 0) return false;
    fait = true;
    return true;
}

}  // namespace

std::uint32_t TicksSysteme() { return CompteTicksSysteme(); }

std::uint32_t GraineDuJour() {
    return static_cast<std::uint32_t>(std::time(nullptr)) ^ (static_cast<std::uint32_t>(GetCurrentProcessId()) << 16) ^
           GetTickCount();
}

void DortSansMessages(std::uint32_t ms) { Sleep(ms); }

bool DemarrePlateforme(bool, std::string& erreur) {
    if (EnregistreClasses()) return true;
    erreur = ErreurPlateforme();
    return false;
}

void ArretePlateforme() {}

std::string ErreurPlateforme() {
    const DWORD code = GetLastError();
    wchar_t* texte = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&texte), 0, nullptr);
    std::string resultat = texte != nullptr ? Utf8DepuisLarge(texte) : "erreur " + std::to_string(code);
    if (texte != nullptr) LocalFree(texte);
    while (!resultat.empty() && (resultat.back() == '\n' || resultat.back() == '\r')) resultat.pop_back();
    return resultat;
}

bool ErreursLues() {
    // A program of the windows subsystem gets standard handles only when its caller redirects them.
    HANDLE erreurs = GetStdHandle(STD_ERROR_HANDLE);
    if (erreurs == nullptr || erreurs == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(erreurs);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

bool BoiteMessage(const std::string& texte) {
    MessageSysteme(TitreApplication, texte, true);  // the system's box wraps its text itself
    return true;
}

void TraiteMessagesEnAttente(TIntro& intro) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            TermineParLeSysteme(intro);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (ActivationEnAttente && !intro.Terminer) {
        ActivationEnAttente = false;
        FormActivate(intro);
    }
}

void AttendMessage(TIntro& intro, std::uint32_t ms) {
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    TraiteMessagesEnAttente(intro);
}

bool DemarrePilote(const std::string&) { return true; }  // one driver: the system's

namespace {

// The rectangles of the monitors other than the primary one, in the system's order.
std::vector<RECT> AutresMoniteurs() {
    std::vector<RECT> rectangles;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR moniteur, HDC, LPRECT, LPARAM donnee) -> BOOL {
            MONITORINFO infos{};
            infos.cbSize = sizeof infos;
            if (GetMonitorInfoW(moniteur, &infos) && !(infos.dwFlags & MONITORINFOF_PRIMARY))
                reinterpret_cast<std::vector<RECT>*>(donnee)->push_back(infos.rcMonitor);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&rectangles));
    return rectangles;
}

// One full-screen window more on every other monitor, captioned "Gazonne 2", "Gazonne 3" …;
// shown without taking the keyboard from the main window.
void CreeFenetresSecondaires(TIntro& intro) {
    for (const RECT& r : AutresMoniteurs()) {
        const std::string titre = std::string(TitreApplication) + " " + std::to_string(intro.FenetresSecondaires.size() + 2);
        HWND f = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, ClasseFenetre, LargeDepuisUtf8(titre).c_str(), WS_POPUP,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        if (f == nullptr) continue;
        intro.FenetresSecondaires.push_back(f);
        ShowWindow(f, SW_SHOWNOACTIVATE);
        UpdateWindow(f);
    }
}

}  // namespace

bool CreeFenetre(TIntro& intro) {
    if (!EnregistreClasses()) return false;
    if (VerrouPris == nullptr) {
        VerrouPris = PrendVerrouSession(VerrouInstance);
        if (VerrouPris == nullptr && VerrouSessionExiste(VerrouInstance)) {
            // Another run took it since our check: it is the instance, this one ends unseen.
            intro.Terminer = true;
            return true;
        }
    }
    IntroCourante = &intro;
    const int largeur = GetSystemMetrics(SM_CXSCREEN), hauteur = GetSystemMetrics(SM_CYSCREEN);
    // The window procedure knows the window by intro.Fenetre: set before it is shown.
    HWND f = CreateWindowExW(WS_EX_TOPMOST, ClasseFenetre, LargeDepuisUtf8(TitreApplication).c_str(), WS_POPUP, 0, 0,
                             largeur, hauteur, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    intro.Fenetre = f;
    if (f == nullptr) return false;
    if (intro.Mode == TModeIntro::EcranDeVeille) CreeFenetresSecondaires(intro);
    ShowWindow(f, SW_SHOW);
    UpdateWindow(f);
    return true;
}

void PrendFocus(TIntro& intro) {
    SetForegroundWindow(Fenetre(intro));
    SetActiveWindow(Fenetre(intro));
    SetFocus(Fenetre(intro));
    if (GetForegroundWindow() == Fenetre(intro) && !intro.Active) {
        intro.Active = true;
        ActivationEnAttente = true;
    }
}

void DetruitFenetre(TIntro& intro) {
    HWND f = Fenetre(intro);
    for (void* autre : intro.FenetresSecondaires) DestroyWindow(static_cast<HWND>(autre));
    intro.FenetresSecondaires.clear();
    intro.Fenetre = nullptr;
    if (f != nullptr) DestroyWindow(f);
    if (IntroCourante == &intro) IntroCourante = nullptr;
    RendVerrouSession(VerrouPris);
    VerrouPris = nullptr;
}

void CacheCurseur(TIntro&) {
    CurseurCache = true;
    SetCursor(nullptr);
}

void ChargeLogo(TIntro& intro) {
    const std::wstring fichier = LargeDepuisUtf8(intro.Chemin.Images + "Logo.bmp");
    intro.Logo = LoadImageW(nullptr, fichier.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
}

void LibereLogo(TIntro& intro) {
    if (intro.Logo != nullptr) DeleteObject(static_cast<HBITMAP>(intro.Logo));
    intro.Logo = nullptr;
}

void Apercu(TIntro& intro) {
    intro.Terminer = true;  // however it goes, the run ends with the preview
    if (intro.Arguments.size() < 2) return;
    const std::string& texte = intro.Arguments[1];
    char* fin = nullptr;
    const std::uint64_t numero = std::strtoull(texte.c_str(), &fin, 10);
    if (texte.empty() || *fin != '\0' || numero == 0) return;
    HWND hote = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(numero));
    if (!IsWindow(hote)) return;
    // A child of the host covering its client area, drawn through OpenGL: black, the logo at (0, 0).
    TSurface surface;
    surface.Options.FenetreEtrangere = reinterpret_cast<std::uintptr_t>(hote);
    surface.Options.AttenteVBL = false;
    std::string erreur;
    if (!InitialiseSurface(surface, &erreur)) {
        std::fprintf(stderr, "Gazonne : aperçu impossible : %s\n", erreur.c_str());
        return;
    }
    TTexture logo;
    ChargeTextureBmp(intro.Chemin.Images + "Logo.bmp", logo);
    HWND enfant = static_cast<HWND>(surface.Fenetre);
    while (IsWindow(hote) && IsWindow(enfant)) {
        // The host may be resized: the child follows it.
        RECT r;
        GetClientRect(hote, &r);
        SetWindowPos(enfant, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        RemplirFond(surface, TCouleur{0, 0, 0});
        EtapeRendu(surface);
        DessineImage(surface, logo, 0, 0);
        Flip(surface);
        Sleep(200);
    }
    if (!IsWindow(enfant)) surface.Fenetre = nullptr;  // gone with its host
    FinaliseSurface(surface);
}

int PixelsParPouce() {
    HDC dc = GetDC(nullptr);
    const int ppp = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc != nullptr) ReleaseDC(nullptr, dc);
    return ppp > 0 ? ppp : 96;
}

bool AutreInstance(const std::string&) { return VerrouPris == nullptr && VerrouSessionExiste(VerrouInstance); }
