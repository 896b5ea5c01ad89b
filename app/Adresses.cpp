#include "app/Adresses.h"

std::string AdresseSite(const std::string& legende) { return "http://" + legende; }

// "mailto:" takes the address straight after the colon; "mailto://" would make "//" part of it.
std::string AdresseCourriel(const std::string& legende) { return "mailto:" + legende; }
