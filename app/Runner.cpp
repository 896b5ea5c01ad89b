#include "app/Runner.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "app/Empreinte.h"
#include "app/Fichier.h"
#include "app/FichierRalenti.h"
#include "lib/Str.h"
#include "strategies/Strategies.h"

namespace {

const char* const TexteAide =
    "usage: gazonne-match [options]\n"
    "Plays football matches without a picture, with the screen saver's engine.\n"
    "\n"
    "  --team1 L, --team2 L  the teams of each side: a strategy (0-3 or its name: Orvin,\n"
    "                        Maelys, Quenti, Dalbec), 'all' for the four, an outside\n"
    "                        team's library, or a list of them separated by commas\n"
    "                        (a.so,b.so,Orvin): every team of one list plays every team\n"
    "                        of the other. Without them the pairing is drawn as the\n"
    "                        screen saver draws it.\n"
    "  --seed N              random seed (default 1)\n"
    "  --minutes M           match length in minutes, 1 to 65535 (default 90)\n"
    "  --fps F               frames per second of match time (default 50)\n"
    "  --frames N            end after N frames (or earlier, on time)\n"
    "  --replay FILE         write the goal replays to FILE (one match only); FILE must be\n"
    "                        new, empty or an earlier replay file, which is replaced\n"
    "  --sound 0|1           the sound option: decides whether sound choices are drawn (default 1)\n"
    "  --json                print one JSON document: a record per match (what played,\n"
    "                        the seed, the score, the faults, the arguments that play\n"
    "                        it again), then a series' totals per pairing\n"
    "  --matches N           play N matches (per pairing) with seeds derived from the seed\n"
    "  --jobs J              threads for --matches (default: the number of cores)\n"
    "  --shard K/N           play only slice K of N of the series' (pairing, seed) list\n"
    "  --merge FILE...       check the --json results of the slices (one series, every\n"
    "                        slice once) and combine them into the series' result\n"
    "\n"
    "An outside team is given by its library file instead of a name (a path with a\n"
    "'/', or ending in .so): --team1 ./my_team.so. It runs in a confined process;\n"
    "see docs/teams.md.\n"
    "  --budget MS           processor time one decision of an outside team may take (default 2)\n"
    "  --unconfined          run outside teams inside this process, unprotected (debugging)\n"
    "  --help                this text\n"
    "\n"
    "Exit status: 0, 1 when the replay file could not be written, an outside team\n"
    "could not start or slices could not be merged, 2 for a bad argument.\n";

bool LitEntier(const std::string& texte, long long mini, long long maxi, long long& valeur) {
    long long v = 0;
    auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
    if (erreur != std::errc() || fin != texte.data() + texte.size() || v < mini || v > maxi) return false;
    valeur = v;
    return true;
}

std::string NomStrategie(int n) { return StrMotN(NomsStrategies, '|', n + 1); }

// The team lists: strategies by number or name (any case), "all" for the
// four, outside teams by their library file; separated by commas.
bool LitListeEquipes(const std::string& texte, std::vector<TEquipeSerie>& liste) {
    liste.clear();
    auto minuscule = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    for (std::size_t debut = 0; debut <= texte.size();) {
        std::size_t fin = texte.find(',', debut);
        if (fin == std::string::npos) fin = texte.size();
        const std::string mot = texte.substr(debut, fin - debut);
        debut = fin + 1;
        TEquipeSerie e;
        long long n;
        if (mot.empty()) return false;
        if (EstCheminExterne(mot)) {
            e.Numero = NumeroExterne;
            e.Fichier = mot;
        } else if (LitEntier(mot, 0, 3, n)) {
            e.Numero = static_cast<int>(n);
        } else if (minuscule(mot) == "all") {
            for (int i = 0; i < 4; ++i) liste.push_back({i, "", "", NomStrategie(i)});
            continue;
        } else {
            e.Numero = -1;
            for (int i = 0; i < 4; ++i)
                if (minuscule(NomStrategie(i)) == minuscule(mot)) e.Numero = i;
            if (e.Numero < 0) return false;
        }
        if (e.Numero != NumeroExterne) e.Nom = NomStrategie(e.Numero);
        liste.push_back(e);
    }
    return true;
}

// The first team that a list holds twice (a strategy, or a file by its path), empty when none.
std::string EquipeEnDouble(const std::vector<TEquipeSerie>& liste) {
    for (std::size_t i = 0; i < liste.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (liste[i].Numero == liste[j].Numero && liste[i].Fichier == liste[j].Fichier)
                return liste[i].Numero == NumeroExterne ? liste[i].Fichier : liste[i].Nom;
    return "";
}

void ErreurRalenti(void* contexte, TMoteur&, const std::string& message) {
    *static_cast<std::string*>(contexte) = message;
}

// The display name of team t (1 or 2) of a match: given, or the strategy drawn.
std::string NomDuMatch(const TEquipeSerie* e, int strategie) { return e != nullptr ? e->Nom : NomStrategie(strategie); }

void AfficheMatch(const TResultatMatch& r, const TOptionsRunner& o, const TEquipeSerie* e1, const TEquipeSerie* e2) {
    if (o.Json) {
        std::fputs((TexteRecord(SerieDesOptions(o), 0, r, true) + "\n").c_str(), stdout);
        return;
    }
    const std::string nom1 = NomDuMatch(e1, r.Strategie1), nom2 = NomDuMatch(e2, r.Strategie2);
    std::printf("%s %lld - %lld %s  (seed %u, %lld frames)\n", nom1.c_str(), r.Score1, r.Score2, nom2.c_str(), o.Graine,
                r.Images);
    for (const TButRunner& b : r.Buts)
        std::printf("  goal: frame %lld, minute %d, team %d (%s)\n", b.Image, b.Minute, b.Equipe,
                    (b.Equipe == 1 ? nom1 : nom2).c_str());
    if (r.Externe1 && !TexteIncidents(r.Incidents1).empty())
        std::printf("  %s (team 1): %s\n", nom1.c_str(), TexteIncidents(r.Incidents1).c_str());
    if (r.Externe2 && !TexteIncidents(r.Incidents2).empty())
        std::printf("  %s (team 2): %s\n", nom2.c_str(), TexteIncidents(r.Incidents2).c_str());
}

// Plays the series (or its slice) over several threads. Each match's result is
// added to the totals and its record written as soon as every match before it
// is done, so only the matches being played and a short window of finished
// ones are held, however long the series.
int JoueSerie(const TOptionsRunner& o) {
    const TSerie serie = SerieDesOptions(o);
    long long debut = 0, fin = 0;
    BornesTranche(NombreEntrees(serie), o.Tranche, o.Tranches, debut, fin);
    const long long nombre = fin - debut;
    const int taches = o.Taches > 0 ? o.Taches : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const long long fenetre = 64ll * taches;  // matches finished ahead of the first one not written
    const bool barre = isatty(2) != 0 && !o.Json;

    if (o.Json) std::fputs(DebutDocument(serie, o.Tranche, o.Tranches).c_str(), stdout);
    TBilans bilans;
    std::vector<std::optional<TResultatMatch>> finis(static_cast<std::size_t>(fenetre));
    long long suivant = debut, ecrits = debut;
    int code = 0;
    std::mutex verrou;
    std::condition_variable place;
    auto ecrit = [&](long long i, const TResultatMatch& r) {
        if (!r.ErreurChargement.empty()) {
            std::fprintf(stderr, "gazonne-match: %s\n", r.ErreurChargement.c_str());
            code = 1;
        }
        AjouteResultat(serie, i, r, bilans);
        if (o.Json) {
            std::fputs(SeparateurRecord(i == debut).c_str(), stdout);
            std::fputs(TexteRecord(serie, i, r, false).c_str(), stdout);
        }
        if (barre) {
            const long long f = i + 1 - debut;
            const int largeur = static_cast<int>(40 * f / nombre);
            std::fprintf(stderr, "\r[%.*s%*s] %lld/%lld", largeur, "########################################",
                         40 - largeur, "", f, nombre);
        }
    };
    auto travail = [&]() {
        std::unique_lock<std::mutex> garde(verrou);
        for (;;) {
            place.wait(garde, [&] { return suivant >= fin || suivant < ecrits + fenetre; });
            if (suivant >= fin) return;
            const long long i = suivant++;
            garde.unlock();
            const long long paire = PaireDuMatch(serie, i);
            const TEquipeSerie* e1 = serie.Tirage ? nullptr : &Equipe1DeLaPaire(serie, paire);
            const TEquipeSerie* e2 = serie.Tirage ? nullptr : &Equipe2DeLaPaire(serie, paire);
            TOptionsRunner un = o;
            un.Ralenti.clear();
            TResultatMatch r = JoueUnMatch(un, GraineSerie(serie, i), e1, e2);
            r.Buts.clear();
            garde.lock();
            finis[static_cast<std::size_t>(i % fenetre)] = std::move(r);
            for (std::optional<TResultatMatch>* p; ecrits < fin && (p = &finis[static_cast<std::size_t>(ecrits % fenetre)])->has_value();) {
                ecrit(ecrits, **p);
                p->reset();
                ++ecrits;
            }
            place.notify_all();
        }
    };
    std::vector<std::thread> fils;
    for (int t = 0; t < taches; ++t) fils.emplace_back(travail);
    for (auto& f : fils) f.join();
    if (barre && nombre > 0) std::fprintf(stderr, "\n");
    std::fputs(o.Json ? FinDocument(serie, bilans).c_str() : TableBilans(serie, bilans).c_str(), stdout);
    return code;
}

// A result that could not be written whole (a full disk) is a failure, not a success.
int SortieEcrite(int code) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "gazonne-match: the result could not be written: %s\n", std::strerror(errno));
        return 1;
    }
    return code;
}

}  // namespace
std::optional<TOptionsRunner> LitArgumentsRunner(const std::vector<std::string>& arguments, std::string& erreur) {
    TOptionsRunner o;
    bool fps = false, images = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            o.Aide = true;
            continue;
        }
        if (a == "--json") {
            o.Json = true;
            continue;
        }
        if (a == "--unconfined") {
            o.Reglages.Confine = false;
            continue;
        }
        if (a == "--merge") {
            while (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) o.Fusion.push_back(arguments[++i]);
            if (o.Fusion.empty()) {
                erreur = "--merge needs the result files";
                return std::nullopt;
            }
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            erreur = "unexpected argument '" + a + "'";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            erreur = "option " + a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = arguments[++i];
        long long n = 0;
        bool bon = true;
        if (a == "--team1" || a == "--team2") {
            std::vector<TEquipeSerie>& liste = a == "--team1" ? o.Equipes1 : o.Equipes2;
            if (!LitListeEquipes(v, liste)) {
                erreur = "bad value '" + v + "' for " + a;
                return std::nullopt;
            }
            if (std::string double_ = EquipeEnDouble(liste); !double_.empty()) {
                erreur = double_ + " is twice in " + a;
                return std::nullopt;
            }
        } else if (a == "--seed") {
            bon = LitEntier(v, 0, 0xFFFFFFFFll, n);
            o.Graine = static_cast<std::uint32_t>(n);
        } else if (a == "--minutes") {
            bon = LitEntier(v, 1, DureeMatchMax, n);
            o.Minutes = static_cast<int>(n);
        } else if (a == "--fps") {
            bon = LitEntier(v, 1, 1000, n);
            o.ImagesParSeconde = static_cast<int>(n);
            fps = true;
        } else if (a == "--frames") {
            bon = LitEntier(v, 1, 1000000000000ll, n);
            o.Images = n;
            images = true;
        } else if (a == "--replay") {
            bon = !v.empty();
            o.Ralenti = v;
        } else if (a == "--sound") {
            bon = LitEntier(v, 0, 1, n);
            o.JouerSon = static_cast<int>(n);
        } else if (a == "--matches") {
            bon = LitEntier(v, 1, 1000000, n);
            o.Matchs = static_cast<int>(n);
        } else if (a == "--jobs") {
            bon = LitEntier(v, 1, 1024, n);
            o.Taches = static_cast<int>(n);
        } else if (a == "--budget") {
            bon = LitEntier(v, 1, 60000, n);
            o.Reglages.BudgetMs = static_cast<int>(n);
        } else if (a == "--shard") {
            long long k = 0;
            std::size_t barre = v.find('/');
            bon = barre != std::string::npos && LitEntier(v.substr(barre + 1), 1, 1000000, n) &&
                  LitEntier(v.substr(0, barre), 1, n, k);
            o.Tranche = static_cast<int>(k);
            o.Tranches = static_cast<int>(n);
            o.TrancheDonnee = true;
        } else {
            erreur = "unknown option " + a;
            return std::nullopt;
        }
        if (!bon) {
            erreur = "bad value '" + v + "' for " + a;
            return std::nullopt;
        }
    }
    if (fps && images) {
        erreur = "--fps and --frames cannot be used together";
        return std::nullopt;
    }
    if (o.Equipes1.empty() != o.Equipes2.empty()) {
        erreur = "--team1 and --team2 go together";
        return std::nullopt;
    }
    if (EstUneSerie(o) && !o.Ralenti.empty()) {
        erreur = "--replay is for one match only";
        return std::nullopt;
    }
    return o;
}

