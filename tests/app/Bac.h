#pragma once
// A sandbox for running the screen saver: a temporary system root and a data
// folder holding a copy of the program, its pictures and sounds; and the
// processes started from it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bac {

namespace fs = std::filesystem;

inline std::string LitFichier(const fs::path& f) {
    std::ifstream e(f, std::ios::binary);
    std::stringstream s;
    s << e.rdbuf();
    return s.str();
}

inline void EcritFichier(const fs::path& f, const std::string& texte) {
    std::ofstream(f, std::ios::binary) << texte;
}

inline void Mot16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Mot32(std::string& s, std::uint32_t v) {
    Mot16(s, v & 0xFFFF);
    Mot16(s, v >> 16);
}

// A 24-bit BMP of one colour.
inline void EcritBmp(const fs::path& f, int l, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int ligne = (l * 3 + 3) / 4 * 4;
    std::string s = "BM";
    Mot32(s, static_cast<std::uint32_t>(54 + ligne * h));
    Mot32(s, 0);
    Mot32(s, 54);
    Mot32(s, 40);
    Mot32(s, static_cast<std::uint32_t>(l));
    Mot32(s, static_cast<std::uint32_t>(h));
    Mot16(s, 1);
    Mot16(s, 24);
    Mot32(s, 0);
    Mot32(s, static_cast<std::uint32_t>(ligne * h));
    Mot32(s, 2835);
    Mot32(s, 2835);
    Mot32(s, 0);
    Mot32(s, 0);
    for (int y = 0; y < h; ++y) {
        std::string rang;
        for (int x = 0; x < l; ++x) rang += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        rang.resize(static_cast<std::size_t>(ligne), '\0');
        s += rang;
    }
    EcritFichier(f, s);
}

// A wave of constant samples (44100 Hz, 16 bits, stereo), so each sound is recognised in the output.
inline void EcritWav(const fs::path& f, std::int16_t valeur, double secondes) {
    const auto n = static_cast<std::uint32_t>(44100 * secondes);
    std::string s = "RIFF";
    Mot32(s, 36 + n * 4);
    s += "WAVEfmt ";
    Mot32(s, 16);
    Mot16(s, 1);
    Mot16(s, 2);
    Mot32(s, 44100);
    Mot32(s, 44100 * 4);
    Mot16(s, 4);
    Mot16(s, 16);
    s += "data";
    Mot32(s, n * 4);
    for (std::uint32_t i = 0; i < n * 2; ++i) Mot16(s, static_cast<std::uint16_t>(valeur));
    EcritFichier(f, s);
}

// Reads "key=value" lines.
inline std::map<std::string, std::string> LitEtat(const fs::path& f) {
    std::map<std::string, std::string> etat;
    std::ifstream e(f);
    std::string ligne;
    while (std::getline(e, ligne)) {
        auto egal = ligne.find('=');
        if (egal != std::string::npos) etat[ligne.substr(0, egal)] = ligne.substr(egal + 1);
    }
    return etat;
}

// The longest a test waits for a program to start, show its first frame, reach a point of its match
// or run a short job to its end: about a second on an idle machine, tens of seconds on a loaded one;
// only a hang goes past it.
constexpr int AttenteMs = 120000;
// A whole run of a few thousand frames: a minute idle, several on a loaded machine.
constexpr int RunEntierMs = 600000;
// How long a program asked to end (a signal, Escape, a button, its window gone) may take: it ends
// at its next frame, milliseconds idle, seconds on a loaded machine. That it ended at once, not
// after the goal's celebration or replay, shows in its trace (no more replay frames), not in time.
constexpr int FinMs = 15000;

struct TProcessus {
    pid_t Pid = -1;
    int Sortie = -1;  // the program's standard output
    std::string Lu;   // what was read so far
    int Code = -1;

