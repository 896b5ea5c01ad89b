// Input and screenshots on a real desktop's compositor, for the desktop tests:
// GNOME Shell (Mutter's remote-desktop session and the shell's screenshot call,
// on the session bus) or KWin (its fake-input Wayland protocol and its
// ScreenShot2 call). Reads one command a line on standard input and answers
// each with "ok" or "erreur: why" on standard output:
//   touche NOM        a key pressed and released (Escape, a, Shift_L)
//   mouvement         a small pointer motion (the pointer enters the window under it)
//   clic              the left button pressed and released at once
//   capture FICHIER   the whole screen into FICHIER (PNG from GNOME, PPM from KWin)
// usage: gazonne-test-bureau gnome|kwin
#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "org-kde-kwin-fake-input-client-protocol.h"

namespace {

struct TTouche {
    std::uint32_t Keysym;  // X keysym (Mutter)
    std::uint32_t Evdev;   // Linux key code (KWin)
};

const std::map<std::string, TTouche> Touches = {
    {"Escape", {0xff1b, 1}},
    {"a", {0x61, 30}},
    {"Shift_L", {0xffe1, 42}},
};

constexpr std::uint32_t BoutonGauche = 0x110;  // BTN_LEFT

// What a desktop offers the tests; each call returns an empty string or the reason it failed.
struct TBureau {
    virtual ~TBureau() = default;
    virtual std::string Touche(const TTouche& t) = 0;
    virtual std::string Mouvement() = 0;
    virtual std::string Clic() = 0;
    virtual std::string Capture(const std::string& fichier) = 0;
};

std::string Raison(const char* quoi, int r, const sd_bus_error& e) {
    return std::string(quoi) + " : " + (e.message != nullptr ? e.message : std::strerror(-r));
}

// --- GNOME Shell ---------------------------------------------------------------------------

class TGnome : public TBureau {
public:
    std::string Ouvre() {
        if (int r = sd_bus_open_user(&Bus); r < 0) return std::string("pas de bus de session : ") + std::strerror(-r);
        // The shell lets only GNOME's screenshot tool take pictures: its bus name is taken here.
        if (int r = sd_bus_request_name(Bus, "org.gnome.Screenshot", 0); r < 0)
            return std::string("nom org.gnome.Screenshot : ") + std::strerror(-r);
        sd_bus_error e = SD_BUS_ERROR_NULL;
        sd_bus_message* m = nullptr;
        int r = sd_bus_call_method(Bus, "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                   "org.gnome.Mutter.RemoteDesktop", "CreateSession", &e, &m, "");
        const char* chemin = nullptr;
        if (r < 0 || sd_bus_message_read(m, "o", &chemin) < 0) {
            std::string raison = Raison("CreateSession", r, e);
            sd_bus_error_free(&e);
            sd_bus_message_unref(m);
            return raison;
        }
        Session = chemin;
        sd_bus_message_unref(m);
        if (std::string raison = Appelle("Start", ""); !raison.empty()) return raison;
        // A new session's keyboard appears with its first key, which is lost: one that does nothing.
        return Touche(Touches.at("Shift_L"));
    }
    ~TGnome() override { sd_bus_flush_close_unref(Bus); }

    std::string Touche(const TTouche& t) override {
        std::string raison = Appelle("NotifyKeyboardKeysym", "ub", t.Keysym, 1);
        return raison.empty() ? Appelle("NotifyKeyboardKeysym", "ub", t.Keysym, 0) : raison;
    }

    std::string Mouvement() override { return Appelle("NotifyPointerMotionRelative", "dd", 5.0, 5.0); }

    std::string Clic() override {
        std::string raison = Appelle("NotifyPointerButton", "ib", static_cast<int>(BoutonGauche), 1);
        if (raison.empty()) raison = Appelle("NotifyPointerButton", "ib", static_cast<int>(BoutonGauche), 0);
        return raison;
    }

    std::string Capture(const std::string& fichier) override {
        sd_bus_error e = SD_BUS_ERROR_NULL;
        sd_bus_message* m = nullptr;
        const int r = sd_bus_call_method(Bus, "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                                         "org.gnome.Shell.Screenshot", "Screenshot", &e, &m, "bbs", 0, 0,
                                         fichier.c_str());
        int reussi = 0;
        const char* ecrit = nullptr;
        std::string raison;
        if (r < 0)
            raison = Raison("Screenshot", r, e);
        else if (sd_bus_message_read(m, "bs", &reussi, &ecrit) < 0 || reussi == 0)
            raison = "Screenshot : refusé";
        sd_bus_error_free(&e);
        sd_bus_message_unref(m);
        return raison;
    }

private:
    template <typename... A>
    std::string Appelle(const char* methode, const char* signature, A... arguments) {
        sd_bus_error e = SD_BUS_ERROR_NULL;
        const int r = sd_bus_call_method(Bus, "org.gnome.Mutter.RemoteDesktop", Session.c_str(),
                                         "org.gnome.Mutter.RemoteDesktop.Session", methode, &e, nullptr, signature,
                                         arguments...);
        std::string raison = r < 0 ? Raison(methode, r, e) : "";
        sd_bus_error_free(&e);
        return raison;
    }

    sd_bus* Bus = nullptr;
    std::string Session;
};

// --- KWin ------------------------------------------------------------------------------------

class TKwin : public TBureau {
public:
    std::string Ouvre() {
        Affichage = wl_display_connect(nullptr);
        if (Affichage == nullptr) return "pas de compositeur Wayland";
        wl_registry* registre = wl_display_get_registry(Affichage);
        static const wl_registry_listener ecoute = {
            [](void* d, wl_registry* r, std::uint32_t nom, const char* interface, std::uint32_t version) {
                if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
                    static_cast<TKwin*>(d)->Entree = static_cast<org_kde_kwin_fake_input*>(
                        wl_registry_bind(r, nom, &org_kde_kwin_fake_input_interface, 4));
            },
            [](void*, wl_registry*, std::uint32_t) {}};
        wl_registry_add_listener(registre, &ecoute, this);
        wl_display_roundtrip(Affichage);
        if (Entree == nullptr) return "le compositeur n'offre pas org_kde_kwin_fake_input (version 4)";
        org_kde_kwin_fake_input_authenticate(Entree, "gazonne tests", "input for the desktop tests");
        if (int r = sd_bus_open_user(&Bus); r < 0) return std::string("pas de bus de session : ") + std::strerror(-r);
        return Envoie();
    }
    ~TKwin() override {
        sd_bus_flush_close_unref(Bus);
        if (Affichage != nullptr) wl_display_disconnect(Affichage);
    }

