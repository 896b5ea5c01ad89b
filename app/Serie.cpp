/*
 * Writes the results of a match series as one-line JSON and as a text table, and reads slice files
 * back to merge them. A series has NombrePaires pairings and Matchs rounds; match i plays pairing
 * i % pairings, with a seed shared by every match of a round, and a slice is a contiguous range of
 * match indices. Writing goes DebutDocument, then SeparateurRecord and TexteRecord for each match
 * while AjouteResultat adds it to the totals, then FinDocument. FusionneTranches checks each slice
 * file by rebuilding its series, records and totals and comparing them with what is written. For
 * JSON output it then reads the files again, in slice order, to copy their records into one
 * document.
 */
#include "app/Serie.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "lib/Str.h"
#include "match/Etat.h"
#include "match/Moteur.h"

namespace {

// Members keep the order they are written in.
using Json = nlohmann::ordered_json;

// Written at the head of every document and required to be equal on reading, so a slice of another
// format is refused before its totals are compared.
const char* const FormatSerie = "gazonne-match series 1";

// The largest values --merge takes for what the command line bounds too.
constexpr long long MatchsMax = 1000000;
constexpr long long TranchesMax = 1000000;
constexpr long long EquipesMax = 100000;

// Strategies are numbered 0 to 3 here; StrategieDuNom tries each of these numbers to turn a name
// back into a number.
std::string NomStrategie(int n) { return StrMotN(NomsStrategies, '|', n + 1); }

// ---- Writing ----

// One line of JSON in the program's style ("key": value, items separated by ", "); the library escapes.
void Rendu(const Json& v, std::string& t) {
    // Objects and arrays are walked by hand so the separators are ", " and ": " on a single line;
    // only the leaves go through dump.
    if (v.is_object()) {
        t += '{';
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it != v.begin()) t += ", ";
            // The key is dumped as a JSON string so the library escapes any quote or control
            // character in it.
            t += Json(it.key()).dump();
            t += ": ";
            Rendu(it.value(), t);
        }
        t += '}';
    } else if (v.is_array()) {
        t += '[';
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it != v.begin()) t += ", ";
            Rendu(*it, t);
        }
        t += ']';
    } else {
        // The replace handler turns invalid UTF-8 in a string into the replacement character
        // rather than throwing, so a badly encoded team name cannot stop the output.
        t += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::string Rendu(const Json& v) {
    std::string t;
    Rendu(v, t);
    return t;
}

// The fault counts' names in JSON.
const std::pair<const char*, long long TIncidentsExterne::*> ChampsIncidents[] = {
    {"over_budget", &TIncidentsExterne::HorsDelai},
    {"crashes", &TIncidentsExterne::Pannes},
    {"bad_outputs", &TIncidentsExterne::SortiesInvalides},
    {"ticks_still", &TIncidentsExterne::TicksArretes},
};

// Every count in ChampsIncidents is written, zeros included, so LitIncidents can require all four.
Json JsonIncidents(const TIncidentsExterne& i) {
    Json o = Json::object();
    for (const auto& [nom, champ] : ChampsIncidents) o[nom] = i.*champ;
    return o;
}

// Adding through the same member-pointer table means a new count added to ChampsIncidents is
// written, read and summed without further changes.
void AjouteIncidents(TIncidentsExterne& total, const TIncidentsExterne& i) {
    for (const auto& [nom, champ] : ChampsIncidents) total.*champ += i.*champ;
}

// The series header nests each team as an object, while records and rows flatten it through
// AjouteEquipe.
Json JsonEquipe(const TEquipeSerie& e) {
    Json o = Json::object();
    o["name"] = e.Nom;
    // An outside team is identified by its file and fingerprint, a built-in one only by its
    // strategy number; LitEquipe uses the presence of "file" to tell them apart again.
    if (e.Numero == NumeroExterne) {
        o["file"] = e.Fichier;
        o["sha256"] = e.Empreinte;
    } else {
        o["strategy"] = e.Numero;
    }
    return o;
}

Json JsonSerie(const TSerie& s) {
    Json o = Json::object();
    for (int cote = 1; cote <= 2; ++cote) {
        Json liste = Json::array();
        for (const TEquipeSerie& e : cote == 1 ? s.Equipes1 : s.Equipes2) liste.push_back(JsonEquipe(e));
        // A drawn series writes null for both lists, so the lists built just above are discarded;
        // LitSerie reads a null in both as a drawn series.
        o[cote == 1 ? "teams1" : "teams2"] = s.Tirage ? Json() : liste;
    }
    o["seed"] = s.Graine;
    o["matches"] = s.Matchs;
    o["minutes"] = s.Minutes;
    o["fps"] = s.ImagesParSeconde;
    // Zero or a negative value means the match ends on time, which is written as null; LitSerie
    // turns null back into -1.
    o["frame_limit"] = s.Images > 0 ? Json(s.Images) : Json();
    o["sound"] = s.JouerSon;
    o["budget_ms"] = s.BudgetMs;
    o["confined"] = s.Confine;
    return o;
}

// Team t (1 or 2) of match i: from the lists, or the strategy drawn.
TEquipeSerie EquipeDuMatch(const TSerie& s, long long i, const TResultatMatch& r, int t) {
    // With lists, the team follows from the match index alone, e.g. with 2 and 3 teams, match 10
    // is pairing 10 % 6 = 4, that is Equipes1[4 / 3 = 1] and Equipes2[4 % 3 = 1].
    if (!s.Tirage) return t == 1 ? Equipe1DeLaPaire(s, PaireDuMatch(s, i)) : Equipe2DeLaPaire(s, PaireDuMatch(s, i));
    TEquipeSerie e;
    // A drawn match has no list to look in, so the strategies come from the result; this is why
    // LitRecord reads them from the record's names.
    e.Numero = t == 1 ? r.Strategie1 : r.Strategie2;
    e.Nom = NomStrategie(e.Numero);
    return e;
}

// A team in a record or a row: its name, and for an outside team its file and fingerprint.
void AjouteEquipe(Json& o, const char* cle, const TEquipeSerie& e) {
    o[cle] = e.Nom;
    if (e.Numero != NumeroExterne) return;
    o[std::string(cle) + "_file"] = e.Fichier;
    o[std::string(cle) + "_sha256"] = e.Empreinte;
}

// With seul false the record holds only what LitRecord can read back or rebuild from the series,
// which lets LitRecord compare a whole record by rebuilding it.
Json JsonRecord(const TSerie& s, long long i, const TResultatMatch& r, bool seul) {
    Json o = Json::object();
    o["match"] = i + 1;
    // The seed is not taken from the result but derived from the series and index, so a record
    // with another seed fails the rebuild in LitRecord.
    o["seed"] = GraineSerie(s, i);
    AjouteEquipe(o, "team1", EquipeDuMatch(s, i, r, 1));
    AjouteEquipe(o, "team2", EquipeDuMatch(s, i, r, 2));
    o["score"] = Json::array({r.Score1, r.Score2});
    o["frames"] = r.Images;
    if (r.Externe1) o["faults1"] = JsonIncidents(r.Incidents1);
    if (r.Externe2) o["faults2"] = JsonIncidents(r.Incidents2);
    if (!r.ErreurChargement.empty()) o["error"] = r.ErreurChargement;
    // Goals and a replay error are written only for a record standing alone; records in a series
    // never carry them.
    if (seul) {
        Json buts = Json::array();
        for (const TButRunner& b : r.Buts) buts.push_back({{"frame", b.Image}, {"minute", b.Minute}, {"team", b.Equipe}});
        o["goals"] = buts;
        if (!r.ErreurRalenti.empty()) o["replay_error"] = r.ErreurRalenti;
    }
    o["args"] = ArgumentsDuMatch(s, i, r);
    return o;
}

// The teams of a row of the totals.
std::pair<TEquipeSerie, TEquipeSerie> EquipesDeLaLigne(const TSerie& s, long long cle) {
    // For lists the key is a pairing index; for a drawn series it is 4 * strategy1 + strategy2,
    // e.g. key 11 gives strategies 11 / 4 = 2 and 11 % 4 = 3.
    if (!s.Tirage) return {Equipe1DeLaPaire(s, cle), Equipe2DeLaPaire(s, cle)};
    TEquipeSerie a, b;
    a.Numero = static_cast<int>(cle / 4);
    b.Numero = static_cast<int>(cle % 4);
    a.Nom = NomStrategie(a.Numero);
    b.Nom = NomStrategie(b.Numero);
    return {a, b};
}

Json JsonLigne(const TSerie& s, long long cle, const TBilan& b) {
    auto [e1, e2] = EquipesDeLaLigne(s, cle);
    Json o = Json::object();
    AjouteEquipe(o, "team1", e1);
    AjouteEquipe(o, "team2", e2);
    o["played"] = b.Joues;
    o["wins"] = b.Victoires;
    o["draws"] = b.Nuls;
    o["losses"] = b.Defaites;
    o["goals_for"] = b.Pour;
    o["goals_against"] = b.Contre;
    if (b.Externe1) o["faults1"] = JsonIncidents(b.Incidents1);
    if (b.Externe2) o["faults2"] = JsonIncidents(b.Incidents2);
    return o;
}

Json JsonLignes(const TSerie& s, const TBilans& bilans) {
    Json lignes = Json::array();
    for (const auto& [cle, b] : bilans.Paires) lignes.push_back(JsonLigne(s, cle, b));
    return lignes;
}

// The number of characters of a UTF-8 text (for the table's columns).
std::size_t Caracteres(const std::string& s) {
    // Counts each byte that is not a continuation byte (10xxxxxx), so a two-byte "é" counts as one
    // column; invalid text is counted the same way without checking.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Colonne(const std::string& s, std::size_t largeur) {
    std::size_t n = Caracteres(s);
    // A text at or past the width is returned whole, so a column never cuts a name.
    return n >= largeur ? s : s + std::string(largeur - n, ' ');
}

// A team's name in the text table: with its file when another team of the series has the same name.
std::string Etiquette(const TSerie& s, const TEquipeSerie& e) {
    // Built-in strategies keep their bare name; only outside teams can clash, e.g. two libraries
    // both named "Bleus" from different files are shown with their files.
    if (e.Numero != NumeroExterne) return e.Nom;
    for (const auto* liste : {&s.Equipes1, &s.Equipes2})
        for (const TEquipeSerie& autre : *liste)
            if (autre.Nom == e.Nom && (autre.Fichier != e.Fichier || autre.Empreinte != e.Empreinte))
                return e.Nom + " (" + e.Fichier + ")";
    return e.Nom;
}

// ---- Reading ----

// A slice refused: the reason, without the file's name.
struct TRefus : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every reading error goes through this exception; FusionneTranches catches it and puts the file's
// name in front.
[[noreturn]] void Refuse(const std::string& raison) { throw TRefus(raison); }

// A whole number of the document within [mini, maxi].
long long Entier(const Json& v, const char* quoi, long long mini, long long maxi) {
    long long n = 0;
    // Unsigned values are checked against maxi before the cast, since a value above the largest
    // long long would turn negative when cast.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(maxi)) Refuse(std::string(quoi) + " is out of range");
        n = static_cast<long long>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else {
        // Floating numbers, texts, booleans and null are all refused, so 10.0 is not taken for 10.
        Refuse(std::string(quoi) + " is not a whole number");
    }
    if (n < mini || n > maxi) Refuse(std::string(quoi) + " is out of range");
    return n;
}

const Json& Membre(const Json& o, const char* cle, const char* quoi) {
    if (!o.is_object() || !o.contains(cle)) Refuse(std::string(quoi) + " has no \"" + cle + "\"");
    // Only reached once contains has been checked, so the const operator[] finds the member.
    return o[cle];
}

std::string Texte(const Json& v, const char* quoi) {
    if (!v.is_string()) Refuse(std::string(quoi) + " is not a text");
    return v.get<std::string>();
}

TEquipeSerie LitEquipe(const Json& o) {
    TEquipeSerie e;
    e.Nom = Texte(Membre(o, "name", "a team"), "a team's name");
    // A "file" member makes the team an outside one, and then "sha256" is required; without it
    // "strategy" must be a number from 0 to 3.
    if (o.contains("file")) {
        e.Numero = NumeroExterne;
        e.Fichier = Texte(o["file"], "a team's file");
        e.Empreinte = Texte(Membre(o, "sha256", "an outside team"), "a team's sha256");
    } else {
        e.Numero = static_cast<int>(Entier(Membre(o, "strategy", "a team"), "a team's strategy", 0, 3));
    }
    return e;
}

// The identity of a slice, checked to be exactly what gazonne-match writes for it.
TSerie LitSerie(const Json& o) {
    TSerie s;
    const Json& e1 = Membre(o, "teams1", "the series");
    const Json& e2 = Membre(o, "teams2", "the series");
    // Only both lists null means a drawn series; one null and one list falls to the refusal below,
    // since null is not an array.
    s.Tirage = e1.is_null() && e2.is_null();
    if (!s.Tirage) {
        // Empty lists are refused because Equipe1DeLaPaire and Equipe2DeLaPaire divide by the size
        // of Equipes2.
        if (!e1.is_array() || !e2.is_array() || e1.empty() || e2.empty() || e1.size() > EquipesMax ||
            e2.size() > EquipesMax)
            Refuse("its team lists are not lists of teams");
        for (const Json& e : e1) s.Equipes1.push_back(LitEquipe(e));
        for (const Json& e : e2) s.Equipes2.push_back(LitEquipe(e));
    }
    s.Graine = static_cast<std::uint32_t>(Entier(Membre(o, "seed", "the series"), "the seed", 0, 0xFFFFFFFFll));
    s.Matchs = Entier(Membre(o, "matches", "the series"), "\"matches\"", 1, MatchsMax);
    s.Minutes = static_cast<int>(Entier(Membre(o, "minutes", "the series"), "\"minutes\"", 1, DureeMatchMax));
    s.ImagesParSeconde = static_cast<int>(Entier(Membre(o, "fps", "the series"), "\"fps\"", 1, 1000));
    const Json& limite = Membre(o, "frame_limit", "the series");
    s.Images = limite.is_null() ? -1 : Entier(limite, "\"frame_limit\"", 1, 1000000000000ll);
    s.JouerSon = static_cast<int>(Entier(Membre(o, "sound", "the series"), "\"sound\"", 0, 1));
    s.BudgetMs = static_cast<int>(Entier(Membre(o, "budget_ms", "the series"), "\"budget_ms\"", 1, 60000));
    const Json& confine = Membre(o, "confined", "the series");
    if (!confine.is_boolean()) Refuse("\"confined\" is not true or false");
    s.Confine = confine.get<bool>();
    // The series is rebuilt from what was read and compared with the document, so any member not
    // known here, or a value written otherwise than JsonSerie writes it, refuses the slice.
    if (JsonSerie(s) != o) Refuse("its series is not as gazonne-match writes one");
    return s;
}

// The first place where two JSON values differ: "seed: 10, not 9".
std::string Difference(const Json& a, const Json& b, const std::string& chemin) {
    // Long values are cut to 77 characters plus "..." so a message stays about one line.
    auto court = [](const Json& v) {
        std::string t = Rendu(v);
        return t.size() > 80 ? t.substr(0, 77) + "..." : t;
    };
    // Members of a are checked first, and a member only in b is reported after them; e.g. two team
    // lists of 2 and 3 entries give "teams1: 2 entries, not 3".
    if (a.is_object() && b.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string ici = chemin.empty() ? it.key() : chemin + "." + it.key();
            if (!b.contains(it.key())) return ici + " only here";
            if (it.value() != b[it.key()]) return Difference(it.value(), b[it.key()], ici);
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key())) return (chemin.empty() ? "" : chemin + ".") + it.key() + " missing here";
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size())
            return chemin + ": " + std::to_string(a.size()) + " entries, not " + std::to_string(b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return Difference(a[i], b[i], chemin + "[" + std::to_string(i) + "]");
    }
    // Reached for scalars, for values of different kinds, and for containers whose difference was
    // not found above.
    return chemin + ": " + court(a) + ", not " + court(b);
}

