// The configuration dialog on Windows: a native window with the system's own
// controls at the dialog's positions; what it decides is ConfigEtat.cpp's,
// shared with the Linux dialog. Escape and "Cancel" close it as they are.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>

#include "app/Config.h"
#include "app/Intro.h"
#include "app/win32/SystemeWin32.h"

namespace {

enum : int {
    IdLogo = 100, IdTitre, IdSite, IdMail, IdOptions, IdSons, IdLimiter, IdPilote, IdAuto, IdManuel, IdCadre,
    IdLibellePilote, IdPilotes, IdLibelleMode, IdModes
};

struct TDialogue {
    TIntro* Intro = nullptr;
    TEtatConfig Etat;
    TLiensConfiguration Liens;
    TOptionsSurface Surface;
    HWND Fenetre = nullptr;
    HFONT Police = nullptr, Gras = nullptr, Titre = nullptr, Lien = nullptr;
    HBITMAP Logo = nullptr;
    bool Ferme = false;
};

TDialogue* Courant = nullptr;

HWND Controle(TDialogue& d, const wchar_t* classe, const std::string& texte, DWORD style, int x, int y, int l, int h,
              int id, HFONT police) {
    HWND c = CreateWindowExW(0, classe, LargeDepuisUtf8(texte).c_str(), WS_CHILD | WS_VISIBLE | style, x, y, l, h,
                             d.Fenetre, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                             nullptr);
    if (police != nullptr) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(police), FALSE);
    return c;
}

HWND Element(const TDialogue& d, int id) { return GetDlgItem(d.Fenetre, id); }

void CocheManuel(TDialogue& d) {
    CheckRadioButton(d.Fenetre, IdAuto, IdManuel, IdManuel);
}

// FormShow, then FormActivate: the lists, the radio buttons, the logo and the check boxes.
void Remplit(TDialogue& d) {
    const TEtatConfig& e = d.Etat;
    CheckRadioButton(d.Fenetre, IdAuto, IdManuel, e.Manuel ? IdManuel : IdAuto);
    for (const TPiloteAffichage& p : e.Pilotes)
        SendMessageW(Element(d, IdPilotes), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LargeDepuisUtf8(p.Description).c_str()));
    SendMessageW(Element(d, IdPilotes), CB_SETCURSEL, static_cast<WPARAM>(e.PiloteChoisi), 0);
    for (const std::string& t : e.TextesModes)
        SendMessageW(Element(d, IdModes), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LargeDepuisUtf8(t).c_str()));
    SendMessageW(Element(d, IdModes), CB_SETCURSEL, static_cast<WPARAM>(e.ModeChoisi), 0);
    CheckDlgButton(d.Fenetre, IdSons, e.JouerSons ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(d.Fenetre, IdLimiter, e.LimiterFPS ? BST_CHECKED : BST_UNCHECKED);
}

// "OK": the widgets' state into the options.
void Button1Click(TDialogue& d) {
    TEtatConfig e = d.Etat;
    e.Manuel = IsDlgButtonChecked(d.Fenetre, IdManuel) == BST_CHECKED;
    e.PiloteChoisi = static_cast<int>(SendMessageW(Element(d, IdPilotes), CB_GETCURSEL, 0, 0));
    e.ModeChoisi = static_cast<int>(SendMessageW(Element(d, IdModes), CB_GETCURSEL, 0, 0));
    e.JouerSons = IsDlgButtonChecked(d.Fenetre, IdSons) == BST_CHECKED;
    e.LimiterFPS = IsDlgButtonChecked(d.Fenetre, IdLimiter) == BST_CHECKED;
    ValideEtat(e, d.Intro->Options, &d.Surface);
    DestroyWindow(d.Fenetre);
}

void Dispose(TDialogue& d, int ppp);

void LbSiteDblClick(TDialogue& d) {
    if (!d.Liens.AdresseDocumentation.empty()) OuvreAdresse(d.Liens.AdresseDocumentation);
}
void LbMailClick(TDialogue& d) {
    if (!d.Liens.AdresseManuel.empty()) OuvreAdresse(d.Liens.AdresseManuel);
}

LRESULT CALLBACK ProcedureDialogue(HWND f, UINT message, WPARAM w, LPARAM l) {
    TDialogue* d = Courant;
    if (d == nullptr || d->Fenetre != f) return DefWindowProcW(f, message, w, l);
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(w), code = HIWORD(w);
            if (id == IDOK) {
                Button1Click(*d);
            } else if (id == IDCANCEL) {
                DestroyWindow(f);
            } else if ((id == IdPilotes || id == IdModes) && code == CBN_SELCHANGE) {
                CocheManuel(*d);  // DriverBoxClick, DisplayModeBoxClick
            } else if (id == IdSite && code == STN_DBLCLK) {
                LbSiteDblClick(*d);
            } else if (id == IdMail && code == STN_CLICKED) {
                LbMailClick(*d);
            } else if (id == IdMail && code == STN_DBLCLK) {
                LbSiteDblClick(*d);
            }
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(l));
            HDC dc = reinterpret_cast<HDC>(w);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, id == IdSite || id == IdMail ? RGB(0, 0, 255) : GetSysColor(COLOR_BTNTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case 0x02E0: {  // WM_DPICHANGED: moved to a monitor of another scale, the system's rectangle
            const RECT* r = reinterpret_cast<const RECT*>(l);
            SetWindowPos(f, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Dispose(*d, HIWORD(w));
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(f);
            return 0;
        case WM_DESTROY:
            d->Ferme = true;
            PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);  // wakes the dialog's loop
            return 0;
        default:
            return DefWindowProcW(f, message, w, l);
    }
}

