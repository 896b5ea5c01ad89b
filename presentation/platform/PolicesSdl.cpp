// Fonts on Linux: lookup by family name (fontconfig), opening and measuring (SDL_ttf).
#include "presentation/platform/Canevas.h"
#include "presentation/platform/Polices.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Only the three canvas style bits become SDL_ttf flags; any other bit in style is dropped.
int StyleTtf(int style) {
    int s = TTF_STYLE_NORMAL;
    if (style & StyleGras) s |= TTF_STYLE_BOLD;
    if (style & StyleItalique) s |= TTF_STYLE_ITALIC;
    if (style & StyleSouligne) s |= TTF_STYLE_UNDERLINE;
    return s;
}

// Fonts stay open for the whole run: a handful of faces and sizes are used.
std::map<std::tuple<std::string, int, int>, TTF_Font*>& PolicesOuvertes() {
    // Keyed by font file, clamped size and full style. A failed open is stored as nullptr, so the
    // same request is not tried again.
    static std::map<std::tuple<std::string, int, int>, TTF_Font*> polices;
    return polices;
}

// Keyed by family and the bold and italic bits only, since underline does not change the face
// file. An empty path records a family with no match.
std::map<std::pair<std::string, int>, std::string>& FichiersConnus() {
    static std::map<std::pair<std::string, int>, std::string> fichiers;
    return fichiers;
}

}  // namespace

// Asks fontconfig for a scalable face of that weight and slant. The configuration and default
// substitutions fill the pattern's missing fields before matching. Returns an empty string when
// fontconfig cannot start or no file is found.
std::string FichierPolice(const std::string& famille, int style) {
    auto cle = std::make_pair(famille, style & (StyleGras | StyleItalique));
    auto trouve = FichiersConnus().find(cle);
    if (trouve != FichiersConnus().end()) return trouve->second;
    std::string resultat;
    if (FcInit()) {
        FcPattern* motif = FcPatternCreate();
        FcPatternAddString(motif, FC_FAMILY, reinterpret_cast<const FcChar8*>(famille.c_str()));
        FcPatternAddInteger(motif, FC_WEIGHT, (style & StyleGras) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(motif, FC_SLANT, (style & StyleItalique) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(motif, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, motif, FcMatchPattern);
        FcDefaultSubstitute(motif);
        FcResult res = FcResultNoMatch;
        FcPattern* choisi = FcFontMatch(nullptr, motif, &res);
        if (choisi != nullptr) {
            FcChar8* fichier = nullptr;
            // The file name belongs to choisi, so it is copied before choisi is destroyed.
            if (FcPatternGetString(choisi, FC_FILE, 0, &fichier) == FcResultMatch && fichier != nullptr)
                resultat = reinterpret_cast<const char*>(fichier);
            FcPatternDestroy(choisi);
        }
        FcPatternDestroy(motif);
    }
    FichiersConnus()[cle] = resultat;
    return resultat;
}

TTF_Font* OuvrePolice(const TPolice& police) {
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    std::string fichier = FichierPolice(police.Nom, police.Style);
    if (fichier.empty()) return nullptr;
    // Out-of-range sizes are clamped, e.g. 0 becomes 1 and 900 becomes 400, so 900 and 400 share
    // one cached font.
    int points = std::clamp(police.Points, 1, 400);
    auto cle = std::make_tuple(fichier, points, police.Style);
    auto& polices = PolicesOuvertes();
    auto trouve = polices.find(cle);
    if (trouve != polices.end()) return trouve->second;
    // Sizes in points at 96 pixels per inch, as the screen's fonts are measured.
    TTF_Font* f = TTF_OpenFontDPI(fichier.c_str(), points, 96, 96);
    if (f != nullptr) {
        // Bold and italic come from the face fontconfig chose; only underline is synthesised.
        TTF_SetFontStyle(f, StyleTtf(police.Style & StyleSouligne));
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    polices[cle] = f;
    return f;
}

void FermePolices() {
    for (auto& [cle, f] : PolicesOuvertes())
        if (f != nullptr) TTF_CloseFont(f);
    // Clearing the map lets a later OuvrePolice open the fonts again.
    PolicesOuvertes().clear();
}

// The fonts are closed before TTF_Quit, and the file cache is emptied along with fontconfig.
void LibereTextes() {
    FermePolices();
    FichiersConnus().clear();
    if (TTF_WasInit()) TTF_Quit();
    FcFini();
}

void MesureTexte(const TPolice& police, const std::string& texte, int& largeur, int& hauteur) {
    largeur = 0;
    hauteur = 0;
    TTF_Font* f = OuvrePolice(police);
    if (f == nullptr) return;
    // Empty text still reports one line's height, with zero width.
    if (texte.empty()) {
        hauteur = TTF_FontHeight(f);
        return;
    }
    TTF_SizeUTF8(f, texte.c_str(), &largeur, &hauteur);
}