TIncidentsExterne LitIncidents(const Json& o) {
    TIncidentsExterne i;
    for (const auto& [nom, champ] : ChampsIncidents)
        i.*champ = Entier(Membre(o, nom, "a fault count"), nom, 0, std::numeric_limits<long long>::max());
    return i;
}

// The strategy number of a built-in team's name, -1 for none.
int StrategieDuNom(const std::string& nom) {
    for (int n = 0; n < 4; ++n)
        if (NomStrategie(n) == nom) return n;
    return -1;
}

// Match i's record, checked to be the one gazonne-match writes for it in that series.
TResultatMatch LitRecord(const TSerie& s, long long i, const Json& o) {
    // Records are named by their place in the whole series, counted from 1.
    const std::string quoi = "record " + std::to_string(i + 1);
    if (!o.is_object()) Refuse(quoi + " is not an object");
    TResultatMatch r;
    const long long numero = Entier(Membre(o, "match", quoi.c_str()), "a record's \"match\"", 1,
                                    std::numeric_limits<long long>::max());
    // The numbering must continue exactly from the slice's first match, so a record missing,
    // repeated or out of place is refused here.
    if (numero != i + 1)
        Refuse("match " + std::to_string(numero) + " where its slice has match " + std::to_string(i + 1));
    if (s.Tirage) {
        // A drawn series has no lists, so the names are the only source of the strategies; with
        // lists they come from the series and the names are checked by the rebuild below.
        r.Strategie1 = StrategieDuNom(Texte(Membre(o, "team1", quoi.c_str()), "team1"));
        r.Strategie2 = StrategieDuNom(Texte(Membre(o, "team2", quoi.c_str()), "team2"));
        if (r.Strategie1 < 0 || r.Strategie2 < 0) Refuse(quoi + ": a drawn team is not a built-in one");
    }
    const Json& score = Membre(o, "score", quoi.c_str());
    if (!score.is_array() || score.size() != 2) Refuse(quoi + ": the score is not two numbers");
    const long long maxi = std::numeric_limits<long long>::max();
    r.Score1 = Entier(score[0], "a score", 0, maxi);
    r.Score2 = Entier(score[1], "a score", 0, maxi);
    // Only the values that cannot be derived from the series are read; everything else is then
    // checked by rebuilding the record.
    r.Images = Entier(Membre(o, "frames", quoi.c_str()), "\"frames\"", 0, maxi);
    r.Externe1 = o.contains("faults1");
    r.Externe2 = o.contains("faults2");
    if (r.Externe1) r.Incidents1 = LitIncidents(o["faults1"]);
    if (r.Externe2) r.Incidents2 = LitIncidents(o["faults2"]);
    if (o.contains("error")) r.ErreurChargement = Texte(o["error"], "\"error\"");
    // The rebuild with seul false also checks seed, names, files, fingerprints and args, and
    // refuses goals or any other member a record of a series never holds.
    const Json attendu = JsonRecord(s, i, r, false);
    if (attendu != o) Refuse(quoi + " does not belong to this series (" + Difference(o, attendu, "") + ")");
    return r;
}

