#include "app/Profil.h"

#include <cctype>

namespace {

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Elague(const std::string& s) {
    std::size_t debut = 0, fin = s.size();
    while (debut < fin && EstBlanc(s[debut])) ++debut;
    while (fin > debut && EstBlanc(s[fin - 1])) --fin;
    return s.substr(debut, fin - debut);
}

bool MemeNom(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// How a file's text is stored; the two marks are those the Windows profile functions honour
// (an editor may save the file so). Written back the way it was read.
enum class TCodage { Octets, Utf8Marque, Utf16Marque };

constexpr char MarqueUtf8[] = "\xEF\xBB\xBF";
constexpr char MarqueUtf16[] = "\xFF\xFE";

void AjouteUtf8(std::string& texte, unsigned long point) {
    if (point < 0x80) {
        texte += static_cast<char>(point);
    } else if (point < 0x800) {
        texte += static_cast<char>(0xC0 | (point >> 6));
        texte += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        texte += static_cast<char>(0xE0 | (point >> 12));
        texte += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        texte += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        texte += static_cast<char>(0xF0 | (point >> 18));
        texte += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        texte += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        texte += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// UTF-16 little-endian bytes as UTF-8 (a lone surrogate becomes U+FFFD, an odd last byte is dropped).
std::string Utf8DepuisUtf16(const std::string& octets) {
    std::string texte;
    auto unite = [&](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(octets[i])) |
               static_cast<unsigned>(static_cast<unsigned char>(octets[i + 1])) << 8;
    };
    for (std::size_t i = 0; i + 1 < octets.size(); i += 2) {
        unsigned long point = unite(i);
        if (point >= 0xD800 && point < 0xDC00 && i + 3 < octets.size() && unite(i + 2) >= 0xDC00 && unite(i + 2) < 0xE000) {
            point = 0x10000 + ((point - 0xD800) << 10) + (unite(i + 2) - 0xDC00);
            i += 2;
        } else if (point >= 0xD800 && point < 0xE000) {
            point = 0xFFFD;
        }
        AjouteUtf8(texte, point);
    }
    return texte;
}

// UTF-8 as UTF-16 little-endian bytes (a byte that starts no valid sequence becomes U+FFFD).
std::string Utf16DepuisUtf8(const std::string& texte) {
    std::string octets;
    auto unite = [&](unsigned long u) {
        octets += static_cast<char>(u & 0xFF);
        octets += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < texte.size();) {
        const auto c = static_cast<unsigned char>(texte[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        unsigned long point = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        bool valide = n > 0 && i + n <= texte.size();
        for (std::size_t k = 1; valide && k < n; ++k) {
            const auto suite = static_cast<unsigned char>(texte[i + k]);
            valide = (suite >> 6) == 2;
            point = point << 6 | (suite & 0x3F);
        }
        if (!valide || point > 0x10FFFF) {
            unite(0xFFFD);
            ++i;
            continue;
        }
        if (point >= 0x10000) {
            unite(0xD800 + ((point - 0x10000) >> 10));
            unite(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            unite(point);
        }
        i += n;
    }
    return octets;
}

bool Commence(const std::string& texte, const char* debut) { return texte.rfind(debut, 0) == 0; }

// The file's lines (none when it is missing) and how it is stored; false with the reason when
// it cannot be read.
bool LitLignes(const std::string& fichier, std::vector<std::string>& lignes, std::string* erreur,
               TCodage* codage = nullptr) {
    lignes.clear();
    std::string contenu, raison;
    const TEtatFichier etat = LitFichier(fichier, contenu, raison);
    if (etat == TEtatFichier::Illisible) {
        if (erreur) *erreur = raison;
        return false;
    }
    TCodage lu = TCodage::Octets;
    if (Commence(contenu, MarqueUtf8)) {
        lu = TCodage::Utf8Marque;
        contenu.erase(0, 3);
    } else if (Commence(contenu, MarqueUtf16)) {
        lu = TCodage::Utf16Marque;
        contenu = Utf8DepuisUtf16(contenu.substr(2));
    }
    if (codage) *codage = lu;
    std::size_t debut = 0;
    while (debut < contenu.size()) {
        std::size_t fin = contenu.find_first_of("\r\n", debut);
        if (fin == std::string::npos) fin = contenu.size();
        lignes.push_back(contenu.substr(debut, fin - debut));
        debut = fin + 1;
        if (fin < contenu.size() && contenu[fin] == '\r' && debut < contenu.size() && contenu[debut] == '\n') ++debut;
    }
    return true;
}

// The text of a line as the reader sees it: up to a NUL.
std::string Texte(const std::string& ligne) { return ligne.substr(0, ligne.find('\0')); }

bool EstCommentaire(const std::string& elaguee) { return !elaguee.empty() && elaguee[0] == ';'; }

// The section named by a line "[name]", or false when the line is not a section header.
bool NomSection(const std::string& ligne, std::string& nom) {
    std::string e = Elague(Texte(ligne));
    if (e.empty() || e[0] != '[') return false;
    std::size_t fin = e.find(']');
    nom = Elague(e.substr(1, fin == std::string::npos ? std::string::npos : fin - 1));
    return true;
}

// The key and raw value of a line "key=value", or false when the line holds no '='.
bool CleValeur(const std::string& ligne, std::string& cle, std::string& valeur) {
    std::string e = Elague(Texte(ligne));
    if (e.empty() || EstCommentaire(e)) return false;
    std::size_t egal = e.find('=');
    if (egal == std::string::npos) return false;
    cle = Elague(e.substr(0, egal));
    valeur = Elague(e.substr(egal + 1));
    return true;
}

std::string SansGuillemets(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Index of the first line of the first section called section, or -1.
long TrouveSection(const std::vector<std::string>& lignes, const std::string& section) {
    std::string nom;
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (NomSection(lignes[i], nom) && MemeNom(nom, section)) return static_cast<long>(i);
    return -1;
}

// One past the last line of the section starting at debut.
std::size_t FinSection(const std::vector<std::string>& lignes, std::size_t debut) {
    std::string nom;
    std::size_t i = debut + 1;
    while (i < lignes.size() && !NomSection(lignes[i], nom)) ++i;
    return i;
}

void PoseCle(std::vector<std::string>& lignes, const std::string& section, const std::string& cle,
             const std::string& valeur) {
    long s = TrouveSection(lignes, section);
    if (s < 0) {
        lignes.push_back("[" + section + "]");
        lignes.push_back(cle + "=" + valeur);
        return;
    }
    std::size_t fin = FinSection(lignes, static_cast<std::size_t>(s));
    std::string c, v;
    for (std::size_t i = static_cast<std::size_t>(s) + 1; i < fin; ++i) {
        if (CleValeur(lignes[i], c, v) && MemeNom(c, cle)) {
            lignes[i] = cle + "=" + valeur;
            return;
        }
    }
    // A new key goes after the section's last non-blank line.
    std::size_t apres = fin;
    while (apres > static_cast<std::size_t>(s) + 1 && Elague(lignes[apres - 1]).empty()) --apres;
    lignes.insert(lignes.begin() + static_cast<long>(apres), cle + "=" + valeur);
}

bool EcritLignes(const std::string& fichier, const std::vector<std::string>& lignes, std::string* erreur,
                 TCodage codage) {
    std::string contenu;
    for (const std::string& l : lignes) contenu += l + "\r\n";
    if (codage == TCodage::Utf8Marque) contenu = MarqueUtf8 + contenu;
    if (codage == TCodage::Utf16Marque) contenu = MarqueUtf16 + Utf16DepuisUtf8(contenu);
    std::string raison;
    if (RemplaceFichier(fichier, contenu, raison)) return true;
    if (erreur) *erreur = raison;
    return false;
}

// The value of a key in the lines, or false when the section or the key is missing.
bool Valeur(const std::vector<std::string>& lignes, const std::string& section, const std::string& cle,
            std::string& valeur) {
    long s = TrouveSection(lignes, section);
    if (s < 0) return false;
    std::size_t fin = FinSection(lignes, static_cast<std::size_t>(s));
    std::string c, v;
    for (std::size_t i = static_cast<std::size_t>(s) + 1; i < fin; ++i) {
        if (CleValeur(lignes[i], c, v) && MemeNom(c, cle)) {
            valeur = SansGuillemets(v);
            if (valeur.size() > LongueurMaxValeurProfil) valeur.resize(LongueurMaxValeurProfil);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string LitProfil(const std::string& fichier, const std::string& section, const std::string& cle,
                      const std::string& defaut) {
    std::vector<TCleProfil> cles{{section, cle, defaut}};
    LitProfil(fichier, cles);
    return cles[0].Valeur;
}

TEtatFichier LitProfil(const std::string& fichier, std::vector<TCleProfil>& cles, std::string* erreur) {
    std::vector<std::string> lignes;
    if (!LitLignes(fichier, lignes, erreur)) return TEtatFichier::Illisible;
    for (TCleProfil& c : cles) Valeur(lignes, c.Section, c.Cle, c.Valeur);
    return lignes.empty() && NatureChemin(fichier) == TNatureChemin::Absent ? TEtatFichier::Absent : TEtatFichier::Lu;
}

bool EcritProfil(const std::string& fichier, const std::vector<TCleProfil>& cles, std::string* erreur) {
    std::vector<std::string> lignes;
    TCodage codage = TCodage::Octets;
    if (!LitLignes(fichier, lignes, erreur, &codage)) return false;
    for (const TCleProfil& c : cles) PoseCle(lignes, c.Section, c.Cle, c.Valeur);
    return EcritLignes(fichier, lignes, erreur, codage);
}

bool EcritProfil(const std::string& fichier, const std::string& section,
                 const std::vector<std::pair<std::string, std::string>>& cles, std::string* erreur) {
    std::vector<TCleProfil> toutes;
    for (const auto& [cle, valeur] : cles) toutes.push_back({section, cle, valeur});
    return EcritProfil(fichier, toutes, erreur);
}

bool EcritProfil(const std::string& fichier, const std::string& section, const std::string& cle,
                 const std::string& valeur, std::string* erreur) {
    return EcritProfil(fichier, section, {{cle, valeur}}, erreur);
}

bool CreeSectionProfil(const std::string& fichier, const std::string& section, std::string* erreur) {
    std::vector<std::string> lignes;
    TCodage codage = TCodage::Octets;
    if (!LitLignes(fichier, lignes, erreur, &codage)) return false;
    if (TrouveSection(lignes, section) >= 0) return true;
    lignes.push_back("[" + section + "]");
    return EcritLignes(fichier, lignes, erreur, codage);
}
