// The sound output on Windows: each play opens its own waveOut stream, so
// plays of the same wave overlap and the system mixes them. Finished plays are
// closed at the next play and at the end.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <vector>

#include "presentation/platform/Son.h"
#include "presentation/platform/win32/PolicesWin32.h"

struct TOnde {
    WAVEFORMATEX Format{};
    std::vector<char> Donnees;  // the PCM samples
};

namespace {

struct TLecture {
    HWAVEOUT Sortie = nullptr;
    WAVEHDR Entete{};
    const TOnde* Onde = nullptr;
};

bool SortieOuverte = false;
std::list<TLecture> Lectures;  // stable addresses: the system holds the headers

void Ferme(TLecture& l) {
    waveOutReset(l.Sortie);
    waveOutUnprepareHeader(l.Sortie, &l.Entete, sizeof l.Entete);
    waveOutClose(l.Sortie);
}

void FermeLecturesFinies() {
    for (auto it = Lectures.begin(); it != Lectures.end();) {
        if (it->Entete.dwFlags & WHDR_DONE) {
            Ferme(*it);
            it = Lectures.erase(it);
        } else {
            ++it;
        }
    }
}

std::uint32_t Lit32(const char* p) {
    return static_cast<std::uint8_t>(p[0]) | (static_cast<std::uint8_t>(p[1]) << 8) |
           (static_cast<std::uint8_t>(p[2]) << 16) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[3])) << 24);
}

}  // namespace

bool OuvreSortieSon() {
    SortieOuverte = true;  // each play opens its own stream
    return true;
}

void FermeSortieSon() {
    for (TLecture& l : Lectures) Ferme(l);
    Lectures.clear();
    SortieOuverte = false;
}

TOnde* ChargeOnde(const std::string& fichier) {
    if (!SortieOuverte) return nullptr;
    std::ifstream f(LargeUtf8(fichier).c_str(), std::ios::binary);
    if (!f) return nullptr;
    std::vector<char> o((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (o.size() < 12 || std::memcmp(o.data(), "RIFF", 4) != 0 || std::memcmp(o.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    auto* onde = new TOnde;
    bool format = false, donnees = false;
    for (std::size_t i = 12; i + 8 <= o.size();) {
        const std::uint32_t taille = Lit32(o.data() + i + 4);
        const std::size_t debut = i + 8;
        const std::size_t utile = taille <= o.size() - debut ? taille : o.size() - debut;
        if (std::memcmp(o.data() + i, "fmt ", 4) == 0 && utile >= 16) {
            std::memcpy(&onde->Format, o.data() + debut, 16);
            onde->Format.cbSize = 0;
            format = onde->Format.wFormatTag == WAVE_FORMAT_PCM;
        } else if (std::memcmp(o.data() + i, "data", 4) == 0) {
            onde->Donnees.assign(o.begin() + static_cast<std::ptrdiff_t>(debut),
                                 o.begin() + static_cast<std::ptrdiff_t>(debut + utile));
            donnees = true;
        }
        i = debut + utile + (utile & 1);
    }
    if (!format || !donnees || onde->Donnees.empty()) {
        delete onde;
        return nullptr;
    }
    return onde;
}

void LibereOnde(TOnde* onde) {
    if (onde == nullptr) return;
    // A wave still playing is stopped before it is freed.
    for (auto it = Lectures.begin(); it != Lectures.end();) {
        if (it->Onde == onde) {
            Ferme(*it);
            it = Lectures.erase(it);
        } else {
            ++it;
        }
    }
    delete onde;
}

void JoueOnde(TOnde* onde) {
    if (onde == nullptr || !SortieOuverte) return;
    FermeLecturesFinies();
    TLecture& l = Lectures.emplace_back();
    l.Onde = onde;
    if (waveOutOpen(&l.Sortie, WAVE_MAPPER, &onde->Format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        Lectures.pop_back();  // no sound device: the play is silent
        return;
    }
    l.Entete.lpData = const_cast<char*>(onde->Donnees.data());
    l.Entete.dwBufferLength = static_cast<DWORD>(onde->Donnees.size());
    if (waveOutPrepareHeader(l.Sortie, &l.Entete, sizeof l.Entete) != MMSYSERR_NOERROR ||
        waveOutWrite(l.Sortie, &l.Entete, sizeof l.Entete) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(l.Sortie, &l.Entete, sizeof l.Entete);
        waveOutClose(l.Sortie);
        Lectures.pop_back();
    }
}
