#pragma once
// The maker's web site and e-mail address, opened by the system's browser and
// mail program from the configuration dialog.
#include <string>

// The address a label's caption opens: "http://" + site, "mailto:" + e-mail address.
std::string AdresseSite(const std::string& legende);
std::string AdresseCourriel(const std::string& legende);

// Asks the system to open the address; a failure is silent.
void OuvreAdresse(const std::string& adresse);
