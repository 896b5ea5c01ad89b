#pragma once
// A series of gazonne-match: who plays whom with which settings (its identity),
// the record of each match, the totals per pairing, and their JSON form. A
// series' document, or one slice of it, holds the identity, the slice's K/N,
// one record per match in the order of the series, and the totals; --merge
// checks slices against each other and gives back the whole series' document.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/EquipesExternes.h"

// The number that stands for an outside team among the strategy numbers.
inline constexpr int NumeroExterne = 5;

// A team of a series: a built-in strategy, or an outside library known by its
// file (path and fingerprint), never by its display name alone.
struct TEquipeSerie {
    int Numero = 0;         // 0-3: a strategy; NumeroExterne: an outside team
    std::string Fichier;    // outside: the library's absolute path
    std::string Empreinte;  // outside: SHA-256 of the library, hexadecimal
    std::string Nom;        // display name
};

// Everything that decides a series' results: the same identity plays the same matches.
struct TSerie {
    bool Tirage = false;  // each match's pairing drawn as the screen saver draws it (no team lists)
    std::vector<TEquipeSerie> Equipes1, Equipes2;  // every team of list 1 plays every team of list 2
    std::uint32_t Graine = 1;
    long long Matchs = 1;  // per pairing
    int Minutes = 90;
    int ImagesParSeconde = 50;
    long long Images = -1;  // frame limit, -1: none
    int JouerSon = 1;
    int BudgetMs = 2;
    bool Confine = true;
};

struct TButRunner {
    long long Image;
    int Minute;
    int Equipe;  // the scoring team
};

// One match's result: what its record holds (the goals only for a single match).
struct TResultatMatch {
    int Strategie1 = 0;  // the strategies played (drawn or imposed); NumeroExterne for an outside team
    int Strategie2 = 0;
    long long Score1 = 0;
    long long Score2 = 0;
    long long Images = 0;
    std::vector<TButRunner> Buts;
    std::string ErreurRalenti;  // set when the replay file could not be written
    bool Externe1 = false, Externe2 = false;
    TIncidentsExterne Incidents1, Incidents2;
    std::string ErreurChargement;  // an outside team could not be started for this match
};

// The totals of one pairing.
struct TBilan {
    long long Joues = 0, Victoires = 0, Nuls = 0, Defaites = 0, Pour = 0, Contre = 0;
    bool Externe1 = false, Externe2 = false;  // outside teams: their faults are added up
    TIncidentsExterne Incidents1, Incidents2;
};

// The totals of a series or a slice, by pairing (drawn series: by pair of strategies, 4 × s1 + s2).
struct TBilans {
    std::map<long long, TBilan> Paires;
    long long Matchs = 0;
};

// The seed of match i (from 0) of a pairing's list of matches.
std::uint32_t GraineDuMatch(std::uint32_t graine, long long i);

// The pairings of the series (1 when drawn) and its matches, all pairings together.
long long NombrePaires(const TSerie& serie);
long long NombreEntrees(const TSerie& serie);

// The teams of pairing p (from 0) of a series with team lists.
const TEquipeSerie& Equipe1DeLaPaire(const TSerie& serie, long long paire);
const TEquipeSerie& Equipe2DeLaPaire(const TSerie& serie, long long paire);

// Match i (from 0) of the series: every pairing plays the first seed, then the second, and so on.
long long PaireDuMatch(const TSerie& serie, long long i);
std::uint32_t GraineSerie(const TSerie& serie, long long i);

// The matches [debut, fin) of slice k of n: consecutive, slices differing by one match at most.
void BornesTranche(long long total, long long k, long long n, long long& debut, long long& fin);

// Adds match i's result to the totals.
void AjouteResultat(const TSerie& serie, long long i, const TResultatMatch& r, TBilans& bilans);

// The arguments of gazonne-match that play match i again, alone.
std::vector<std::string> ArgumentsDuMatch(const TSerie& serie, long long i, const TResultatMatch& r);

// Match i's record, one line of JSON (with its goals and replay error for a single match).
std::string TexteRecord(const TSerie& serie, long long i, const TResultatMatch& r, bool seul);

// The JSON document of slice k of n, in three pieces: up to the records, each
// record after the first's separator, after the records.
std::string DebutDocument(const TSerie& serie, long long k, long long n);
std::string SeparateurRecord(bool premier);
std::string FinDocument(const TSerie& serie, const TBilans& bilans);

// The text table of the totals, with a line for each outside team's faults.
std::string TableBilans(const TSerie& serie, const TBilans& bilans);

// A team's display name as valid UTF-8 on one line: a character cut at the end
// is dropped, invalid bytes and control characters become '?'.
std::string NomAffichable(const std::string& nom);

// The largest file --merge reads.
inline constexpr long long TailleMaxTranche = 1ll << 30;

// Checks the slices (one series, each slice once, none missing, each as
// gazonne-match writes it) and writes the whole series' result to sortie: its
// JSON document or its table. False with one line "FILE: reason" (or what is
// missing) and nothing written.
bool FusionneTranches(const std::vector<std::string>& fichiers, bool json, std::FILE* sortie, std::string& erreur);
