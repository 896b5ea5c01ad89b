#include "lib/Str.h"

#include <charconv>
#include <cmath>

#include "lib/Erreur.h"

std::string StrMotN(std::string_view texte, char separateur, int n) {
    if (n <= 0) return {};
    std::size_t debut = 0;
    for (int passes = 0; passes < n - 1; ++passes) {
        std::size_t sep = texte.find(separateur, debut);
        if (sep == std::string_view::npos) return {};
        debut = sep + 1;
    }
    std::size_t fin = texte.find(separateur, debut);
    if (fin == std::string_view::npos) fin = texte.size();
    return std::string(texte.substr(debut, fin - debut));
}

namespace {

// Reads a whole field as a decimal number, spaces around it allowed.
bool LitNombre(std::string_view champ, double& valeur) {
    while (!champ.empty() && champ.front() == ' ') champ.remove_prefix(1);
    while (!champ.empty() && champ.back() == ' ') champ.remove_suffix(1);
    bool negatif = false;
    if (!champ.empty() && (champ.front() == '+' || champ.front() == '-')) {
        negatif = champ.front() == '-';
        champ.remove_prefix(1);
    }
    if (champ.empty() || champ.front() == '+' || champ.front() == '-') return false;
    double v = 0;
    auto [fin, erreur] = std::from_chars(champ.data(), champ.data() + champ.size(), v);
    if (erreur != std::errc() || fin != champ.data() + champ.size() || !std::isfinite(v)) return false;
    valeur = negatif ? -v : v;
    return true;
}

}  // namespace

double StrMotNReel(std::string_view texte, char separateur, int n) {
    std::string champ = StrMotN(texte, separateur, n);
    double valeur = 0;
    if (!LitNombre(champ, valeur)) ErreurFatale("StrMotNReel", "'" + champ + "' n'est pas un nombre valide");
    return valeur;
}

std::int32_t StrMotNEntier(std::string_view texte, char separateur, int n) {
    double v = std::nearbyint(StrMotNReel(texte, separateur, n));
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) ErreurFatale("StrMotNEntier", "erreur d'intervalle");
    return static_cast<std::int32_t>(v);
}