    std::string Touche(const TTouche& t) override {
        org_kde_kwin_fake_input_keyboard_key(Entree, t.Evdev, 1);
        org_kde_kwin_fake_input_keyboard_key(Entree, t.Evdev, 0);
        return Envoie();
    }

    std::string Mouvement() override {
        org_kde_kwin_fake_input_pointer_motion(Entree, wl_fixed_from_int(5), wl_fixed_from_int(5));
        return Envoie();
    }

    std::string Clic() override {
        org_kde_kwin_fake_input_button(Entree, BoutonGauche, 1);
        org_kde_kwin_fake_input_button(Entree, BoutonGauche, 0);
        return Envoie();
    }

    // The workspace's raw pixels come through a pipe while the call is answered.
    std::string Capture(const std::string& fichier) override {
        int tube[2];
        if (pipe2(tube, O_CLOEXEC) != 0) return std::string("pipe : ") + std::strerror(errno);
        std::string pixels;
        std::thread lecteur([&pixels, fd = tube[0]] {
            char tampon[65536];
            ssize_t n;
            while ((n = read(fd, tampon, sizeof tampon)) > 0) pixels.append(tampon, static_cast<std::size_t>(n));
        });
        sd_bus_error e = SD_BUS_ERROR_NULL;
        sd_bus_message* m = nullptr;
        const int r = sd_bus_call_method(Bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                                         "CaptureWorkspace", &e, &m, "a{sv}h", 1, "native-resolution", "b", 1, tube[1]);
        close(tube[1]);  // the call kept its own copy; the reader ends when KWin closes it
        std::uint32_t largeur = 0, hauteur = 0, pas = 0;
        std::string raison = r < 0 ? Raison("CaptureWorkspace", r, e) : LitTailles(m, largeur, hauteur, pas);
        lecteur.join();
        close(tube[0]);
        sd_bus_error_free(&e);
        sd_bus_message_unref(m);
        if (!raison.empty()) return raison;
        if (largeur == 0 || hauteur == 0 || pixels.size() < static_cast<std::size_t>(pas) * hauteur)
            return "CaptureWorkspace : image incomplète (" + std::to_string(pixels.size()) + " octets)";
        // 32-bit pixels, blue first in memory: a PPM of red, green, blue.
        std::ofstream f(fichier, std::ios::binary);
        f << "P6\n" << largeur << " " << hauteur << "\n255\n";
        for (std::uint32_t y = 0; y < hauteur; ++y)
            for (std::uint32_t x = 0; x < largeur; ++x) {
                const char* p = pixels.data() + static_cast<std::size_t>(y) * pas + 4u * x;
                const char rvb[3] = {p[2], p[1], p[0]};
                f.write(rvb, 3);
            }
        return f ? "" : "écriture de " + fichier + " impossible";
    }

private:
    std::string Envoie() {
        return wl_display_roundtrip(Affichage) >= 0 ? "" : "le compositeur a fermé la connexion";
    }

