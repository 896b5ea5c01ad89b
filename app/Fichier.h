#pragma once
// Every file the programs own (the options, the replay, registry.ini,
// system.ini, the installed copy, the screenshots) is read and written here,
// by one set of rules:
// - only a regular file is read, replaced or deleted; a folder, a FIFO, a
//   device, a socket or a symbolic link in its place is refused with a reason,
//   and opening never blocks (a FIFO is never waited on);
// - a file that exists but cannot be read is never rewritten;
// - a write goes to a temporary file with a unique name in the same folder,
//   created exclusively (never through a link planted there), then renamed
//   over the target in one step: a crash leaves the old file or the new one,
//   never a mixture; the old file's permissions are kept;
// - temporary names are "<file>.gazonne-<process>-<unique>", so that a later
//   start can recognise and remove those a killed run left behind.
// linux/FichierPosix.cpp implements it with POSIX calls, win32/FichierWin32.cpp with Win32.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class TEtatFichier {
    Lu,        // the file was read
    Absent,    // nothing by that name
    Illisible  // something is there but cannot be read as a regular file: see the reason
};

// What a path names, without following a final symbolic link.
enum class TNatureChemin { Absent, Ordinaire, Dossier, Autre };
TNatureChemin NatureChemin(const std::string& chemin);

// Reads a whole regular file (at most tailleMax bytes). Illisible, with the reason in erreur
// (the file's name and the system's words), for anything else that exists.
TEtatFichier LitFichier(const std::string& chemin, std::string& contenu, std::string& erreur,
                        std::size_t tailleMax = 64u << 20);

// The first n bytes of a regular file (fewer when it is shorter), by the same rules.
TEtatFichier LitDebutFichier(const std::string& chemin, std::size_t n, std::string& contenu, std::string& erreur);

// Replaces the file's whole content in one rename (creating it when missing). Refused when the
// path names anything but a regular file, or one that cannot be read; mode is given to a new
// file, an old file keeps its own.
bool RemplaceFichier(const std::string& chemin, const std::string& contenu, std::string& erreur,
                     unsigned mode = 0644);

// Appends bloc as one whole: a copy of the current file followed by bloc, renamed over it.
// A crash at any moment leaves every earlier block, and this one entirely or not at all.
bool AjouteAuFichier(const std::string& chemin, const std::string& bloc, std::string& erreur);

// Blocks appended to one file at the cost of the block alone, each whole or not at all. Two
// hidden copies beside the file take turns: the one that is not the file is brought up to
// date (it lacks at most two blocks) and renamed over the file. The copies are ours: they go
// when this ends (a killed run's are removed by NettoieTemporaires).
struct TAjouts {
    explicit TAjouts(std::string chemin) : Chemin(std::move(chemin)) {}
    TAjouts(const TAjouts&) = delete;
    TAjouts& operator=(const TAjouts&) = delete;
    ~TAjouts() { FinAjouts(*this); }
    friend void FinAjouts(TAjouts& ajouts);

    std::string Chemin;
    bool Pretes = false;             // both copies hold the file as it was when they were made
    int Copies[2] = {-1, -1};            // their descriptors (Linux; Windows closes them between blocks)
    std::uint64_t Numeros[2] = {0, 0};   // Windows: their file numbers, to know them again by name
    std::string Noms[2];
    std::string Manque[2];           // the blocks each copy lacks
    int Suivante = 0;                // the copy the next block publishes
    bool SansLiens = false;          // the folder has no hard links: each block copies the file
};

// The old file deleted (only a regular file we can read) and the copies reset.
bool CommenceAjouts(TAjouts& ajouts, std::string& erreur);
// One block appended; false with the reason (the file then keeps every earlier block).
bool AjouteBloc(TAjouts& ajouts, const std::string& bloc, std::string& erreur);
// The copies closed and removed.
void FinAjouts(TAjouts& ajouts);

// Copies a regular file into place through a temporary (the installed copy is replaced, never rewritten).
bool CopieFichier(const std::string& source, const std::string& destination, std::string& erreur,
                  unsigned mode = 0755);

// Deletes the path when it is a regular file; true when nothing is left by that name.
// Anything else is left alone and refused with the reason.
bool SupprimeFichier(const std::string& chemin, std::string& erreur);

// True when a file can be created in the folder (nothing is created to find out).
bool DossierInscriptible(const std::string& dossier);

// Removes, in the folder, the temporaries of these files that no running process owns,
// and the fixed-name temporaries earlier versions used ("<file>.tmp"). Returns how many went.
int NettoieTemporaires(const std::string& dossier, const std::vector<std::string>& noms);

// The reason a path cannot be used as a file, or "" when it is a regular file or absent.
std::string RefusNature(const std::string& chemin);

// The temporary-name prefix of a file of ours, for tests: "<chemin>.gazonne-".
std::string PrefixeTemporaire(const std::string& chemin);

// The unique end of a temporary name ("<chemin>.gazonne-<process>-<unique>"): six letters or
// digits, the rang-th drawn from graine. Each name is created exclusively; when one is taken
// the next is tried, up to EssaisTemporaire, then the write fails with the file's name.
std::string PartieUnique(std::uint64_t graine, std::uint64_t rang);
inline constexpr int EssaisTemporaire = 100;
// The next unique end; the seed comes from the system's randomness unless set below.
std::string ProchaineUnique();
// For tests: from now on the unique ends are PartieUnique(graine, 0), (graine, 1) …
void GraineTemporaires(std::uint64_t graine);
