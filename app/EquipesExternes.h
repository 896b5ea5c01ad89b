#pragma once
// Teams from outside libraries (include/gazonne/equipe.h) for the runner and
// the screen saver. On Linux each library runs in a child process of its own
// (one per side and match), confined before the library is loaded, and answers
// through shared memory. The program waits for every answer, timing it by the
// child's processor clock: a decision over its budget, a crash or a bad output
// makes the side stand still and is counted, never more.
#include <memory>
#include <string>

#include "match/EquipeExterne.h"

struct TReglagesExterne {
    int BudgetMs = 2;      // processor time one decision or placement may take
    bool Confine = true;   // false: the library runs inside this process, unprotected (debugging, measuring)
    // Real time the program waits for one more budget of the team's processor
    // time before it kills the team (one that sleeps or is stopped): far longer
    // than a busy machine delays a team that computes (20 budgets when longer).
    double AttenteMaxS = 10;
};

// What went wrong during one match, counted per tick.
struct TIncidentsExterne {
    long long HorsDelai = 0;         // ticks lost to decisions over the budget (one per budget a decision took)
    long long Pannes = 0;            // the child died (crash, forbidden system call) or was killed for looping
    long long SortiesInvalides = 0;  // answers with a value that is not finite or out of range
    long long TicksArretes = 0;      // ticks and placements the side stood still, all causes together
    std::string DernierePanne;       // how the child ended, when it did
};

struct TEquipeChargee;
struct TSupprimeEquipeChargee {
    void operator()(TEquipeChargee* e) const;
};
using TEquipeChargeePtr = std::unique_ptr<TEquipeChargee, TSupprimeEquipeChargee>;

// True when the text names a library file rather than a built-in team (it has a '/' or ends in .so or .dll).
bool EstCheminExterne(const std::string& texte);

// Starts the library of that file for side cote (1 or 2) of one match. On failure
// null, with "FILE: reason" in erreur.
TEquipeChargeePtr ChargeEquipeExterne(const std::string& chemin, int cote, const TReglagesExterne& reglages,
                                      std::string& erreur);

// The hooks to put into TMatch::Externes[cote]; they live as long as the loaded team.
const TEquipeExterne* InterfaceExterne(const TEquipeChargee& equipe);

const TIncidentsExterne& IncidentsExterne(const TEquipeChargee& equipe);

// "3 over budget, 1 crash (killed by signal 31), 0 bad outputs: stood still 12 ticks"; empty when nothing went wrong.
std::string TexteIncidents(const TIncidentsExterne& incidents);
