// Reads the installer's pages from outside, for the script that walks them with the mouse
// (xdotool): waits until a dialog of the screen shows a control whose text holds the given
// text, then prints every dialog and its visible controls, one a line:
//   fenetre <caption>
//   <class> <x> <y> <checked 0|1> <text>      x, y: the control's centre on the screen;
//                                             class "Static-icone": a static showing an icon
// A control whose text holds the second text (optional) is also clicked (BM_CLICK), for the
// buttons a message box shows, which xdotool cannot tell from each other.
//   gazonne-pilote-installateur.exe <text> [<text of the button to click>]
// Exit 1 when no such control shows within 60 s.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TControle {
    HWND Fenetre;
    std::wstring Classe, Texte;
};

std::wstring Texte(HWND f) {
    wchar_t tampon[1024] = {};
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(f, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(tampon), SMTO_ABORTIFHUNG, 2000, &n))
        return {};
    return std::wstring(tampon, static_cast<std::size_t>(n));
}

std::wstring Classe(HWND f) {
    wchar_t tampon[256] = {};
    const int n = GetClassNameW(f, tampon, 256);
    return std::wstring(tampon, static_cast<std::size_t>(n > 0 ? n : 0));
}

std::string Utf8(const std::wstring& t) {
    if (t.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, t.data(), static_cast<int>(t.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, t.data(), static_cast<int>(t.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Without the '&' of the keyboard shortcuts, lines joined.
std::wstring Net(std::wstring t) {
    std::wstring r;
    for (wchar_t c : t)
        if (c == L'\r' || c == L'\n')
            r += (r.empty() || r.back() == L' ') ? L"" : L" ";
        else if (c != L'&')
            r += c;
    return r;
}

// The visible dialogs (an installer's window, a message box) and their visible descendants.
std::vector<std::pair<HWND, std::vector<TControle>>> Dialogues() {
    std::vector<HWND> fenetres;
    EnumWindows(
        [](HWND f, LPARAM l) -> BOOL {
            if (IsWindowVisible(f) && Classe(f) == L"#32770") reinterpret_cast<std::vector<HWND>*>(l)->push_back(f);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&fenetres));
    std::vector<std::pair<HWND, std::vector<TControle>>> r;
    for (HWND f : fenetres) {
        std::vector<TControle> controles;
        EnumChildWindows(
            f,
            [](HWND c, LPARAM l) -> BOOL {
                if (IsWindowVisible(c) && Classe(c) != L"#32770")
                    reinterpret_cast<std::vector<TControle>*>(l)->push_back({c, Classe(c), Net(Texte(c))});
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&controles));
        r.emplace_back(f, std::move(controles));
    }
    return r;
}

std::wstring Large(const char* t) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, t, -1, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, t, -1, w.data(), n);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gazonne-pilote-installateur <text> [<button to click>]\n");
        return 2;
    }
    const std::wstring cherche = Large(argv[1]);
    const std::wstring bouton = argc > 2 ? Large(argv[2]) : std::wstring();
    for (int essai = 0; essai < 600; ++essai) {
        const auto dialogues = Dialogues();
        bool trouve = false;
        for (const auto& [f, controles] : dialogues)
            for (const TControle& c : controles)
                if (c.Texte.find(cherche) != std::wstring::npos) trouve = true;
        if (!trouve) {
            Sleep(100);
            continue;
        }
        Sleep(300);  // the page finished drawing
        HWND clic = nullptr;
        for (const auto& [f, controles] : Dialogues()) {
            std::printf("fenetre %s\n", Utf8(Net(Texte(f))).c_str());
            for (const TControle& c : controles) {
                RECT r{};
                GetWindowRect(c.Fenetre, &r);
                const bool coche = c.Classe == L"Button" &&
                                   SendMessageW(c.Fenetre, BM_GETCHECK, 0, 0) == BST_CHECKED;
                // A picture control showing an icon (a message box's) is told apart.
                const bool icone = c.Classe == L"Static" && (GetWindowLongW(c.Fenetre, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
                std::printf("%s %ld %ld %d %s\n", icone ? "Static-icone" : Utf8(c.Classe).c_str(), (r.left + r.right) / 2,
                            (r.top + r.bottom) / 2, coche ? 1 : 0, Utf8(c.Texte).c_str());
                if (!bouton.empty() && c.Classe == L"Button" && c.Texte.find(bouton) != std::wstring::npos)
                    clic = c.Fenetre;
            }
        }
        std::fflush(stdout);
        if (!bouton.empty()) {
            if (clic == nullptr) {
                std::printf("FAIL no button \"%s\"\n", argv[2]);
                return 1;
            }
            PostMessageW(clic, BM_CLICK, 0, 0);
        }
        return 0;
    }
    std::printf("FAIL nothing shows \"%s\" within 60 s\n", argv[1]);
    return 1;
}