bool EstUneSerie(const TOptionsRunner& o) {
    return o.Matchs > 1 || o.Equipes1.size() > 1 || o.Equipes2.size() > 1 || o.TrancheDonnee;
}

bool PrepareEquipes(TOptionsRunner& o, std::string& erreur) {
    for (int t = 1; t <= 2; ++t) {
        std::vector<TEquipeSerie>& liste = t == 1 ? o.Equipes1 : o.Equipes2;
        for (TEquipeSerie& e : liste) {
            if (e.Numero != NumeroExterne) continue;
            TEquipeChargeePtr chargee = ChargeEquipeExterne(e.Fichier, t, o.Reglages, erreur);
            if (chargee == nullptr) return false;
            e.Nom = NomAffichable(InterfaceExterne(*chargee)->Nom);
            const std::string donne = e.Fichier;
            if (!CheminAbsolu(donne, e.Fichier, erreur) || !EmpreinteFichier(e.Fichier, e.Empreinte, erreur)) return false;
        }
        if (std::string double_ = EquipeEnDouble(liste); !double_.empty()) {
            erreur = double_ + ": is twice in --team" + std::to_string(t);
            return false;
        }
    }
    return true;
}

TSerie SerieDesOptions(const TOptionsRunner& o) {
    TSerie s;
    s.Tirage = o.Equipes1.empty();
    s.Equipes1 = o.Equipes1;
    s.Equipes2 = o.Equipes2;
    s.Graine = o.Graine;
    s.Matchs = o.Matchs;
    s.Minutes = o.Minutes;
    s.ImagesParSeconde = o.ImagesParSeconde;
    s.Images = o.Images;
    s.JouerSon = o.JouerSon;
    s.BudgetMs = o.Reglages.BudgetMs;
    s.Confine = o.Reglages.Confine;
    return s;
}

