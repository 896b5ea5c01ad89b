// The screen saver's entry on Windows: the command line read wide (so "/p <window>"
// and folders with accents come through), handed on as UTF-8.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/Intro.h"
#include "app/win32/SystemeWin32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int n = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> liste;
    for (int i = 1; i < n; ++i) liste.push_back(Utf8DepuisLarge(arguments[i]));
    if (arguments != nullptr) LocalFree(arguments);
    return LanceGazonne(liste);
}