HFONT Police(const wchar_t* nom, int points, int ppp, bool gras, bool souligne = false) {
    return CreateFontW(-MulDiv(points, ppp, 72), 0, 0, 0, gras ? FW_BOLD : FW_NORMAL, FALSE, souligne ? TRUE : FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nom);
}

// The dialog's controls at 96 pixels per inch: (left, top), size, and which font.
enum class TPolice { Normale, Grasse, Titre, Lien };
struct TPlace {
    int Id, X, Y, L, H;
    TPolice Police;
};
constexpr TPlace Places[] = {
    {IdLogo, 16, 8, 152, 112, TPolice::Normale},       {IdTitre, 183, 7, 202, 38, TPolice::Titre},
    {IdSite, 184, 64, 201, 13, TPolice::Lien},          {IdMail, 183, 88, 201, 13, TPolice::Lien},
    {IdOptions, 16, 136, 60, 13, TPolice::Grasse},      {IdSons, 32, 152, 129, 17, TPolice::Normale},
    {IdLimiter, 32, 168, 257, 17, TPolice::Normale},    {IdPilote, 16, 198, 220, 13, TPolice::Grasse},
    {IdCadre, 9, 245, 373, 116, TPolice::Normale},      {IdAuto, 17, 217, 79, 18, TPolice::Normale},
    {IdManuel, 17, 234, 71, 27, TPolice::Normale},      {IdLibellePilote, 26, 260, 120, 13, TPolice::Normale},
    {IdPilotes, 26, 277, 339, 21 + 200, TPolice::Normale}, {IdLibelleMode, 26, 312, 120, 13, TPolice::Normale},
    {IdModes, 26, 329, 339, 21 + 200, TPolice::Normale}, {IDOK, 217, 367, 81, 27, TPolice::Normale},
    {IDCANCEL, 303, 367, 82, 27, TPolice::Normale},
};
constexpr int LargeurDialogue = 399, HauteurDialogue = 424;  // the client area at 96 pixels per inch
constexpr DWORD StyleDialogue = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Pixels per inch of the monitor the window is on (Windows 10 and later), else of the system.
int PppFenetre(HWND f) {
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto parFenetre = reinterpret_cast<TGetDpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (parFenetre != nullptr && f != nullptr) {
        const UINT ppp = parFenetre(f);
        if (ppp != 0) return static_cast<int>(ppp);
    }
    HDC dc = GetDC(nullptr);
    const int ppp = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc != nullptr) ReleaseDC(nullptr, dc);
    return ppp > 0 ? ppp : 96;
}

int Echelle(int v, int ppp) { return MulDiv(v, ppp, 96); }

void LibereGdi(TDialogue& d) {
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(d.Police), static_cast<HGDIOBJ>(d.Gras), static_cast<HGDIOBJ>(d.Titre),
                      static_cast<HGDIOBJ>(d.Lien), static_cast<HGDIOBJ>(d.Logo)})
        if (o != nullptr) DeleteObject(o);
    d.Police = d.Gras = d.Titre = d.Lien = nullptr;
    d.Logo = nullptr;
}

// Every control placed, sized and given its font for the monitor's pixels per inch (96: the
// dialog's own pixels); the logo stretched to its picture's size.
void Dispose(TDialogue& d, int ppp) {
    LibereGdi(d);
    d.Police = Police(L"MS Sans Serif", 8, ppp, false);
    d.Gras = Police(L"MS Sans Serif", 8, ppp, true);
    d.Titre = Police(L"Verdana", 24, ppp, true);
    d.Lien = Police(L"MS Sans Serif", 8, ppp, false, true);
    const std::wstring logo = LargeDepuisUtf8(d.Intro->Chemin.Images + "Logo.bmp");
    d.Logo = static_cast<HBITMAP>(LoadImageW(nullptr, logo.c_str(), IMAGE_BITMAP, Echelle(152, ppp),
                                             Echelle(112, ppp), LR_LOADFROMFILE));
    for (const TPlace& p : Places) {
        HWND c = Element(d, p.Id);
        if (c == nullptr) continue;  // a link left out
        SetWindowPos(c, nullptr, Echelle(p.X, ppp), Echelle(p.Y, ppp), Echelle(p.L, ppp), Echelle(p.H, ppp),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        const HFONT police = p.Police == TPolice::Grasse ? d.Gras
                             : p.Police == TPolice::Titre ? d.Titre
                             : p.Police == TPolice::Lien  ? d.Lien
                                                          : d.Police;
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(police), TRUE);
    }
    SendMessageW(Element(d, IdLogo), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(d.Logo));
}

