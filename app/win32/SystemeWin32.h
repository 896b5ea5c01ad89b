#pragma once
// The Windows services the screen saver's shell calls on Windows: the registry
// value that records the data folder, the Windows folder and its system.ini,
// profile (.ini) files, file copy and deletion, the session's named locks,
// message boxes, the shell's "open" of an address and the
// tick count. Only this file's implementation includes <windows.h>.
//
// Texts are UTF-8 on our side and UTF-16 towards the system (the wide
// functions), so a data folder with accents and the French messages come
// through whatever the machine's ANSI code page is. Folders end with '\'.
#include <cstdint>
#include <string>

// The program's registry key under HKEY_LOCAL_MACHINE and the value naming its data folder.
inline constexpr const char* CleRegistreGazonne = "SOFTWARE\\Tessival\\Gazonne";
inline constexpr const char* ValeurCheminGazonne = "Path";

// The program's icon among its resources (Gazonne.rc).
inline constexpr int IconeGazonne = 1;

// UTF-8 <-> UTF-16. Invalid UTF-8 becomes U+FFFD.
std::wstring LargeDepuisUtf8(const std::string& texte);
std::string Utf8DepuisLarge(const std::wstring& texte);

// Opens the key under HKEY_LOCAL_MACHINE for reading and writing, creating it
// when it is missing, and reads the text value nom. False (valeur untouched)
// when the key cannot be opened or created, or the value is missing or not text.
bool LitTexteRegistreMachine(const std::string& cle, const std::string& nom, std::string& valeur);

// The same key, the text value nom set to valeur. False when the key cannot be
// opened or created or the value not written (for instance without the right
// to write under HKEY_LOCAL_MACHINE).
bool EcritTexteRegistreMachine(const std::string& cle, const std::string& nom, const std::string& valeur);

// The same for the current user's key (HKEY_CURRENT_USER), where a per-user
// installation records its data folder: no administrator rights needed. Reading
// never creates this key.
bool LitTexteRegistreUtilisateur(const std::string& cle, const std::string& nom, std::string& valeur);
bool EcritTexteRegistreUtilisateur(const std::string& cle, const std::string& nom, const std::string& valeur);

// The machine's value, the key opened for reading only: never created, false when missing.
bool LitTexteRegistreMachineExistant(const std::string& cle, const std::string& nom, std::string& valeur);

// The installer's entry in "Apps and features" (under HKEY_LOCAL_MACHINE for all users, under
// HKEY_CURRENT_USER for one) and its value naming the installation folder.
inline constexpr const char* CleDesinstallationGazonne = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gazonne";
inline constexpr const char* ValeurDossierInstallation = "InstallLocation";

// The key and value naming the current user's screen saver, which the system's
// Screen Saver Settings read and write.
inline constexpr const char* CleBureauUtilisateur = "Control Panel\\Desktop";
inline constexpr const char* ValeurEcranDeVeille = "SCRNSAVE.EXE";

// The system's Windows folder ("C:\windows\" on a usual machine and under Wine).
std::string DossierWindowsSysteme();

// The running executable's full path.
std::string CheminExecutableSysteme();

// The folder part of a path, with its '\' ("C:\Jeux\Gazonne.scr" -> "C:\Jeux\"),
// and the file name part ("Gazonne.scr").
std::string DossierDuChemin(const std::string& chemin);
std::string NomDuChemin(const std::string& chemin);

// True when the folder is the Windows folder: both made absolute by the system
// and compared without regard to case ("c:\Windows\" is it, "C:\windows\system32\" is not).
bool EstDossierWindows(const std::string& dossier);

// The system folder (System32), where screen savers are installed for everybody.
std::string DossierSystemeWindows();

// True when both name the same folder, made absolute and long, compared without regard to case.
bool MemeDossier(const std::string& a, const std::string& b);

// The short (8.3) form of an existing file's path, the path itself where the volume has none.
std::string CheminCourtSysteme(const std::string& chemin);

// The current user's local application data folder ("C:\users\<name>\AppData\Local\"), "" when unknown.
std::string DossierDonneesLocalesUtilisateur();

// Creates a folder (its parent must exist); true when it exists afterwards.
bool CreeDossierSysteme(const std::string& dossier);

// True when a new file can be made in the folder (one is created and deleted at once).
bool DossierInscriptible(const std::string& dossier);

// A profile file's value through the system's profile functions: defaut when
// the file, the section or the key is missing; values longer than 2047
// characters are cut to 2047. The file name must be a full path (a bare name
// would be looked for in the Windows folder).
inline constexpr int LongueurMaxProfilSysteme = 2047;
std::string LitProfilSysteme(const std::string& fichier, const std::string& section, const std::string& cle,
                             const std::string& defaut);

// Sets one key, creating the file and the section when needed; false when the file cannot be written.
bool EcritProfilSysteme(const std::string& fichier, const std::string& section, const std::string& cle,
                        const std::string& valeur);

// Copies a file, replacing the destination; false on failure.
bool CopieFichierSysteme(const std::string& source, const std::string& destination);
bool SupprimeFichierSysteme(const std::string& chemin);

// Makes this executable the system's screen saver: copies it into the Windows
// folder under its own file name (replacing a file of that name), then sets
// "SCRNSAVE.EXE" in section "boot" of the Windows folder's system.ini to the
// copy. The profile entry is written even when the copy fails. Returns whether
// both succeeded (false without administrator rights).
bool InstalleEcranDeVeilleSysteme(const std::string& cheminExecutable);

// Makes the executable, where it stands, the current user's screen saver
// (HKEY_CURRENT_USER "Control Panel\Desktop" "SCRNSAVE.EXE", its short path, as the
// system's settings write it). False when the value cannot be written.
bool NommeEcranDeVeilleUtilisateur(const std::string& cheminExecutable);

// A named lock of the user's session (a mutex in the session's "Local\" namespace):
// PrendVerrouSession creates it and returns its handle, kept until the process ends or
// RendVerrouSession; nullptr when it exists already (another process holds it) or cannot be
// made. VerrouSessionExiste: some process of the session holds it (a lock another account made,
// which this one may not open, counts).
void* PrendVerrouSession(const std::string& nom);
void RendVerrouSession(void* verrou);
bool VerrouSessionExiste(const std::string& nom);

// A message box with an OK button; returns when it is closed. With attention, the box shows
// the warning icon.
void MessageSysteme(const std::string& titre, const std::string& texte, bool attention = false);

// Asks the system shell to "open" an address ("http://...", "mailto:..."),
// shown normally, with no parameters and no working folder. False when the
// shell cannot open it (the caller reports nothing).
bool OuvreAdresseSysteme(const std::string& adresse);

// Milliseconds since the system started, wrapping after 49.7 days.
std::uint32_t CompteTicksSysteme();