// What a slice file holds, read once to check it, once more to copy its records.
struct TTranche {
    std::string Fichier;
    // Kept as written so later slices can be compared with the first member by member, and
    // Difference can name what differs.
    Json Serie;  // as written
    TSerie Identite;
    // K is the slice's number from 1 and N the number of slices; Debut and Fin are the match
    // indices it covers, Fin excluded.
    long long K = 0, N = 0;
    long long Debut = 0, Fin = 0;
    // The totals of this slice's records, added up as they are read.
    TBilans Bilans;
};

// "slice 2/3", or "the whole series" (1/1).
std::string NomTranche(long long k, long long n) {
    return n == 1 ? "the whole series" : "slice " + std::to_string(k) + "/" + std::to_string(n);
}

// Reads a slice file as a stream (its records are checked one by one, then
// forgotten, or written out), so a slice of any number of matches takes little memory.
void LitTranche(TTranche& t, const TTranche* reference, std::FILE* sortie, bool& premier) {
    // Checked before opening so a folder, a device or an oversized file is refused with a clear
    // reason before any parsing.
    struct stat etat {};
    if (stat(t.Fichier.c_str(), &etat) != 0) Refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(etat.st_mode)) Refuse("is a folder, not a slice");
    if (!S_ISREG(etat.st_mode)) Refuse("is not a regular file");
    if (etat.st_size == 0) Refuse("is empty (did its task run?)");
    if (etat.st_size > TailleMaxTranche)
        Refuse("is " + std::to_string(etat.st_size >> 20) + " MiB, more than a slice may be (" +
               std::to_string(TailleMaxTranche >> 20) + " MiB: cut the series into more slices)");
    std::unique_ptr<std::FILE, decltype(&std::fclose)> f(std::fopen(t.Fichier.c_str(), "rb"), &std::fclose);
    if (f == nullptr) Refuse(std::string("cannot be read: ") + std::strerror(errno));

    // The parser reports keys and values separately, so the last top-level key says which member a
    // finished value belongs to.
    std::string cle;  // the top-level member being read
    bool serieLue = false, trancheLue = false;
    // Starts at the slice's first match once "slice" is read; each record read moves it by one.
    long long suivant = 0;  // the next record's match, from 0
    auto rappel = [&](int profondeur, Json::parse_event_t evenement, Json& v) -> bool {
        using E = Json::parse_event_t;
        // Containers nested deeper than a slice needs are refused as they start, before the parser
        // builds them.
        if ((evenement == E::object_start || evenement == E::array_start) && profondeur > 3)
            Refuse("not a slice of gazonne-match --json: nested too deep");
        if (evenement == E::key && profondeur == 1) cle = v.get<std::string>();
        // At depth 1 a top-level member is complete: a container at its end event, a scalar at its
        // value event.
        if (profondeur == 1 && (evenement == E::object_end || evenement == E::array_end || evenement == E::value)) {
            if (cle == "series") {
                t.Serie = v;
                t.Identite = LitSerie(v);
                // The first file is the reference, and every other file must carry exactly the
                // same series.
                if (reference != nullptr && t.Serie != reference->Serie)
                    Refuse("not the same series as " + reference->Fichier + ": " +
                           Difference(t.Serie, reference->Serie, ""));
                serieLue = true;
            } else if (cle == "slice") {
                if (!serieLue) Refuse("not a slice of gazonne-match: its slice comes before its series");
                if (!v.is_array() || v.size() != 2) Refuse("\"slice\" is not [K, N]");
                // N is read first so that K can be bounded to 1..N.
                t.N = Entier(v[1], "the slice's N", 1, TranchesMax);
                t.K = Entier(v[0], "the slice's K", 1, t.N);
                if (reference != nullptr && t.N != reference->N)
                    Refuse(NomTranche(t.K, t.N) + " does not go with " + reference->Fichier + " (" +
                           NomTranche(reference->K, reference->N) + ")");
                // The slice's range of matches follows from the series' size, K and N alone, so it
                // does not need to be written in the file.
                BornesTranche(NombreEntrees(t.Identite), t.K, t.N, t.Debut, t.Fin);
                suivant = t.Debut;
                trancheLue = true;
            } else if (cle == "records") {
                if (!v.is_array()) Refuse("\"records\" is not a list");
                if (!trancheLue) Refuse("not a slice of gazonne-match: its records come before its slice");
                // At the end of the list every match of the slice must have had its record; the
                // case of too many is caught record by record below.
                if (suivant != t.Fin)
                    Refuse("holds " + std::to_string(suivant - t.Debut) + " records where " + NomTranche(t.K, t.N) +
                           " has " + std::to_string(t.Fin - t.Debut) + " matches");
            }
        }
        // A record: checked, added up, written out if asked, and dropped.
        if (profondeur == 2 && cle == "records" && (evenement == E::object_end || evenement == E::value)) {
            if (!trancheLue) Refuse("not a slice of gazonne-match: its records come before its slice");
            if (suivant >= t.Fin)
                Refuse("holds more records than " + NomTranche(t.K, t.N) + " has matches (" +
                       std::to_string(t.Fin - t.Debut) + ")");
            const TResultatMatch r = LitRecord(t.Identite, suivant, v);
            AjouteResultat(t.Identite, suivant, r, t.Bilans);
            if (sortie != nullptr) {
                std::fputs(SeparateurRecord(premier).c_str(), sortie);
                std::fputs(TexteRecord(t.Identite, suivant, r, false).c_str(), sortie);
                premier = false;
            }
            ++suivant;
            // Returning false tells the parser to discard the record, so the document keeps an
            // empty list and memory does not grow with the number of matches.
            return false;
        }
        return true;
    };
    Json document;
    try {
        // Any TRefus thrown inside the callback is not caught here and goes straight to the
        // caller.
        document = Json::parse(f.get(), rappel);
    } catch (const Json::parse_error& e) {
        // An error at or past the last byte means the parser ran out of input, which is reported
        // as a file cut short rather than as bad JSON.
        if (e.byte >= static_cast<std::size_t>(etat.st_size))
            Refuse("cut short: it ends before its JSON does (did its task finish?)");
        std::string message = e.what();
        // The library's message starts with a bracketed tag; only the text after "] " is kept, or
        // the whole message if there is none.
        const std::size_t debut = message.find("] ");
        Refuse("not JSON: " + (debut == std::string::npos ? message : message.substr(debut + 2)));
    } catch (const Json::exception& e) {
        Refuse(std::string("not a slice of gazonne-match: ") + e.what());
    }
    if (!document.is_object()) Refuse("not a slice of gazonne-match --json: not a JSON object");
    // A document with "match" and "score" at the top is what a single match writes, which gets its
    // own reason.
    if (!document.contains("series")) {
        if (document.contains("match") && document.contains("score"))
            Refuse("the result of a single match, not of a series or a slice");
        Refuse("not a slice of gazonne-match --json: it has no \"series\"");
    }
    // The format is checked after parsing because its place among the members is not checked by
    // the callback.
    if (!document.contains("format") || document["format"] != FormatSerie)
        Refuse("written by another version of gazonne-match (not \"" + std::string(FormatSerie) + "\")");
    if (!trancheLue) Refuse("not a slice of gazonne-match --json: it has no \"slice\"");
    if (!document.contains("records")) Refuse("not a slice of gazonne-match --json: it has no \"records\"");
    // Its totals are those of its records.
    if (!document.contains("matches") || !document.contains("pairings") || document["matches"] != t.Bilans.Matchs ||
        document["pairings"] != JsonLignes(t.Identite, t.Bilans))
        Refuse("its totals are not those of its records");
    // A copy holding only the six known members must equal the document, which refuses any other
    // top-level member.
    Json modele = Json::object();
    for (const char* c : {"format", "series", "slice", "records", "matches", "pairings"}) modele[c] = document[c];
    if (modele != document) Refuse("not a slice of gazonne-match --json: it holds more than a slice");
}

