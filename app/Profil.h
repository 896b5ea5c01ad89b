#pragma once
// Profile (.ini) files read and written by the rules of the Windows profile
// functions: sections and keys compared without regard to case, blanks trimmed
// around names and values, a value wrapped in matching quotes unwrapped, ';'
// a comment only at the start of a line, values cut at 2047 characters. A
// missing file reads as empty; writing creates it and keeps every other
// section and key. Every write goes to a temporary file renamed over the old
// one, so a crash never leaves a half-written file (app/Fichier.h). A line ends
// at LF, CR LF or a lone CR; a NUL ends the text of its line. A file that starts
// with a UTF-8 or a UTF-16 (little-endian) byte-order mark is read as such and
// written back so. A file that exists but cannot be read (or is not a regular
// file) is never written.
#include <string>
#include <utility>
#include <vector>

#include "app/Fichier.h"

// One key of a section and its value (the default, when reading).
struct TCleProfil {
    std::string Section;
    std::string Cle;
    std::string Valeur;
};

// Reads several keys in one look at the file; a missing key keeps the value given as its
// default. Illisible (every key its default, the reason in erreur) when the file exists
// but cannot be read.
TEtatFichier LitProfil(const std::string& fichier, std::vector<TCleProfil>& cles, std::string* erreur = nullptr);

// Sets keys of any sections in one replacement of the file. False, with the reason, when
// the file cannot be written or exists but cannot be read; the old file is then left as it was.
bool EcritProfil(const std::string& fichier, const std::vector<TCleProfil>& cles, std::string* erreur = nullptr);

inline constexpr std::size_t LongueurMaxValeurProfil = 2047;

// The value of a key, or defaut when the file, the section or the key is missing.
std::string LitProfil(const std::string& fichier, const std::string& section, const std::string& cle,
                      const std::string& defaut);

// Sets several keys of one section in one write. False (with the reason in erreur) when
// the file cannot be written; the old file is then left as it was.
bool EcritProfil(const std::string& fichier, const std::string& section,
                 const std::vector<std::pair<std::string, std::string>>& cles, std::string* erreur = nullptr);

// Sets one key.
bool EcritProfil(const std::string& fichier, const std::string& section, const std::string& cle,
                 const std::string& valeur, std::string* erreur = nullptr);

// Makes sure the section exists (an empty one is added when it is missing); false when the
// file cannot be read or written.
bool CreeSectionProfil(const std::string& fichier, const std::string& section, std::string* erreur = nullptr);