TResultatMatch JoueUnMatch(const TOptionsRunner& o, std::uint32_t graine, const TEquipeSerie* e1, const TEquipeSerie* e2) {
    TMoteur mo;
    CreeMoteur(mo, graine, &TableStrategies());
    TireMatchEcranDeVeille(mo);
    const TEquipeSerie* equipes[2] = {e1, e2};
    for (int t = 1; t <= 2; ++t)
        if (equipes[t - 1] != nullptr && equipes[t - 1]->Numero != NumeroExterne)
            mo.Match.Strategie[t] = equipes[t - 1]->Numero;
    mo.DureeMatch = o.Minutes;
    mo.JouerSon = o.JouerSon;
    TAjouts ralenti(o.Ralenti);
    if (!o.Ralenti.empty()) mo.DestinationRalenti = DestinationFichier(&ralenti);

    TResultatMatch r;
    // Outside teams: one confined process per side for this match.
    TEquipeChargeePtr externes[2];
    for (int t = 1; t <= 2; ++t) {
        if (equipes[t - 1] == nullptr || equipes[t - 1]->Numero != NumeroExterne) continue;
        (t == 1 ? r.Externe1 : r.Externe2) = true;
        std::string erreur;
        externes[t - 1] = ChargeEquipeExterne(equipes[t - 1]->Fichier, t, o.Reglages, erreur);
        if (externes[t - 1] == nullptr) {
            r.ErreurChargement = erreur;
            (t == 1 ? r.Incidents1 : r.Incidents2).Pannes = 1;  // the side stands still all match
            continue;
        }
        mo.Match.Externes[t] = InterfaceExterne(*externes[t - 1]);
    }

    TSortieMoteur sortie;
    sortie.Contexte = &r.ErreurRalenti;
    sortie.ErreurRalenti = ErreurRalenti;

    JoueMatch(mo, 0, &r.ErreurRalenti);
    const std::uint64_t parImage = static_cast<std::uint64_t>(o.ImagesParSeconde);
    for (long long f = 1;; ++f) {
        int avant1 = mo.Match.Score[1], avant2 = mo.Match.Score[2];
        std::uint32_t maintenant = static_cast<std::uint32_t>(static_cast<std::uint64_t>(f) * 1000u / parImage);
        bool suite = ImageSuivante(mo, maintenant, &sortie);
        if (mo.Match.Score[1] != avant1) r.Buts.push_back({f, mo.MinutesEcoulees, 1});
        if (mo.Match.Score[2] != avant2) r.Buts.push_back({f, mo.MinutesEcoulees, 2});
        r.Images = f;
        if (!suite || f == o.Images) break;
    }
    r.Strategie1 = r.Externe1 ? NumeroExterne : mo.Match.Strategie[1];
    r.Strategie2 = r.Externe2 ? NumeroExterne : mo.Match.Strategie[2];
    r.Score1 = mo.Match.Score[1];
    r.Score2 = mo.Match.Score[2];
    if (externes[0] != nullptr) r.Incidents1 = IncidentsExterne(*externes[0]);
    if (externes[1] != nullptr) r.Incidents2 = IncidentsExterne(*externes[1]);
    return r;
}

