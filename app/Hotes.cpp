#include "app/Hotes.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "app/Fenetres.h"

namespace {

volatile std::sig_atomic_t FinDemandee = 0;

extern "C" void NoteSignalDeFin(int) { FinDemandee = 1; }

// The host destroys its window when it is done with us, maybe in the middle of a frame:
// that window's errors end the run like the host's signal; other errors are only told.
extern "C" int NoteErreurXHote(Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadDrawable) {
        FinDemandee = 1;
        return 0;
    }
    char texte[160];
    XGetErrorText(d, e->error_code, texte, sizeof texte);
    std::fprintf(stderr, "Gazonne : erreur X %s (requête %d)\n", texte, e->request_code);
    return 0;
}

bool EstSwitchHote(const std::string& a, const char* nom) {
    return a == std::string("-") + nom || a == std::string("--") + nom;
}

// A whole number for an option key; the on/off keys take 0 or 1 only.
bool LitValeur(const std::string& nom, const std::string& texte, bool binaire, std::int32_t& valeur,
               std::string& erreur) {
    if (!LitEntier(texte, valeur) || (binaire && valeur != 0 && valeur != 1) || (!binaire && valeur < 0)) {
        erreur = nom + (binaire ? " attend 0 ou 1" : " attend un nombre") + ", pas « " + texte + " »";
        return false;
    }
    return true;
}

struct TSwitchOption {
    const char* Nom;
    bool Binaire;
    std::optional<std::int32_t> TSurcharges::*Champ;
};

const TSwitchOption SwitchesOptions[] = {
    {"--width", false, &TSurcharges::Largeur},       {"--height", false, &TSurcharges::Hauteur},
    {"--bits", false, &TSurcharges::BitCount},       {"--auto-driver", true, &TSurcharges::PiloteAuto},
    {"--vsync", true, &TSurcharges::VSync},          {"--limit-fps", true, &TSurcharges::LimiterFPS},
    {"--sound", true, &TSurcharges::JouerSon},
};

bool EstSwitchWindows(const std::string& a) { return !a.empty() && a[0] == '/'; }

}  // namespace

bool LitLigneLinux(const std::vector<std::string>& arguments, const char* fenetreEnvironnement, TLigneLinux& ligne,
                   std::string& erreur) {
    ligne = TLigneLinux{};
    THote& h = ligne.Hote;
    bool fenetreNommee = false;
    bool pilote = false;
    auto suivant = [&](std::size_t i, const std::string& nom) -> const std::string* {
        if (i + 1 < arguments.size()) return &arguments[i + 1];
        erreur = nom + " attend une valeur";
        return nullptr;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (EstSwitchHote(a, "root")) {
            h.Racine = true;
            continue;
        }
        if (EstSwitchHote(a, "fps")) {
            h.ImagesParSeconde = true;
            continue;
        }
        if (EstSwitchHote(a, "window-id")) {
            const std::string* v = suivant(i, a);
            if (v == nullptr) return false;
            if (!LitNumeroFenetre(*v, h.Fenetre) || h.Fenetre == 0) {
                erreur = a + " : numéro de fenêtre invalide « " + *v + " »";
                return false;
            }
            fenetreNommee = true;
            ++i;
            continue;
        }
        if (a == "--driver") {
            const std::string* v = suivant(i, a);
            if (v == nullptr) return false;
            ligne.Surcharges.Pilote = *v;
            pilote = true;
            ++i;
            continue;
        }
        bool pris = false;
        for (const TSwitchOption& s : SwitchesOptions) {
            if (a != s.Nom) continue;
            const std::string* v = suivant(i, a);
            std::int32_t valeur = 0;
            if (v == nullptr || !LitValeur(a, *v, s.Binaire, valeur, erreur)) return false;
            ligne.Surcharges.*s.Champ = valeur;
            ++i;
            pris = true;
            break;
        }
        if (!pris) ligne.Arguments.push_back(a);
    }

    // A driver named on the command line is meant to be used, unless --auto-driver says otherwise.
    if (pilote && !ligne.Surcharges.PiloteAuto) ligne.Surcharges.PiloteAuto = 0;

    std::vector<std::string>& reste = ligne.Arguments;
    const bool switchWindows = !reste.empty() && EstSwitchWindows(reste[0]);
    const bool ecranDeVeille = !reste.empty() && (reste[0] == "/s" || reste[0] == "/S");
    const bool environnement = fenetreEnvironnement != nullptr && *fenetreEnvironnement != '\0';
    if (fenetreNommee || h.Racine) {
        if (switchWindows && !ecranDeVeille) {
            erreur = "« " + reste[0] + " » ne va pas avec -root ou -window-id";
            return false;
        }
        h.Actif = true;
    } else if (environnement && !switchWindows) {
        h.Actif = true;  // xsecurelock's savers and xscreensaver's previews: the window comes in the environment
    }
    if (!h.Actif) return true;
    // The window the host set aside wins over the real root (xscreensaver's virtual root).
    if (!fenetreNommee && environnement) {
        if (!LitNumeroFenetre(fenetreEnvironnement, h.Fenetre) || h.Fenetre == 0) {
            erreur = std::string("XSCREENSAVER_WINDOW : numéro de fenêtre invalide « ") + fenetreEnvironnement + " »";
            return false;
        }
    }
    if (!ecranDeVeille) reste.insert(reste.begin(), "/s");
    return true;
}

