// Drives the screen saver's configuration dialog from outside, as a person would:
// starts "Gazonne.scr /c", checks the controls' texts, positions and sizes, then
// either presses Escape ("echap"), or toggles "Jouer les sons" and presses "OK"
// ("ok-sans-son") or "Cancel" ("annule-sans-son"), and waits for the program to end.
//   gazonne-pilote-config.exe <path of Gazonne.scr> echap|ok-sans-son|annule-sans-son
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void Pompe(DWORD ms) {
    const DWORD fin = GetTickCount() + ms;
    do {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(10);
    } while (static_cast<LONG>(GetTickCount() - fin) < 0);
}

struct TAttendu {
    const wchar_t* Texte;
    const char* Nom;
    int X, Y, L, H;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gazonne-pilote-config <Gazonne.scr> echap|ok-sans-son|annule-sans-son\n");
        return 2;
    }
    const std::wstring action = argv[2];
    std::wstring ligne = L"\"" + std::wstring(argv[1]) + L"\" /c";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("FAIL the screen saver does not start\n");
        return 1;
    }
    int echecs = 0;
    HWND dialogue = nullptr;
    for (int i = 0; i < 150 && dialogue == nullptr; ++i) {
        Pompe(100);
        dialogue = FindWindowW(nullptr, L"Configuration de Gazonne");
    }
    if (dialogue == nullptr) {
        std::printf("FAIL no window \"Configuration de Gazonne\"\n");
        TerminateProcess(pi.hProcess, 1);
        return 1;
    }
    Pompe(500);
    RECT client{};
    GetClientRect(dialogue, &client);
    const bool taille = client.right == 399 && client.bottom == 424;
    std::printf("%s dialog's client area %ldx%ld\n", taille ? "ok" : "FAIL", client.right, client.bottom);
    if (!taille) ++echecs;
    const TAttendu attendus[] = {
        {L"Gazonne", "Label4", 183, 7, 202, 38},
        {L"Jouer les sons", "CbJouerSons", 32, 152, 129, 17},
        {L"Limiter le nombre d'images par seconde (FPS)", "CbLimiterFPS", 32, 168, 257, 17},
        {L"Automatique", "AutomaticButton", 17, 217, 79, 18},
        {L"Manuel", "ManualButton", 17, 234, 71, 27},
        {L"OK", "Button1", 217, 367, 81, 27},
        {L"Cancel", "Button2", 303, 367, 82, 27},
    };
    for (const TAttendu& a : attendus) {
        HWND c = FindWindowExW(dialogue, nullptr, nullptr, a.Texte);
        RECT r{};
        if (c != nullptr) {
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, dialogue, reinterpret_cast<POINT*>(&r), 2);
        }
        const bool bon = c != nullptr && r.left == a.X && r.top == a.Y && r.right - r.left == a.L && r.bottom - r.top == a.H;
        std::printf("%s %s at %ld,%ld %ldx%ld\n", bon ? "ok" : "FAIL", a.Nom, r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
        if (!bon) ++echecs;
    }
    HWND sons = FindWindowExW(dialogue, nullptr, nullptr, L"Jouer les sons");
    HWND ok = FindWindowExW(dialogue, nullptr, nullptr, L"OK");
    HWND annule = FindWindowExW(dialogue, nullptr, nullptr, L"Cancel");
    if (action == L"echap") {
        // Escape where the keyboard is: the dialog's focused button.
        PostMessageW(ok, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(ok, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    } else {
        SendMessageW(sons, BM_CLICK, 0, 0);
        SendMessageW(action == L"ok-sans-son" ? ok : annule, BM_CLICK, 0, 0);
    }
    DWORD fin = WAIT_TIMEOUT;
    for (int i = 0; i < 200 && fin == WAIT_TIMEOUT; ++i) {
        Pompe(50);
        fin = WaitForSingleObject(pi.hProcess, 0);
    }
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    std::printf("%s the program ends after %s (exit code %lu)\n", fin == WAIT_OBJECT_0 ? "ok" : "FAIL",
                action == L"echap" ? "Escape" : action == L"ok-sans-son" ? "OK" : "Cancel", static_cast<unsigned long>(code));
    if (fin != WAIT_OBJECT_0) {
        ++echecs;
        TerminateProcess(pi.hProcess, 1);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return echecs == 0 ? 0 : 1;
}
