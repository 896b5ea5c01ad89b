#pragma once
// What a series knows of an outside team's file: where it is and what it holds.
#include <string>

// The absolute path of an existing file (symbolic links resolved); false with "FILE: reason".
bool CheminAbsolu(const std::string& chemin, std::string& absolu, std::string& erreur);

// The SHA-256 of a file's bytes, 64 hexadecimal digits; false with "FILE: reason".
bool EmpreinteFichier(const std::string& chemin, std::string& empreinte, std::string& erreur);
