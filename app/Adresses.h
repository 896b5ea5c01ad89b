#pragma once
// What the configuration dialog's two links open: the notes installed with the
// program and its manual page, in the system's file browser and help viewer.
#include <string>

// The dialog's links; an empty caption leaves that link out of the dialog.
struct TLiensConfiguration {
    std::string Documentation;         // caption of the first link
    std::string AdresseDocumentation;  // what it opens
    std::string Manuel;                // caption of the second link
    std::string AdresseManuel;
};

// The links of a program whose data folder is racine (PREFIX/lib/gazonne/ once installed):
// the notes' folder PREFIX/share/doc/gazonne/ and the manual page PREFIX/share/man/man6/gazonne.6,
// each only when it is there. None on Windows, whose installer puts neither there.
TLiensConfiguration LiensInstalles(const std::string& racine);

// The "file://" address of an absolute path, every byte but letters, digits and "/-._~" percent-encoded.
std::string AdresseFichier(const std::string& chemin);

// Asks the system to open the address; a failure is silent.
void OuvreAdresse(const std::string& adresse);
