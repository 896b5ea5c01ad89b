// The program entry's platform services on Windows: the registry under
// HKEY_LOCAL_MACHINE, the system's Windows folder and system.ini.
#include "app/Chemin.h"
#include "app/win32/SystemeWin32.h"

std::string LireRegistre(const std::string& nom) {
    std::string valeur;
    return LitTexteRegistreMachine(CleRegistreGazonne, nom, valeur) ? valeur : std::string();
}

void EcrireRegistre(const std::string& nom, const std::string& valeur) {
    EcritTexteRegistreMachine(CleRegistreGazonne, nom, valeur);
}

std::string DossierExecutable() { return DossierDuChemin(CheminExecutableSysteme()); }
std::string NomExecutable() { return NomDuChemin(CheminExecutableSysteme()); }

bool DansDossierWindows(const std::string& dossierExecutable) { return EstDossierWindows(dossierExecutable); }

void InstalleEcranDeVeille(const std::string& dossierExecutable, const std::string& nomExecutable) {
    InstalleEcranDeVeilleSysteme(dossierExecutable + nomExecutable);
}
