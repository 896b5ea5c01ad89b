// Series as a user runs them through gazonne-match: slices merged back into
// the whole series, and refused with one line naming the file and the reason
// when they cannot make it; leagues whose outside teams are known by their
// file; records that play their match again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Serie.h"

namespace {

using Json = nlohmann::ordered_json;

struct TSortie {
    int Code = -1;
    std::string Texte;  // standard output
    std::string Erreurs;
};

// Runs gazonne-match with those arguments (a shell command line).
TSortie Lance(const std::string& arguments) {
    // One file per test process: ctest runs the suite's tests side by side.
    const std::string erreurs = testing::TempDir() + "serie-stderr-" + std::to_string(getpid()) + ".txt";
    const std::string commande = std::string(GAZONNE_MATCH_EXE) + " " + arguments + " 2>" + erreurs;
    TSortie s;
    FILE* f = popen(commande.c_str(), "r");
    if (f == nullptr) return s;
    char tampon[4096];
    for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, f)) > 0;) s.Texte.append(tampon, n);
    int statut = pclose(f);
    s.Code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    std::ifstream e(erreurs, std::ios::binary);
    s.Erreurs.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    return s;
}

std::string Lit(const std::string& fichier) {
    std::ifstream f(fichier, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void Ecrit(const std::string& fichier, const std::string& texte) { std::ofstream(fichier, std::ios::binary) << texte; }

std::string Equipe(const char* nom) { return std::string(GAZONNE_EQUIPES) + "/" + nom + ".so"; }

// A budget no decision of these teams comes near, even on a loaded machine under the sanitizers.
const std::string Budget = " --budget 1000";

// A series of built-in and outside teams, in three slices and whole, with its
// variants; made once for the merge's cases.
class Fusion : public testing::Test {
protected:
    static std::string Dossier;
    static std::string Serie;

    static std::string F(const std::string& nom) { return Dossier + "/" + nom; }

    static void Joue(const std::string& arguments, const std::string& fichier) {
        TSortie s = Lance(arguments + " --json");
        ASSERT_EQ(s.Code, 0) << arguments << "\n" << s.Erreurs;
        Ecrit(F(fichier), s.Texte);
    }

    static void SetUpTestSuite() {
        Dossier = testing::TempDir() + "fusion-" + std::to_string(getpid());
        mkdir(Dossier.c_str(), 0700);
        Serie = "--team1 Orvin,Quenti --team2 Dalbec," + std::string(GAZONNE_EXEMPLES) +
                "/ronce.so --matches 3 --minutes 1 --jobs 2" + Budget;
        for (int k = 1; k <= 3; ++k) Joue(Serie + " --seed 9 --shard " + std::to_string(k) + "/3", "p" + std::to_string(k) + ".json");
        Joue(Serie + " --seed 9", "w.json");
        Joue(Serie + " --seed 10 --shard 2/3", "graine10.json");
        Joue(Serie + " --seed 9 --shard 2/4", "q2-4.json");
        Joue(std::string("--team1 Orvin,Quenti --team2 Dalbec,") + GAZONNE_EXEMPLES +
                 "/ronce.so --matches 3 --minutes 2 --jobs 2 --seed 9 --shard 2/3" + Budget,
             "minutes2.json");
        Joue("--team1 Orvin --team2 Dalbec --minutes 1 --seed 9", "un.json");
        const std::string p2 = Lit(F("p2.json"));
        Ecrit(F("p2bis.json"), p2);
        Ecrit(F("vide.json"), "");
        Ecrit(F("coupe.json"), p2.substr(0, p2.size() / 2));
        Ecrit(F("texte.json"), "matches: 3\n");
        Ecrit(F("autre.json"), "{\"matches\": 1, \"pairings\": []}\n");
        Ecrit(F("profond.json"), std::string(100000, '[') + std::string(100000, ']'));
        std::string echappe = p2;
        echappe.replace(echappe.find("\"Orvin\""), 7, "\"\\uZZZZ\"");
        Ecrit(F("echappe.json"), echappe);
        // A record whose score was changed, one whose seed was changed.
        std::string score = p2;
        score.insert(score.find("\"score\": [") + 10, "1");
        Ecrit(F("score.json"), score);
        std::string graine = p2;
        const std::size_t g = graine.find("\"seed\": ", graine.find("\"records\""));
        graine.insert(g + 8, "1");
        Ecrit(F("graine.json"), graine);
        mkdir(F("dossier").c_str(), 0700);
        // 2 GiB that take no room: a sparse file.
        if (FILE* f = std::fopen(F("enorme.json").c_str(), "w")) {
            EXPECT_EQ(ftruncate(fileno(f), 2ll << 30), 0);
            std::fclose(f);
        }
    }
};
std::string Fusion::Dossier;
std::string Fusion::Serie;

TEST_F(Fusion, SlicesInAnyOrderMakeTheWholeSeries) {
    TSortie json = Lance("--merge " + F("p3.json") + " " + F("p1.json") + " " + F("p2.json") + " --json");
    ASSERT_EQ(json.Code, 0) << json.Erreurs;
    EXPECT_EQ(json.Texte, Lit(F("w.json")));
    EXPECT_EQ(json.Erreurs, "");
    // The table without --json, as the whole series prints it.
    TSortie table = Lance("--merge " + F("p2.json") + " " + F("p3.json") + " " + F("p1.json"));
    TSortie entiere = Lance(Serie + " --seed 9");
    ASSERT_EQ(table.Code, 0) << table.Erreurs;
    EXPECT_EQ(table.Texte, entiere.Texte);
    EXPECT_EQ(table.Texte.rfind("team1    team2    played", 0), 0u) << table.Texte;
    // A whole series merges alone into itself.
    EXPECT_EQ(Lance("--merge " + F("w.json") + " --json").Texte, Lit(F("w.json")));
    // 12 matches in three runs of 4, each playing every pairing once.
    for (int k = 1; k <= 3; ++k) {
        const Json p = Json::parse(Lit(F("p" + std::to_string(k) + ".json")));
        EXPECT_EQ(p["records"].size(), 4u);
        EXPECT_EQ(p["pairings"].size(), 4u);
        EXPECT_EQ(p["records"][0]["match"], 4 * k - 3);
        EXPECT_EQ(p["slice"], Json::array({k, 3}));
    }
}

TEST_F(Fusion, WrongInputRefusedWithOneLine) {
    const struct {
        std::vector<std::string> Fichiers;
        std::string Message;  // after "gazonne-match: "; a prefix when it ends with "..."
    } cas[] = {
        {{"p1.json", "p2.json", "p2bis.json", "p3.json"}, F("p2bis.json") + ": slice 2/3 again (already in " + F("p2.json") + ")"},
        {{"p1.json", "p3.json"}, "slice 2/3 is missing from the series of " + F("p1.json")},
        {{"p2.json"}, "slices 1, 3 of 3 are missing from the series of " + F("p2.json")},
        {{"p1.json", "graine10.json", "p3.json"}, F("graine10.json") + ": not the same series as " + F("p1.json") + ": seed: 10, not 9"},
        {{"p1.json", "minutes2.json", "p3.json"}, F("minutes2.json") + ": not the same series as " + F("p1.json") + ": minutes: 2, not 1"},
        {{"p1.json", "q2-4.json", "p3.json"}, F("q2-4.json") + ": slice 2/4 does not go with " + F("p1.json") + " (slice 1/3)"},
        {{"w.json", "p1.json"}, F("p1.json") + ": slice 1/3 does not go with " + F("w.json") + " (the whole series)"},
        {{"p1.json", "p2.json", "p3.json", "w.json"}, F("w.json") + ": the whole series does not go with " + F("p1.json") + " (slice 1/3)"},
        {{"w.json", "w.json"}, F("w.json") + ": the whole series again (already in " + F("w.json") + ")"},
        {{"p1.json", "coupe.json", "p3.json"}, F("coupe.json") + ": cut short: it ends before its JSON does (did its task finish?)"},
        {{"p1.json", "score.json", "p3.json"}, F("score.json") + ": its totals are not those of its records"},
        {{"p1.json", "graine.json", "p3.json"}, F("graine.json") + ": record 5 does not belong to this series (seed: ..."},
        {{"dossier"}, F("dossier") + ": is a folder, not a slice"},
        {{"vide.json"}, F("vide.json") + ": is empty (did its task run?)"},
        {{"enorme.json"}, F("enorme.json") + ": is 2048 MiB, more than a slice may be (1024 MiB: cut the series into more slices)"},
        {{"absent.json"}, F("absent.json") + ": cannot be read: No such file or directory"},
        {{"texte.json"}, F("texte.json") + ": not JSON: parse error at line 1, column 1: syntax error while parsing value..."},
        {{"echappe.json"}, F("echappe.json") + ": not JSON: parse error at line 1, column ..."},
        {{"autre.json"}, F("autre.json") + ": not a slice of gazonne-match --json: it has no \"series\""},
        {{"profond.json"}, F("profond.json") + ": not a slice of gazonne-match --json: nested too deep"},
        {{"un.json"}, F("un.json") + ": the result of a single match, not of a series or a slice"},
    };
    for (const auto& c : cas) {
        std::string arguments = "--merge";
        for (const std::string& f : c.Fichiers) arguments += " " + F(f);
        for (const char* json : {" --json", ""}) {
            SCOPED_TRACE(arguments + json);
            TSortie s = Lance(arguments + json);
            EXPECT_EQ(s.Code, 1);
            EXPECT_EQ(s.Texte, "") << "nothing written";
            const std::string attendu = "gazonne-match: " + c.Message;
            if (attendu.size() > 3 && attendu.compare(attendu.size() - 3, 3, "...") == 0)
                EXPECT_EQ(s.Erreurs.substr(0, attendu.size() - 3), attendu.substr(0, attendu.size() - 3)) << s.Erreurs;
            else
                EXPECT_EQ(s.Erreurs, attendu + "\n");
            EXPECT_EQ(std::count(s.Erreurs.begin(), s.Erreurs.end(), '\n'), 1) << s.Erreurs;
        }
    }
    // The bad escape is named as such.
    EXPECT_NE(Lance("--merge " + F("echappe.json")).Erreurs.find("'\\u' must be followed by 4 hex digits"), std::string::npos);
}

// A result that cannot be written (a full disk) is reported as a failure.
TEST_F(Fusion, UnwrittenResultIsAFailure) {
    for (const std::string& arguments :
         {"--merge " + F("p1.json") + " " + F("p2.json") + " " + F("p3.json") + " --json", Serie + " --json",
          std::string("--team1 Orvin --team2 Dalbec --minutes 1 --json")}) {
        TSortie s = Lance(arguments + " >/dev/full");
        EXPECT_EQ(s.Code, 1) << arguments;
        EXPECT_EQ(s.Erreurs, "gazonne-match: the result could not be written: No space left on device\n");
    }
}

// Totals beyond 32 bits stay whole: two slices written with the program's own
// format, one holding a score of three thousand million.
TEST(Serie, NumbersAre64Bits) {
    TSerie s;
    s.Equipes1 = {{0, "", "", "Orvin"}};
    s.Equipes2 = {{3, "", "", "Dalbec"}};
    s.Matchs = 2;
    s.Minutes = 1;
    const std::string dossier = testing::TempDir();
    for (long long k = 1; k <= 2; ++k) {
        TResultatMatch r;
        r.Strategie1 = 0;
        r.Strategie2 = 3;
        r.Score1 = k == 1 ? 3000000000ll : 2;
        r.Score2 = 1;
        r.Images = 3000;
        TBilans b;
        AjouteResultat(s, k - 1, r, b);
        Ecrit(dossier + "grand-" + std::to_string(k) + ".json",
              DebutDocument(s, k, 2) + SeparateurRecord(true) + TexteRecord(s, k - 1, r, false) + FinDocument(s, b));
    }
    TSortie m = Lance("--merge " + dossier + "grand-2.json " + dossier + "grand-1.json --json");
    ASSERT_EQ(m.Code, 0) << m.Erreurs;
    const Json j = Json::parse(m.Texte);
    EXPECT_EQ(j["records"][0]["score"][0].get<long long>(), 3000000000ll);
    EXPECT_EQ(j["pairings"][0]["goals_for"].get<long long>(), 3000000002ll);
    EXPECT_EQ(j["pairings"][0]["wins"], 2);
    TSortie t = Lance("--merge " + dossier + "grand-1.json " + dossier + "grand-2.json");
    EXPECT_NE(t.Texte.find("Orvin    Dalbec        2     2     0      0 3000000002        2"), std::string::npos) << t.Texte;
}

// Two libraries calling themselves "Ronce" are two teams, two rows; a file given twice is refused.
TEST(Serie, OutsideTeamsAreKnownByTheirFile) {
    const std::string ronce = std::string(GAZONNE_EXEMPLES) + "/ronce.so";
    TSortie s = Lance("--team1 " + ronce + "," + Equipe("equipe_homonyme") + " --team2 Orvin --minutes 1 --json" + Budget);
    ASSERT_EQ(s.Code, 0) << s.Erreurs;
    const Json j = Json::parse(s.Texte);
    ASSERT_EQ(j["pairings"].size(), 2u) << s.Texte;
    EXPECT_EQ(j["pairings"][0]["team1"], "Ronce");
    EXPECT_EQ(j["pairings"][1]["team1"], "Ronce");
    EXPECT_NE(j["pairings"][0]["team1_sha256"], j["pairings"][1]["team1_sha256"]);
    EXPECT_EQ(j["series"]["teams1"][1]["file"], Equipe("equipe_homonyme"));
    TSortie t = Lance("--team1 " + ronce + "," + Equipe("equipe_homonyme") + " --team2 Orvin --minutes 1" + Budget);
    // The text table tells them apart by their files.
    EXPECT_NE(t.Texte.find("\nRonce (" + ronce + ")  "), std::string::npos) << t.Texte;
    EXPECT_NE(t.Texte.find("\nRonce (" + Equipe("equipe_homonyme") + ") Orvin "), std::string::npos) << t.Texte;

    const std::string detour = std::string(GAZONNE_EXEMPLES) + "/../examples/ronce.so";
    const struct {
        std::string Arguments, Message;
    } refus[] = {
        {"--team1 Orvin,all --team2 Dalbec", "gazonne-match: Orvin is twice in --team1 (see --help)\n"},
        {"--team1 Orvin --team2 " + ronce + "," + ronce, "gazonne-match: " + ronce + " is twice in --team2 (see --help)\n"},
        {"--team1 " + ronce + "," + detour + " --team2 Orvin", "gazonne-match: " + ronce + ": is twice in --team1\n"},
        {"--team1 Orvin, --team2 Dalbec", "gazonne-match: bad value 'Orvin,' for --team1 (see --help)\n"},
    };
    for (const auto& c : refus) {
        TSortie r = Lance(c.Arguments + " --minutes 1");
        EXPECT_NE(r.Code, 0) << c.Arguments;
        EXPECT_EQ(r.Erreurs, c.Message);
    }
}

// A name cut inside a character, and a file at a path of 600 characters, still give valid JSON.
TEST(Serie, NamesAndPathsStayValidJson) {
    for (const char* mode : {"", " --unconfined"}) {
        TSortie s = Lance("--team1 " + Equipe("equipe_accents") + " --team2 Orvin --minutes 1 --json" + Budget + mode);
        ASSERT_EQ(s.Code, 0) << s.Erreurs;
        EXPECT_EQ(Json::parse(s.Texte)["team1"], "\xc3\x89quipe \xc3\x89l\xc3\xa9g") << mode;
    }
    std::string long_ = testing::TempDir() + "chemin-long-" + std::to_string(getpid());
    mkdir(long_.c_str(), 0700);
    while (long_.size() < 600) {
        long_ += "/" + std::string(60, 'd');
        mkdir(long_.c_str(), 0700);
    }
    long_ += "/ronce.so";
    Ecrit(long_, Lit(std::string(GAZONNE_EXEMPLES) + "/ronce.so"));
    TSortie s = Lance("--team1 " + long_ + ",Orvin --team2 Orvin --minutes 1 --json" + Budget);
    ASSERT_EQ(s.Code, 0) << s.Erreurs;
    const Json j = Json::parse(s.Texte);
    EXPECT_EQ(j["records"][0]["team1_file"], long_);
    EXPECT_EQ(j["pairings"][0]["team1_file"], long_);
}

// Any record of a league plays its match again, alone, with its arguments:
// the same score, frames and faults.
TEST(Serie, RecordsPlayTheirMatchAgain) {
    TSortie s = Lance("--team1 Maelys," + std::string(GAZONNE_EXEMPLES) + "/sauge.so --team2 " + GAZONNE_EXEMPLES +
                      "/ronce.so,Dalbec --matches 2 --minutes 1 --seed 77 --json --jobs 2" + Budget);
    ASSERT_EQ(s.Code, 0) << s.Erreurs;
    const Json serie = Json::parse(s.Texte);
    ASSERT_EQ(serie["records"].size(), 8u);
    for (const Json& record : serie["records"]) {
        std::string arguments;
        for (const Json& a : record["args"]) arguments += " '" + a.get<std::string>() + "'";
        TSortie seul = Lance(arguments + " --json");
        ASSERT_EQ(seul.Code, 0) << arguments << "\n" << seul.Erreurs;
        Json j = Json::parse(seul.Texte);
        EXPECT_EQ(j["goals"].size(), record["score"][0].get<std::size_t>() + record["score"][1].get<std::size_t>());
        j.erase("goals");
        j["match"] = record["match"];
        EXPECT_EQ(j, record) << arguments;
    }
}

}  // namespace
