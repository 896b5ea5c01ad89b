// Idleness on GNOME, whose compositor offers no idle protocol to programs: Mutter's
// idle monitor on the session bus. An idle watch fires after the idle time, a
// user-active watch at the next input. GNOME's idle inhibitors (a playing video)
// are asked of its session manager before the saver starts.
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/linux/Inactivite.h"

namespace {

constexpr const char* ServiceMoniteur = "org.gnome.Mutter.IdleMonitor";
constexpr const char* ObjetMoniteur = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* InterfaceMoniteur = "org.gnome.Mutter.IdleMonitor";
constexpr std::uint32_t InhibeInactivite = 8;  // the session manager's "idle" inhibitor flag
// While idle but inhibited, the inhibitor is asked again this often.
constexpr int PasInhibition = 5000;

struct TEtatGnome {
    sd_bus* Bus = nullptr;
    sd_bus_slot* Ecoute = nullptr;
    std::uint64_t DelaiMs = 0;
    std::uint32_t VeilleInactif = 0, VeilleActif = 0;  // the watches' numbers
    bool InactifTire = false, ActifTire = false;       // fired, not yet handled
    bool Inhibe = false;                              // idle, but an inhibitor held the saver back
    bool MoniteurParti = false;                       // the idle monitor left the bus (the shell ended)
    bool SansGestionnaireDit = false;                 // told once: no session manager to ask
    sd_bus_slot* EcouteDepart = nullptr;
};

// The idle monitor's name changed hands; no new owner: the shell is gone.
int SurChangementProprietaire(sd_bus_message* m, void* donnees, sd_bus_error*) {
    const char *nom = nullptr, *ancien = nullptr, *nouveau = nullptr;
    if (sd_bus_message_read(m, "sss", &nom, &ancien, &nouveau) >= 0 && nouveau != nullptr && *nouveau == '\0')
        static_cast<TEtatGnome*>(donnees)->MoniteurParti = true;
    return 0;
}

int SurVeilleTiree(sd_bus_message* m, void* donnees, sd_bus_error*) {
    auto& e = *static_cast<TEtatGnome*>(donnees);
    std::uint32_t id = 0;
    if (sd_bus_message_read(m, "u", &id) < 0) return 0;
    if (id == e.VeilleInactif) e.InactifTire = true;
    if (id != 0 && id == e.VeilleActif) e.ActifTire = true;
    return 0;
}

// A call to the idle monitor returning one number of the given type ("u" or "t"); false when it fails.
template <typename T>
bool AppelleMoniteur(TEtatGnome& e, const char* methode, const char* type, T& resultat, const char* signature = nullptr,
                     std::uint64_t argument = 0) {
    sd_bus_error erreur = SD_BUS_ERROR_NULL;
    sd_bus_message* reponse = nullptr;
    const int r = signature != nullptr
                      ? sd_bus_call_method(e.Bus, ServiceMoniteur, ObjetMoniteur, InterfaceMoniteur, methode, &erreur,
                                           &reponse, signature, argument)
                      : sd_bus_call_method(e.Bus, ServiceMoniteur, ObjetMoniteur, InterfaceMoniteur, methode, &erreur,
                                           &reponse, "");
    const bool ok = r >= 0 && sd_bus_message_read(reponse, type, &resultat) >= 0;
    sd_bus_error_free(&erreur);
    sd_bus_message_unref(reponse);
    return ok;
}

// True when an application asked GNOME's session manager to keep the session from idling. Without
// a session manager (GNOME Shell run without gnome-session) nobody can be asked: said once.
bool SessionInhibee(TEtatGnome& e) {
    sd_bus_error erreur = SD_BUS_ERROR_NULL;
    sd_bus_message* reponse = nullptr;
    int inhibee = 0;
    const int r = sd_bus_call_method(e.Bus, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                                     "org.gnome.SessionManager", "IsInhibited", &erreur, &reponse, "u", InhibeInactivite);
    const bool oui = r >= 0 && sd_bus_message_read(reponse, "b", &inhibee) >= 0 && inhibee != 0;
    if (r < 0 && !e.SansGestionnaireDit) {
        e.SansGestionnaireDit = true;
        std::fprintf(stderr,
                     "Gazonne : pas de gestionnaire de session GNOME (org.gnome.SessionManager : %s) : les demandes "
                     "de rester éveillé (une vidéo, une présentation) ne sont pas vues\n",
                     erreur.message != nullptr ? erreur.message : std::strerror(-r));
    }
    sd_bus_error_free(&erreur);
    sd_bus_message_unref(reponse);
    return oui;
}

// Idle for good: unless inhibited, the saver may start, and the next input is watched for.
void DevientInactif(TEtatGnome& e, TSourceInactivite& s) {
    if (SessionInhibee(e)) {
        e.Inhibe = true;
        s.DelaiMs = PasInhibition;
        return;
    }
    e.Inhibe = false;
    s.DelaiMs = -1;
    std::uint32_t id = 0;
    if (AppelleMoniteur(e, "AddUserActiveWatch", "u", id)) e.VeilleActif = id;
    s.Inactif = true;
}

bool TraiteGnome(TEtatGnome& e, TSourceInactivite& s) {
    int r;
    while ((r = sd_bus_process(e.Bus, nullptr)) > 0) {
    }
    if (r < 0 || e.MoniteurParti) return false;
    if (e.ActifTire) {
        e.ActifTire = false;
        e.VeilleActif = 0;
        s.Inactif = false;
    }
    if (e.InactifTire) {
        e.InactifTire = false;
        DevientInactif(e, s);
    } else if (e.Inhibe) {
        // Still idle once the inhibitor is gone: the saver starts then; input meanwhile ends the wait.
        std::uint64_t inactif = 0;
        if (!AppelleMoniteur(e, "GetIdletime", "t", inactif)) return false;
        if (inactif >= e.DelaiMs)
            DevientInactif(e, s);
        else {
            e.Inhibe = false;
            s.DelaiMs = -1;
        }
    }
    while ((r = sd_bus_process(e.Bus, nullptr)) > 0) {
    }
    return r >= 0 && sd_bus_flush(e.Bus) >= 0;
}

void Libere(TEtatGnome& e) {
    sd_bus_slot_unref(e.EcouteDepart);
    e.EcouteDepart = nullptr;
    sd_bus_slot_unref(e.Ecoute);
    sd_bus_flush_close_unref(e.Bus);
    e.Ecoute = nullptr;
    e.Bus = nullptr;
}

}  // namespace

