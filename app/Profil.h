#pragma once
// Profile (.ini) files read and written by the rules of the Windows profile
// functions: sections and keys compared without regard to case, blanks trimmed
// around names and values, a value wrapped in matching quotes unwrapped, ';'
// a comment only at the start of a line, values cut at 2047 characters. A
// missing file reads as empty; writing creates it and keeps every other
// section and key. Every write goes to a temporary file renamed over the old
// one, so a crash never leaves a half-written file.
#include <string>
#include <utility>
#include <vector>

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

// Makes sure the section exists (an empty one is added when it is missing).
bool CreeSectionProfil(const std::string& fichier, const std::string& section, std::string* erreur = nullptr);
