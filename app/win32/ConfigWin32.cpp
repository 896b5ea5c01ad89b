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
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(police), FALSE);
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
    if (d.Logo != nullptr) SendMessageW(Element(d, IdLogo), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(d.Logo));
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

HFONT Police(const wchar_t* nom, int points, bool gras, bool souligne = false) {
    HDC dc = GetDC(nullptr);
    const int hauteur = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(nullptr, dc);
    return CreateFontW(hauteur, 0, 0, 0, gras ? FW_BOLD : FW_NORMAL, FALSE, souligne ? TRUE : FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nom);
}

void Construit(TDialogue& d) {
    d.Police = Police(L"MS Sans Serif", 8, false);
    d.Gras = Police(L"MS Sans Serif", 8, true);
    d.Titre = Police(L"Verdana", 24, true);
    d.Lien = Police(L"MS Sans Serif", 8, false, true);
    Controle(d, L"STATIC", "", SS_BITMAP, 16, 8, 152, 112, IdLogo, d.Police);
    Controle(d, L"STATIC", "Gazonne", SS_CENTER, 183, 7, 202, 38, IdTitre, d.Titre);
    // The links under the product name, those there is something to open with.
    if (!d.Liens.Documentation.empty())
        Controle(d, L"STATIC", d.Liens.Documentation, SS_CENTER | SS_NOTIFY, 184, 64, 201, 13, IdSite, d.Lien);
    if (!d.Liens.Manuel.empty())
        Controle(d, L"STATIC", d.Liens.Manuel, SS_CENTER | SS_NOTIFY, 183, 88, 201, 13, IdMail, d.Lien);
    Controle(d, L"STATIC", "Options", 0, 16, 136, 60, 13, IdOptions, d.Gras);
    Controle(d, L"BUTTON", "Jouer les sons", BS_AUTOCHECKBOX | WS_TABSTOP, 32, 152, 129, 17, IdSons, d.Police);
    Controle(d, L"BUTTON", "Limiter le nombre d'images par seconde (FPS)", BS_AUTOCHECKBOX | WS_TABSTOP, 32, 168, 257, 17,
             IdLimiter, d.Police);
    Controle(d, L"STATIC", "Sélection du pilote d'affichage", 0, 16, 198, 220, 13, IdPilote, d.Gras);
    Controle(d, L"STATIC", "", SS_ETCHEDFRAME, 9, 245, 373, 116, IdCadre, d.Police);
    Controle(d, L"BUTTON", "Automatique", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 17, 217, 79, 18, IdAuto, d.Police);
    Controle(d, L"BUTTON", "Manuel", BS_AUTORADIOBUTTON, 17, 234, 71, 27, IdManuel, d.Police);
    Controle(d, L"STATIC", "Pilote d'affichage", 0, 26, 260, 120, 13, IdLibellePilote, d.Police);
    Controle(d, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 26, 277, 339, 21 + 200, IdPilotes,
             d.Police);
    Controle(d, L"STATIC", "Mode d'affichage", 0, 26, 312, 120, 13, IdLibelleMode, d.Police);
    Controle(d, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 26, 329, 339, 21 + 200, IdModes, d.Police);
    Controle(d, L"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 217, 367, 81, 27, IDOK, d.Police);
    Controle(d, L"BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 303, 367, 82, 27, IDCANCEL, d.Police);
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
    d.Logo = static_cast<HBITMAP>(LoadImageW(nullptr, LargeDepuisUtf8(intro.Chemin.Images + "Logo.bmp").c_str(),
                                             IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));

    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = ProcedureDialogue;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    c.lpszClassName = L"GazonneConfiguration";
    RegisterClassExW(&c);
    // The dialog's 399 x 424 is its client area.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT r{0, 0, 399, 424};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    const int l = r.right - r.left, h = r.bottom - r.top;
    Courant = &d;
    d.Fenetre = CreateWindowExW(WS_EX_DLGMODALFRAME, c.lpszClassName, L"Configuration", style,
                                (GetSystemMetrics(SM_CXSCREEN) - l) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, l, h,
                                nullptr, nullptr, c.hInstance, nullptr);
    if (d.Fenetre != nullptr) {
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
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(d.Police), static_cast<HGDIOBJ>(d.Gras), static_cast<HGDIOBJ>(d.Titre),
                      static_cast<HGDIOBJ>(d.Lien), static_cast<HGDIOBJ>(d.Logo)})
        if (o != nullptr) DeleteObject(o);
    intro.Pilote = d.Surface.Pilote;
    intro.LargeurAffichage = d.Surface.Largeur;
    intro.HauteurAffichage = d.Surface.Hauteur;
    intro.BitsAffichage = d.Surface.Bits;
}