int LanceRunner(const std::vector<std::string>& arguments) {
    std::string erreur;
    std::optional<TOptionsRunner> o = LitArgumentsRunner(arguments, erreur);
    if (!o) {
        std::fprintf(stderr, "gazonne-match: %s (see --help)\n", erreur.c_str());
        return 2;
    }
    if (o->Aide) {
        std::fputs(TexteAide, stdout);
        return 0;
    }
    if (!o->Fusion.empty()) {
        if (!FusionneTranches(o->Fusion, o->Json, stdout, erreur)) {
            std::fprintf(stderr, "gazonne-match: %s\n", erreur.c_str());
            return 1;
        }
        return SortieEcrite(0);
    }
    // An outside team that cannot start is refused once, before any match.
    if (!PrepareEquipes(*o, erreur)) {
        std::fprintf(stderr, "gazonne-match: %s\n", erreur.c_str());
        return 1;
    }
    if (EstUneSerie(*o)) return SortieEcrite(JoueSerie(*o));
    if (!o->Ralenti.empty()) {
        // Only a replay file of ours is replaced; what a killed run left beside it goes.
        if (!CheminRalentiUtilisable(o->Ralenti, erreur)) {
            std::fprintf(stderr, "gazonne-match: --replay: %s\n", erreur.c_str());
            return 2;
        }
        const std::size_t barre = o->Ralenti.find_last_of('/');
        const std::string dossier = barre == std::string::npos ? "." : o->Ralenti.substr(0, barre + 1);
        NettoieTemporaires(dossier, {o->Ralenti.substr(barre == std::string::npos ? 0 : barre + 1)});
    }
    const TEquipeSerie* e1 = o->Equipes1.empty() ? nullptr : &o->Equipes1.front();
    const TEquipeSerie* e2 = o->Equipes2.empty() ? nullptr : &o->Equipes2.front();
    TResultatMatch r = JoueUnMatch(*o, o->Graine, e1, e2);
    if (!r.ErreurRalenti.empty())
        std::fprintf(stderr, "gazonne-match: replay file not written: %s\n", r.ErreurRalenti.c_str());
    if (!r.ErreurChargement.empty()) std::fprintf(stderr, "gazonne-match: %s\n", r.ErreurChargement.c_str());
    AfficheMatch(r, *o, e1, e2);
    return SortieEcrite(r.ErreurChargement.empty() && r.ErreurRalenti.empty() ? 0 : 1);
}