// Adds a slice's totals to the whole's.
void AjouteBilans(TBilans& total, const TBilans& b) {
    total.Matchs += b.Matchs;
    for (const auto& [cle, x] : b.Paires) {
        // A pairing absent from the whole so far starts at zero totals.
        TBilan& y = total.Paires[cle];
        y.Joues += x.Joues;
        y.Victoires += x.Victoires;
        y.Nuls += x.Nuls;
        y.Defaites += x.Defaites;
        y.Pour += x.Pour;
        y.Contre += x.Contre;
        // A side is marked outside in the whole as soon as one slice has it outside.
        y.Externe1 = y.Externe1 || x.Externe1;
        y.Externe2 = y.Externe2 || x.Externe2;
        AjouteIncidents(y.Incidents1, x.Incidents1);
        AjouteIncidents(y.Incidents2, x.Incidents2);
    }
}

}  // namespace

std::uint32_t GraineDuMatch(std::uint32_t graine, long long i) {
    // The unsigned arithmetic wraps modulo 2^32, e.g. graine 1 gives 1 for i 0 and 2654435762 for
    // i 1.
    return graine + static_cast<std::uint32_t>(i) * 2654435761u;
}

long long NombrePaires(const TSerie& s) {
    // A drawn series counts as a single pairing, so every match is its own round.
    return s.Tirage ? 1 : static_cast<long long>(s.Equipes1.size()) * static_cast<long long>(s.Equipes2.size());
}

