// A host window for the tests, as a screen-saver host makes one: a plain top-level
// window of the size asked for, mapped, whose number goes to standard output (in
// hexadecimal, as xscreensaver writes $XSCREENSAVER_WINDOW). Runs until killed.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const unsigned largeur = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 320;
    const unsigned hauteur = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 240;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    const int ecran = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, largeur, hauteur, 0, BlackPixel(d, ecran),
                                   BlackPixel(d, ecran));
    XStoreName(d, w, "hote-de-test");
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    for (XEvent e;;) {
        XNextEvent(d, &e);
        if (e.type == MapNotify) break;
    }
    std::printf("0x%lx\n", w);
    std::fflush(stdout);
    for (XEvent e;;) XNextEvent(d, &e);
}
