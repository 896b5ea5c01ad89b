#include "app/Adresses.h"
#include "app/win32/SystemeWin32.h"

void OuvreAdresse(const std::string& adresse) { OuvreAdresseSysteme(adresse); }
