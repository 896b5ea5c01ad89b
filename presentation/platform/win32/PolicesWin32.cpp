// Fonts on Windows: GDI finds a face by its family name; text measured with it.
#include "presentation/platform/win32/PolicesWin32.h"

#include <map>
#include <tuple>

namespace {

std::map<std::tuple<std::string, int, int>, HFONT>& PolicesOuvertes() {
    static std::map<std::tuple<std::string, int, int>, HFONT> polices;
    return polices;
}

}  // namespace

std::wstring LargeUtf8(const std::string& texte) {
    if (texte.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0);
    std::wstring large(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), large.data(), n);
    return large;
}

std::string Utf8Large(const std::wstring& texte) {
    if (texte.empty()) return {};
    const std::size_t fin = texte.find(L'\0');
    const int longueur = static_cast<int>(fin == std::wstring::npos ? texte.size() : fin);
    const int n = WideCharToMultiByte(CP_UTF8, 0, texte.data(), longueur, nullptr, 0, nullptr, nullptr);
    std::string etroit(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texte.data(), longueur, etroit.data(), n, nullptr, nullptr);
    return etroit;
}

HFONT PoliceGdi(const TPolice& police) {
    auto cle = std::make_tuple(police.Nom, police.Points, police.Style);
    auto trouve = PolicesOuvertes().find(cle);
    if (trouve != PolicesOuvertes().end()) return trouve->second;
    // Points at 96 pixels per inch, as the canvas counts them; a negative height is the character height.
    const int hauteur = -MulDiv(police.Points, 96, 72);
    HFONT f = CreateFontW(hauteur, 0, 0, 0, (police.Style & StyleGras) ? FW_BOLD : FW_NORMAL,
                          (police.Style & StyleItalique) ? TRUE : FALSE, (police.Style & StyleSouligne) ? TRUE : FALSE,
                          FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, LargeUtf8(police.Nom).c_str());
    if (f != nullptr) PolicesOuvertes()[cle] = f;
    return f;
}

std::string FichierPolice(const std::string& famille, int) { return famille; }  // GDI finds faces by name

void LibereTextes() {
    for (auto& [cle, f] : PolicesOuvertes()) DeleteObject(f);
    PolicesOuvertes().clear();
}

void MesureTexte(const TPolice& police, const std::string& texte, int& largeur, int& hauteur) {
    largeur = 0;
    hauteur = 0;
    HFONT f = PoliceGdi(police);
    if (f == nullptr) return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return;
    HGDIOBJ ancienne = SelectObject(dc, f);
    if (texte.empty()) {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        hauteur = tm.tmHeight;
    } else {
        const std::wstring large = LargeUtf8(texte);
        SIZE t{};
        GetTextExtentPoint32W(dc, large.c_str(), static_cast<int>(large.size()), &t);
        largeur = t.cx;
        hauteur = t.cy;
    }
    SelectObject(dc, ancienne);
    DeleteDC(dc);
}