void Construit(TDialogue& d) {
    Controle(d, L"STATIC", "", SS_BITMAP, 0, 0, 0, 0, IdLogo, nullptr);
    Controle(d, L"STATIC", "Gazonne", SS_CENTER, 0, 0, 0, 0, IdTitre, nullptr);
    // The links under the product name, those there is something to open with.
    if (!d.Liens.Documentation.empty())
        Controle(d, L"STATIC", d.Liens.Documentation, SS_CENTER | SS_NOTIFY, 0, 0, 0, 0, IdSite, nullptr);
    if (!d.Liens.Manuel.empty())
        Controle(d, L"STATIC", d.Liens.Manuel, SS_CENTER | SS_NOTIFY, 0, 0, 0, 0, IdMail, nullptr);
    Controle(d, L"STATIC", "Options", 0, 0, 0, 0, 0, IdOptions, nullptr);
    Controle(d, L"BUTTON", "Jouer les sons", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 0, 0, 0, IdSons, nullptr);
    Controle(d, L"BUTTON", "Limiter le nombre d'images par seconde (FPS)", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 0, 0, 0,
             IdLimiter, nullptr);
    Controle(d, L"STATIC", "Sélection du pilote d'affichage", 0, 0, 0, 0, 0, IdPilote, nullptr);
    Controle(d, L"STATIC", "", SS_ETCHEDFRAME, 0, 0, 0, 0, IdCadre, nullptr);
    Controle(d, L"BUTTON", "Automatique", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 0, 0, 0, IdAuto, nullptr);
    Controle(d, L"BUTTON", "Manuel", BS_AUTORADIOBUTTON, 0, 0, 0, 0, IdManuel, nullptr);
    Controle(d, L"STATIC", "Pilote d'affichage", 0, 0, 0, 0, 0, IdLibellePilote, nullptr);
    Controle(d, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 0, 0, 0, IdPilotes, nullptr);
    Controle(d, L"STATIC", "Mode d'affichage", 0, 0, 0, 0, 0, IdLibelleMode, nullptr);
    Controle(d, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 0, 0, 0, IdModes, nullptr);
    Controle(d, L"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0, 0, 0, IDOK, nullptr);
    Controle(d, L"BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 0, 0, IDCANCEL, nullptr);
    Dispose(d, PppFenetre(d.Fenetre));
}

// The window's outer size for the dialog's client area at these pixels per inch.
SIZE TailleFenetre(int ppp) {
    RECT r{0, 0, Echelle(LargeurDialogue, ppp), Echelle(HauteurDialogue, ppp)};
    AdjustWindowRectEx(&r, StyleDialogue, FALSE, WS_EX_DLGMODALFRAME);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

void MontreConfiguration(TIntro& intro) {
    if (std::getenv("GAZONNE_SANS_BOITES") != nullptr && std::getenv("GAZONNE_DIALOGUE") == nullptr) return;
    TDialogue d;
    d.Intro = &intro;
    d.Surface.Pilote = intro.Pilote;
    d.Surface.Largeur = intro.LargeurAffichage;
    d.Surface.Hauteur = intro.HauteurAffichage;
    d.Surface.Bits = intro.BitsAffichage;
    d.Etat = EtatInitial(intro.Options, ListePilotes(), ModesProposes(ListeModes()));
    d.Liens = LiensInstalles(intro.Chemin.Racine);

    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = ProcedureDialogue;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(IconeGazonne));
    c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    c.lpszClassName = L"GazonneConfiguration";
    RegisterClassExW(&c);
    // The dialog's 399 x 424 is its client area at 96 pixels per inch, scaled to the monitor's.
    Courant = &d;
    d.Fenetre = CreateWindowExW(WS_EX_DLGMODALFRAME, c.lpszClassName, L"Configuration de Gazonne", StyleDialogue,
                                0, 0, 100, 100, nullptr, nullptr, c.hInstance, nullptr);
    if (d.Fenetre != nullptr) {
        const SIZE taille = TailleFenetre(PppFenetre(d.Fenetre));
        SetWindowPos(d.Fenetre, nullptr, (GetSystemMetrics(SM_CXSCREEN) - taille.cx) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - taille.cy) / 2, taille.cx, taille.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        Construit(d);
        Remplit(d);
        ShowWindow(d.Fenetre, SW_SHOW);
        SetForegroundWindow(d.Fenetre);
        SetFocus(GetDlgItem(d.Fenetre, IDOK));
        MSG m;
        while (!d.Ferme && GetMessageW(&m, nullptr, 0, 0) > 0) {
            if (IsDialogMessageW(d.Fenetre, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    Courant = nullptr;
    LibereGdi(d);
    intro.Pilote = d.Surface.Pilote;
    intro.LargeurAffichage = d.Surface.Largeur;
    intro.HauteurAffichage = d.Surface.Hauteur;
    intro.BitsAffichage = d.Surface.Bits;
}
