#include "app/Adresses.h"
#include "app/win32/SystemeWin32.h"

// The installer puts the program and its data only: no notes or manual page to point at.
TLiensConfiguration LiensInstalles(const std::string&) { return {}; }

void OuvreAdresse(const std::string& adresse) { OuvreAdresseSysteme(adresse); }