// The number of matches of the whole series, e.g. 2 and 3 teams playing 5 rounds give 30.
long long NombreEntrees(const TSerie& s) { return NombrePaires(s) * s.Matchs; }

const TEquipeSerie& Equipe1DeLaPaire(const TSerie& s, long long p) {
    // Pairings are numbered row by row: p / size of Equipes2 picks team 1, and p % size of
    // Equipes2 picks team 2, so Equipes2 must not be empty.
    return s.Equipes1[static_cast<std::size_t>(p / static_cast<long long>(s.Equipes2.size()))];
}

const TEquipeSerie& Equipe2DeLaPaire(const TSerie& s, long long p) {
    return s.Equipes2[static_cast<std::size_t>(p % static_cast<long long>(s.Equipes2.size()))];
}

long long PaireDuMatch(const TSerie& s, long long i) { return i % NombrePaires(s); }

// Every pairing of round i / pairings plays on the same seed, e.g. with 6 pairings matches 0 to 5
// share round 0's seed and match 6 takes round 1's.
std::uint32_t GraineSerie(const TSerie& s, long long i) { return GraineDuMatch(s.Graine, i / NombrePaires(s)); }

void BornesTranche(long long total, long long k, long long n, long long& debut, long long& fin) {
    // The first total % n slices have one match more.
    const long long q = total / n, r = total % n;
    // E.g. 10 matches in 3 slices: q 3, r 1, so slice 1 is [0, 4), slice 2 is [4, 7) and slice 3
    // is [7, 10); every match falls in exactly one slice.
    debut = (k - 1) * q + std::min(k - 1, r);
    fin = debut + q + (k <= r ? 1 : 0);
}