    static std::string LitTailles(sd_bus_message* m, std::uint32_t& largeur, std::uint32_t& hauteur, std::uint32_t& pas) {
        if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return "CaptureWorkspace : réponse illisible";
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* cle = nullptr;
            sd_bus_message_read(m, "s", &cle);
            const std::string c = cle != nullptr ? cle : "";
            std::uint32_t* valeur = c == "width" ? &largeur : c == "height" ? &hauteur : c == "stride" ? &pas : nullptr;
            if (valeur != nullptr)
                sd_bus_message_read(m, "v", "u", valeur);
            else
                sd_bus_message_skip(m, "v");
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        return "";
    }

    wl_display* Affichage = nullptr;
    org_kde_kwin_fake_input* Entree = nullptr;
    sd_bus* Bus = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string bureau = argc > 1 ? argv[1] : "";
    std::string raison;
    std::unique_ptr<TBureau> b;
    if (bureau == "gnome") {
        auto g = std::make_unique<TGnome>();
        raison = g->Ouvre();
        b = std::move(g);
    } else if (bureau == "kwin") {
        auto k = std::make_unique<TKwin>();
        raison = k->Ouvre();
        b = std::move(k);
    } else {
        std::fprintf(stderr, "usage: gazonne-test-bureau gnome|kwin\n");
        return 2;
    }
    std::printf("%s\n", raison.empty() ? "pret" : ("erreur: " + raison).c_str());
    std::fflush(stdout);
    if (!raison.empty()) return 1;
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        std::istringstream mots(ligne);
        std::string commande, argument;
        mots >> commande >> argument;
        if (commande == "touche" && Touches.count(argument) != 0)
            raison = b->Touche(Touches.at(argument));
        else if (commande == "mouvement")
            raison = b->Mouvement();
        else if (commande == "clic")
            raison = b->Clic();
        else if (commande == "capture" && !argument.empty())
            raison = b->Capture(argument);
        else
            raison = "commande inconnue « " + ligne + " »";
        std::printf("%s\n", raison.empty() ? "ok" : ("erreur: " + raison).c_str());
        std::fflush(stdout);
    }
    return 0;
}
