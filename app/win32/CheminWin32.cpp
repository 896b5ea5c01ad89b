// The program entry's platform services on Windows: the registry under
// HKEY_LOCAL_MACHINE (the current user's key where the machine's cannot be
// written), the system's Windows folder and system.ini, the installer's folders.
#include "app/Chemin.h"
#include "app/win32/SystemeWin32.h"

namespace {

// The folder the installer recorded for all users, "" when it installed none.
std::string DossierInstallationMachine() {
    std::string dossier;
    return LitTexteRegistreMachineExistant(CleDesinstallationGazonne, ValeurDossierInstallation, dossier) ? dossier
                                                                                                         : std::string();
}

// The folder it recorded for the current user alone.
std::string DossierInstallationUtilisateur() {
    std::string dossier;
    return LitTexteRegistreUtilisateur(CleDesinstallationGazonne, ValeurDossierInstallation, dossier) ? dossier
                                                                                                     : std::string();
}

}  // namespace

std::string LireRegistre(const std::string& nom) {
    // The machine's value as the installation wrote it; else the one a per-user installation recorded.
    std::string valeur;
    if (LitTexteRegistreMachine(CleRegistreGazonne, nom, valeur) && !valeur.empty()) return valeur;
    valeur.clear();
    return LitTexteRegistreUtilisateur(CleRegistreGazonne, nom, valeur) ? valeur : std::string();
}

bool EcrireRegistre(const std::string& nom, const std::string& valeur) {
    return EcritTexteRegistreMachine(CleRegistreGazonne, nom, valeur);
}

std::string DossierExecutable() { return DossierDuChemin(CheminExecutableSysteme()); }
std::string NomExecutable() { return NomDuChemin(CheminExecutableSysteme()); }

bool DansDossierWindows(const std::string& dossierExecutable) {
    if (EstDossierWindows(dossierExecutable) || MemeDossier(dossierExecutable, DossierSystemeWindows())) return true;
    // Where an installer put it, for everybody or for this user: installed already.
    if (MemeDossier(dossierExecutable, DossierInstallationMachine()) ||
        MemeDossier(dossierExecutable, DossierInstallationUtilisateur()))
        return true;
    std::string parUtilisateur;
    return LitTexteRegistreUtilisateur(CleRegistreGazonne, ValeurCheminGazonne, parUtilisateur) &&
           MemeDossier(dossierExecutable, parUtilisateur);
}

bool InstalleEcranDeVeille(const std::string& dossierExecutable, const std::string& nomExecutable) {
    return InstalleEcranDeVeilleSysteme(dossierExecutable + nomExecutable);
}

std::string InstalleUtilisateur(const std::string& dossierExecutable, const std::string& nomExecutable) {
    const bool chemin = EcritTexteRegistreUtilisateur(CleRegistreGazonne, ValeurCheminGazonne, dossierExecutable);
    const bool veille = NommeEcranDeVeilleUtilisateur(dossierExecutable + nomExecutable);
    if (!chemin || !veille)
        return "Installation impossible : ni pour tous les utilisateurs (droits d'administrateur requis), "
               "ni pour vous seul.";
    return "Sans droits d'administrateur, Gazonne est installé pour vous seul : il reste dans « " + dossierExecutable +
           " », où sont ses données, et devient votre économiseur d'écran.";
}

std::string DossierFichiersWindows(const std::string& racine) {
    // The installation for all users is everybody's: each user's options are their own, whether
    // this run may write there (an administrator's elevated run) or not.
    if (!MemeDossier(racine, DossierInstallationMachine()) && DossierInscriptible(racine)) return racine;
    const std::string local = DossierDonneesLocalesUtilisateur();
    if (local.empty()) return racine;
    const std::string dossier = local + "Gazonne\\";
    CreeDossierSysteme(dossier);
    return dossier;
}