bool OuvreInactiviteGnome(std::uint32_t delaiMs, TSourceInactivite& source, std::string& erreur) {
    auto etat = std::make_shared<TEtatGnome>();
    TEtatGnome& e = *etat;
    e.DelaiMs = delaiMs;
    if (sd_bus_open_user(&e.Bus) < 0) {
        erreur = "pas de bus de session D-Bus";
        return false;
    }
    std::uint64_t inactif = 0;
    if (!AppelleMoniteur(e, "GetIdletime", "t", inactif)) {
        Libere(e);
        erreur = "pas de moniteur d'inactivité de GNOME (org.gnome.Mutter.IdleMonitor) sur le bus de session";
        return false;
    }
    if (sd_bus_match_signal(e.Bus, &e.Ecoute, ServiceMoniteur, ObjetMoniteur, InterfaceMoniteur, "WatchFired",
                            SurVeilleTiree, &e) < 0 ||
        sd_bus_add_match(e.Bus, &e.EcouteDepart,
                         "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                         "member='NameOwnerChanged',arg0='org.gnome.Mutter.IdleMonitor'",
                         SurChangementProprietaire, &e) < 0 ||
        !AppelleMoniteur(e, "AddIdleWatch", "u", e.VeilleInactif, "t", static_cast<std::uint64_t>(delaiMs))) {
        Libere(e);
        erreur = "le moniteur d'inactivité de GNOME refuse la veille";
        return false;
    }
    SessionInhibee(e);  // tells at once when no session manager can be asked
    source.Nom = "GNOME org.gnome.Mutter.IdleMonitor";
    source.Inactif = false;
    source.Descripteur = sd_bus_get_fd(e.Bus);
    // An idle watch fires when the idle time reaches its interval: a user idle for longer already
    // is taken as idle now (the first turn of the loop sees it at once).
    e.InactifTire = inactif >= delaiMs;
    source.DelaiMs = e.InactifTire ? 0 : -1;
    source.Traite = [etat, &source] { return TraiteGnome(*etat, source); };
    source.Ferme = [etat] { Libere(*etat); };
    return true;
}