void AjouteResultat(const TSerie& s, long long i, const TResultatMatch& r, TBilans& bilans) {
    // The key matches what EquipesDeLaLigne decodes: a pairing index for lists, 4 * strategy1 +
    // strategy2 for a drawn series.
    const long long cle = s.Tirage ? 4ll * r.Strategie1 + r.Strategie2 : PaireDuMatch(s, i);
    TBilan& b = bilans.Paires[cle];
    bilans.Matchs++;
    b.Joues++;
    b.Pour += r.Score1;
    b.Contre += r.Score2;
    // Wins, draws and losses are counted from team 1's side.
    if (r.Score1 > r.Score2)
        b.Victoires++;
    else if (r.Score1 == r.Score2)
        b.Nuls++;
    else
        b.Defaites++;
    b.Externe1 = b.Externe1 || r.Externe1;
    b.Externe2 = b.Externe2 || r.Externe2;
    AjouteIncidents(b.Incidents1, r.Incidents1);
    AjouteIncidents(b.Incidents2, r.Incidents2);
}

// Builds the command-line arguments that play match i alone with the same seed, duration or frame
// count, and sound.
std::vector<std::string> ArgumentsDuMatch(const TSerie& s, long long i, const TResultatMatch& r) {
    std::vector<std::string> a;
    bool externe = false;
    // A drawn series gives no team arguments, leaving the pairing to be drawn from the seed.
    if (!s.Tirage) {
        for (int t = 1; t <= 2; ++t) {
            const TEquipeSerie& e = EquipeDuMatch(s, i, r, t);
            externe = externe || e.Numero == NumeroExterne;
            a.push_back(t == 1 ? "--team1" : "--team2");
            // An outside team is passed by its file, a built-in one by its name.
            a.push_back(e.Numero == NumeroExterne ? e.Fichier : e.Nom);
        }
    }
    a.insert(a.end(), {"--seed", std::to_string(GraineSerie(s, i)), "--minutes", std::to_string(s.Minutes)});
    // A frame limit replaces the fps argument, so only one of the two is given.
    if (s.Images > 0)
        a.insert(a.end(), {"--frames", std::to_string(s.Images)});
    else
        a.insert(a.end(), {"--fps", std::to_string(s.ImagesParSeconde)});
    a.insert(a.end(), {"--sound", std::to_string(s.JouerSon)});
    // The budget and confinement only matter to outside teams, so they are given only when one
    // plays.
    if (externe) a.insert(a.end(), {"--budget", std::to_string(s.BudgetMs)});
    if (externe && !s.Confine) a.push_back("--unconfined");
    return a;
}

