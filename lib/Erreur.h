#pragma once
// The program's general fatal-error report. Library routines that meet input
// they cannot handle call ErreurFatale; the hook decides how it is shown (the
// shell puts up a message box, tests throw). The hook must not return.
#include <string>

using TRapportFatal = void (*)(const std::string& routine, const std::string& texte);

// Replaces the hook and returns the previous one; nullptr restores the default
// (the text on standard error, then the program ends).
TRapportFatal DefinitRapportFatal(TRapportFatal rapport);

[[noreturn]] void ErreurFatale(const std::string& routine, const std::string& texte);
