#include "app/Adresses.h"

#include <SDL.h>

std::string AdresseSite(const std::string& legende) { return "http://" + legende; }

// "mailto:" takes the address straight after the colon; "mailto://" would make "//" part of it.
std::string AdresseCourriel(const std::string& legende) { return "mailto:" + legende; }

void OuvreAdresse(const std::string& adresse) { SDL_OpenURL(adresse.c_str()); }
