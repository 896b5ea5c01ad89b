// What the configuration dialog decides, apart from its widgets: the same on every system.
#include <cstdio>

#include "app/Config.h"

std::string TexteMode(int largeur, int hauteur, int bits) {
    char texte[64];
    std::snprintf(texte, sizeof texte, "%dx%d %dbit", largeur, hauteur, bits);
    return texte;
}

TEtatConfig EtatInitial(const Toptions& o, const std::vector<TPiloteAffichage>& pilotes,
                        const std::vector<TModeAffichage>& modes) {
    TEtatConfig e;
    e.Manuel = o.PiloteAuto == 0;
    e.Pilotes = pilotes;
    for (std::size_t i = 0; i < pilotes.size(); ++i)
        if (pilotes[i].Nom == o.Pilote) e.PiloteChoisi = static_cast<int>(i);
    if (!pilotes.empty() && e.PiloteChoisi < 0) e.PiloteChoisi = 0;
    e.Modes = modes;
    const std::string voulu = TexteMode(o.Largeur, o.Hauteur, o.BitCount);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        e.TextesModes.push_back(TexteMode(modes[i].Largeur, modes[i].Hauteur, modes[i].Bits));
        // The first mode with that text: SDL lists a mode once per refresh rate.
        if (e.ModeChoisi < 0 && e.TextesModes.back() == voulu) e.ModeChoisi = static_cast<int>(i);
    }
    e.JouerSons = o.JouerSon == 1;
    e.LimiterFPS = o.LimiterFPS == 1;
    return e;
}

void ValideEtat(const TEtatConfig& e, Toptions& o, TOptionsSurface* surface) {
    if (e.Manuel) {
        const bool avecPilote = e.PiloteChoisi >= 0 && e.PiloteChoisi < static_cast<int>(e.Pilotes.size());
        const bool avecMode = e.ModeChoisi >= 0 && e.ModeChoisi < static_cast<int>(e.Modes.size());
        if (avecPilote) {
            o.Pilote = e.Pilotes[static_cast<std::size_t>(e.PiloteChoisi)].Nom;
            if (surface != nullptr) surface->Pilote = o.Pilote;
        }
        if (avecMode) {
            const TModeAffichage& m = e.Modes[static_cast<std::size_t>(e.ModeChoisi)];
            o.Largeur = m.Largeur;
            o.Hauteur = m.Hauteur;
            o.BitCount = m.Bits;
            if (surface != nullptr) {
                surface->Largeur = m.Largeur;
                surface->Hauteur = m.Hauteur;
                surface->Bits = m.Bits;
            }
        }
        o.PiloteAuto = 0;
    } else {
        o.PiloteAuto = 1;
    }
    o.JouerSon = e.JouerSons ? 1 : 0;
    o.LimiterFPS = e.LimiterFPS ? 1 : 0;
}

// --- the widgets ------------------------------------------------------------------------
