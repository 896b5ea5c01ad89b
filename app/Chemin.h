#pragma once
// Where the program's data lives, the "registry" and the Windows folder that
// stand for the system's on this platform, and the self-installation as the
// system's screen saver.
//
// The system root ($GAZONNE_SYSTEM_ROOT, else $XDG_DATA_HOME/gazonne, else
// ~/.local/share/gazonne) stands for C:\. Under it, windows/ is the Windows
// folder (the installed copy and system.ini) and registry.ini the registry.
#include <string>
#include <vector>

// The folder separator every folder text ends with.
#ifdef _WIN32
inline constexpr char SeparateurDossier = '\\';
#else
inline constexpr char SeparateurDossier = '/';
#endif

// The data folders; every folder ends with SeparateurDossier.
struct TChemin {
    std::string Racine;   // IMAGES/ and SONS/ are here, and the options and replay files
    std::string Sons;     // Racine + "SONS/"
    std::string Images;   // Racine + "IMAGES/"
    std::string Capture;  // a copy of Racine
};

#ifndef _WIN32
// Linux only: the system root, its Windows folder and registry file.
std::string DossierSysteme();
std::string DossierWindows();
std::string FichierRegistre();
// Removes the temporaries a killed run left in the system root and its Windows folder.
void NettoieTemporairesSysteme(const std::string& nomExecutable);
#endif

#ifdef _WIN32
// Windows only: where the options and replay files go, the data folder when a file
// can be made there and it is not the installer's folder for all users, else the
// user's "AppData\Local\Gazonne\" (each user's options their own).
std::string DossierFichiersWindows(const std::string& racine);
#endif

// The registry's section for the program and its value "Path".
inline constexpr const char* CleRegistre = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessival\\Gazonne";

// The text value nom of the program's key ("" when it cannot be read or does not exist).
std::string LireRegistre(const std::string& nom);
// Writes the text value; false when it cannot (the caller stays silent, except for "/R").
bool EcrireRegistre(const std::string& nom, const std::string& valeur);

// The running executable: its folder (with '/') and its file name.
std::string DossierExecutable();
std::string NomExecutable();

// True when the executable runs from the Windows folder (both resolved). On Windows
// also from the system folder (System32, where an installer puts screen savers), from
// the folder the installer recorded (its "Apps and features" entry, for all users or
// for the current user) or from the folder a per-user installation recorded: an
// installed copy is never installed again.
bool DansDossierWindows(const std::string& dossierExecutable);

// Copies the executable into the Windows folder and names the copy in system.ini,
// section "boot", key "SCRNSAVE.EXE". False when either failed (the caller stays
// silent, except for "/R").
bool InstalleEcranDeVeille(const std::string& dossierExecutable, const std::string& nomExecutable);

// "/R" where the system-wide installation was refused (Windows without administrator
// rights): records the folder for the current user and makes the executable, where
// it stands, the current user's screen saver. Returns the one message saying what
// was done ("" where there is nothing else to try, as on Linux).
std::string InstalleUtilisateur(const std::string& dossierExecutable, const std::string& nomExecutable);

// What the program entry decides before any window.
struct TDemarrage {
    TChemin Chemin;
    bool Fin = false;  // "/R": installed, nothing more to do
    std::string Message;  // what "/R" did instead of the system-wide installation, to show
};

// Settles the data folders and installs the program when it runs from outside
// the Windows folder (or always records its folder on "/R").
TDemarrage PrepareChemins(const std::vector<std::string>& arguments);