std::string TexteRecord(const TSerie& s, long long i, const TResultatMatch& r, bool seul) {
    return Rendu(JsonRecord(s, i, r, seul));
}

// The opening of a document up to the start of its records list; FinDocument closes it, with the
// records written in between.
std::string DebutDocument(const TSerie& s, long long k, long long n) {
    return "{\"format\": " + Json(FormatSerie).dump() + ", \"series\": " + Rendu(JsonSerie(s)) +
           ", \"slice\": " + Rendu(Json::array({k, n})) + ", \"records\": [";
}

// The first record follows the list's opening bracket after a bare newline; every later one is
// preceded by a comma and a newline.
std::string SeparateurRecord(bool premier) { return premier ? "\n" : ",\n"; }

std::string FinDocument(const TSerie& s, const TBilans& bilans) {
    // The totals are written after the records, since they are known only once every match has
    // been added.
    std::string t = "\n], \"matches\": " + std::to_string(bilans.Matchs) + ", \"pairings\": [";
    bool premier = true;
    for (const Json& ligne : JsonLignes(s, bilans)) {
        t += SeparateurRecord(premier) + Rendu(ligne);
        premier = false;
    }
    return t + "\n]}\n";
}

std::string TableBilans(const TSerie& s, const TBilans& bilans) {
    // Each name column is at least 8 wide and widens to the longest label in it.
    std::size_t l1 = 8, l2 = 8;
    for (const auto& [cle, b] : bilans.Paires) {
        auto [e1, e2] = EquipesDeLaLigne(s, cle);
        l1 = std::max(l1, Caracteres(Etiquette(s, e1)));
        l2 = std::max(l2, Caracteres(Etiquette(s, e2)));
    }
    std::string t = Colonne("team1", l1) + " " + Colonne("team2", l2);
    char ligne[160];
    std::snprintf(ligne, sizeof ligne, " %6s %5s %5s %6s %6s %8s\n", "played", "wins", "draws", "losses", "for",
                  "against");
    t += ligne;
    for (const auto& [cle, b] : bilans.Paires) {
        auto [e1, e2] = EquipesDeLaLigne(s, cle);
        std::snprintf(ligne, sizeof ligne, " %6lld %5lld %5lld %6lld %6lld %8lld\n", b.Joues, b.Victoires, b.Nuls,
                      b.Defaites, b.Pour, b.Contre);
        t += Colonne(Etiquette(s, e1), l1) + " " + Colonne(Etiquette(s, e2), l2) + ligne;
    }
    // Fault lines follow the table, one for each side with an outside team whose fault text is not
    // empty.
    for (const auto& [cle, b] : bilans.Paires) {
        auto [e1, e2] = EquipesDeLaLigne(s, cle);
        if (b.Externe1 && !TexteIncidents(b.Incidents1).empty())
            t += "  " + Etiquette(s, e1) + " (team 1) against " + Etiquette(s, e2) + ": " + TexteIncidents(b.Incidents1) + "\n";
        if (b.Externe2 && !TexteIncidents(b.Incidents2).empty())
            t += "  " + Etiquette(s, e2) + " (team 2) against " + Etiquette(s, e1) + ": " + TexteIncidents(b.Incidents2) + "\n";
    }
    return t;
}