void AppliqueSurcharges(Toptions& o, const TSurcharges& s) {
    if (s.Largeur) o.Largeur = *s.Largeur;
    if (s.Hauteur) o.Hauteur = *s.Hauteur;
    if (s.BitCount) o.BitCount = *s.BitCount;
    if (s.PiloteAuto) o.PiloteAuto = *s.PiloteAuto;
    if (s.Pilote) o.Pilote = *s.Pilote;
    if (s.VSync) o.VSync = *s.VSync;
    if (s.LimiterFPS) o.LimiterFPS = *s.LimiterFPS;
    if (s.JouerSon) o.JouerSon = *s.JouerSon;
}

SDL_Window* CreeFenetreHote(const THote& hote) {
    std::uint64_t numero = hote.Fenetre;
    if (numero == 0) {
        Display* d = XOpenDisplay(nullptr);
        if (d == nullptr) {
            SDL_SetError("pas d'affichage X");
            return nullptr;
        }
        numero = DefaultRootWindow(d);
        XCloseDisplay(d);
    }
    if (!FenetreUtilisable(numero)) {
        SDL_SetError("la fenêtre 0x%llx n'existe pas", static_cast<unsigned long long>(numero));
        return nullptr;
    }
    XSetErrorHandler(NoteErreurXHote);
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    SDL_Window* fenetre = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(numero)));
    if (fenetre == nullptr) return nullptr;
    // SDL follows a window's size through its structure events: ask for them on its own connection.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(fenetre, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* d = info.info.x11.display;
        XWindowAttributes a;
        if (XGetWindowAttributes(d, info.info.x11.window, &a) != 0)
            XSelectInput(d, info.info.x11.window, a.your_event_mask | StructureNotifyMask);
        XFlush(d);
    }
    return fenetre;
}

TChemin CheminsHote() {
    const std::string dossier = DossierExecutable();
    std::string racine = dossier;
    std::error_code ec;
    if (!std::filesystem::is_directory(dossier + "IMAGES", ec)) {
        const std::string enregistre = LireRegistre("Path");
        if (!enregistre.empty()) racine = enregistre;
    }
    TChemin c;
    c.Racine = racine;
    c.Capture = racine;
    c.Images = racine + "IMAGES/";
    c.Sons = racine + "SONS/";
    return c;
}

std::string DossierFichiers(const TChemin& chemin) {
    if (access(chemin.Racine.c_str(), W_OK) == 0) return chemin.Racine;
    std::error_code ec;
    std::filesystem::create_directories(DossierSysteme(), ec);
    return DossierSysteme();
}

void InstalleSignauxHote() {
    // SDL would turn them into a quit event; ours only raise the flag.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = NoteSignalDeFin;
    sigemptyset(&action.sa_mask);
    // Reads and writes carry on after the signal; a wait on the display (poll) still returns at once.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool SignalDeFinRecu() { return FinDemandee != 0; }