    TProcessus() = default;
    TProcessus(const TProcessus&) = delete;
    TProcessus& operator=(const TProcessus&) = delete;
    ~TProcessus() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            int s;
            waitpid(Pid, &s, 0);
        }
        if (Sortie >= 0) close(Sortie);
    }

    // Waits up to ms for the end; true when it ended (its exit code in Code).
    bool Attend(int ms) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (true) {
            int s = 0;
            pid_t r = waitpid(Pid, &s, WNOHANG);
            if (r == Pid) {
                Code = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
                Pid = -1;
                Lis(0);
                return true;
            }
            if (std::chrono::steady_clock::now() > fin) return false;
            Lis(20);
        }
    }

    // Reads what is available, waiting up to ms.
    void Lis(int ms) {
        if (Sortie < 0) return;
        fd_set f;
        FD_ZERO(&f);
        FD_SET(Sortie, &f);
        timeval t{0, ms * 1000};
        if (select(Sortie + 1, &f, nullptr, nullptr, &t) > 0) {
            char tampon[4096];
            ssize_t n = read(Sortie, tampon, sizeof tampon);
            if (n > 0) Lu.append(tampon, static_cast<std::size_t>(n));
        }
    }

    // Waits up to ms for a line of the trace holding the text (read after position depuis).
    bool AttendTrace(const std::string& texte, int ms, std::size_t depuis = 0) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (Lu.find(texte, depuis) == std::string::npos) {
            if (std::chrono::steady_clock::now() > fin || Pid < 0) return false;
            Lis(20);
            int s = 0;
            if (waitpid(Pid, &s, WNOHANG) == Pid) {
                Code = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
                Pid = -1;
                Lis(0);
            }
        }
        return true;
    }

    void Signal(int s) {
        if (Pid > 0) kill(Pid, s);
    }
};

struct TBac {
    fs::path Racine;

    explicit TBac(const std::string& programme) {
        char modele[] = "/tmp/gazonne-bac-XXXXXX";
        Racine = mkdtemp(modele);
        fs::create_directories(Donnees() / "IMAGES");
        fs::create_directories(Donnees() / "SONS");
        fs::create_directories(Systeme());
        fs::copy_file(programme, Donnees() / "gazonne");
        EcritBmp(Donnees() / "IMAGES" / "Bouton.bmp", 8, 8, 90, 90, 90);
        EcritBmp(Donnees() / "IMAGES" / "Logo.bmp", 40, 30, 200, 40, 10);
    }
    ~TBac() {
        std::error_code ec;
        if (std::getenv("GAZONNE_GARDE_BAC") == nullptr) fs::remove_all(Racine, ec);
    }

    fs::path Donnees() const { return Racine / "data"; }
    fs::path Systeme() const { return Racine / "sys"; }
    fs::path Windows() const { return Systeme() / "windows"; }
    fs::path Etat() const { return Racine / "etat.txt"; }

    // Starts the program with the arguments; extra "NAME=value" settings go to its environment.
    void Lance(TProcessus& p, const std::vector<std::string>& arguments, const std::vector<std::string>& reglages = {},
               const fs::path& programme = {}) const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        env.push_back("GAZONNE_SYSTEM_ROOT=" + Systeme().string());
        env.push_back("GAZONNE_SANS_BOITES=1");
        env.push_back("GAZONNE_TRACE=1");
        env.push_back("GAZONNE_ETAT=" + Etat().string());
        if (std::getenv("SDL_AUDIODRIVER") == nullptr) env.push_back("SDL_AUDIODRIVER=dummy");
        // A setting replaces an inherited one of the same name.
        for (const std::string& r : reglages) {
            const std::string nom = r.substr(0, r.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(nom, 0) == 0; });
            env.push_back(r);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string exe = programme.empty() ? (Donnees() / "gazonne").string() : programme.string();
        std::vector<std::string> args{exe};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int tube[2];
        if (pipe(tube) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
        posix_spawn_file_actions_addclose(&actions, tube[0]);
        posix_spawn_file_actions_addclose(&actions, tube[1]);
        if (posix_spawn(&p.Pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) p.Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(tube[1]);
        p.Sortie = tube[0];
    }

    // Runs to the end (at most ms); the exit code, or -1 when it had to be killed.
    int Execute(const std::vector<std::string>& arguments, const std::vector<std::string>& reglages = {}, int ms = AttenteMs,
                const fs::path& programme = {}) const {
        TProcessus p;
        Lance(p, arguments, reglages, programme);
        return p.Attend(ms) ? p.Code : -1;
    }
};

// Runs a shell command; its exit code.
inline int Commande(const std::string& c) {
    int r = std::system(c.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace bac