// Returns a name fit for a terminal: valid UTF-8 is kept, and control characters and invalid bytes
// become '?'.
std::string NomAffichable(const std::string& nom) {
    std::string r;
    const std::size_t n = nom.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(nom[i]);
        // The length of the sequence this byte starts, and the smallest value it may encode.
        std::size_t l = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (l == 1) {
            // C0 controls and DEL are shown as '?'.
            r += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
            ++i;
            continue;
        }
        bool bon = l != 0 && i + l <= n;
        std::uint32_t point = l == 2 ? c & 0x1F : l == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t j = 1; bon && j < l; ++j) {
            const unsigned char s = static_cast<unsigned char>(nom[i + j]);
            bon = (s & 0xC0) == 0x80;
            point = point << 6 | (s & 0x3F);
        }
        const std::uint32_t minimum = l == 2 ? 0x80 : l == 3 ? 0x800 : 0x10000;
        // Overlong forms, values past U+10FFFF, surrogates and C1 controls are rejected, e.g. C3
        // A9 decodes to U+00E9 and is kept, while C2 85 decodes to U+0085 and is not.
        bon = bon && point >= minimum && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF) &&
              !(point >= 0x80 && point < 0xA0);
        if (bon) {
            r.append(nom, i, l);
            i += l;
            continue;
        }
        // A sequence cut by the end of the name is dropped; any other bad byte shows as '?'.
        bool coupe = l != 0 && i + l > n;
        // A lead whose sequence runs past the end is dropped only when every byte after it is a
        // continuation; "A\xC3" gives "A" but "A\xC3B" gives "A?B".
        for (std::size_t j = i + 1; coupe && j < n; ++j) coupe = (static_cast<unsigned char>(nom[j]) & 0xC0) == 0x80;
        if (coupe) break;
        r += '?';
        ++i;
    }
    return r;
}

bool FusionneTranches(const std::vector<std::string>& fichiers, bool json, std::FILE* sortie, std::string& erreur) {
    std::vector<TTranche> tranches;
    // K runs from 1 to N and repeats are refused, so as many entries as N means every slice is
    // there.
    std::map<long long, std::size_t> parK;  // slice number -> its place in tranches
    TBilans total;
    bool premier = true;
    // Each file checked alone and against the first.
    for (const std::string& f : fichiers) {
        TTranche t;
        t.Fichier = f;
        try {
            // The first pass passes no output, so premier stays true for the writing pass below.
            LitTranche(t, tranches.empty() ? nullptr : &tranches.front(), nullptr, premier);
        } catch (const TRefus& e) {
            erreur = f + ": " + e.what();
            return false;
        }
        auto [ici, nouveau] = parK.emplace(t.K, tranches.size());
        if (!nouveau) {
            erreur = f + ": " + NomTranche(t.K, t.N) + " again (already in " + tranches[ici->second].Fichier + ")";
            return false;
        }
        tranches.push_back(std::move(t));
    }
    // Every slice of the series is there.
    const long long n = tranches.front().N;
    // Only the first ten missing slices are listed by number; the rest are counted.
    if (static_cast<long long>(tranches.size()) != n) {
        std::string manquent;
        long long nombre = 0;
        for (long long k = 1; k <= n; ++k) {
            if (parK.count(k) != 0) continue;
            if (++nombre <= 10) manquent += (nombre > 1 ? ", " : "") + std::to_string(k);
        }
        if (nombre > 10) manquent += " and " + std::to_string(nombre - 10) + " more";
        erreur = (nombre == 1 ? "slice " + manquent + "/" + std::to_string(n) + " is missing"
                              : "slices " + manquent + " of " + std::to_string(n) + " are missing") +
                 " from the series of " + tranches.front().Fichier;
        return false;
    }
    for (const TTranche& t : tranches) AjouteBilans(total, t.Bilans);
    const TSerie& serie = tranches.front().Identite;
    if (!json) {
        std::fputs(TableBilans(serie, total).c_str(), sortie);
        return true;
    }
    // The records again, slice after slice: the whole series' order.
    std::fputs(DebutDocument(serie, 1, 1).c_str(), sortie);
    // The map gives the slices in ascending K, so records come out in the order of the whole
    // series whatever order the files were given in.
    for (const auto& [k, place] : parK) {
        TTranche t;
        t.Fichier = tranches[place].Fichier;
        try {
            // Each file is read again against its own first reading, so a series or N that changed
            // in between is refused; records are checked again as they are copied.
            LitTranche(t, &tranches[place], sortie, premier);
        } catch (const TRefus& e) {
            erreur = t.Fichier + ": changed during the merge: " + e.what();
            return false;
        }
    }
    // The totals come from the first pass, summed over all slices.
    std::fputs(FinDocument(serie, total).c_str(), sortie);
    return true;
}
