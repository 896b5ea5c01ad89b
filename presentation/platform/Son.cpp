#include "presentation/platform/Son.h"

#include <SDL.h>
#include <SDL_mixer.h>

struct TOnde {
    Mix_Chunk* Morceau = nullptr;
};

namespace {

bool SortieOuverte = false;
int CanauxAlloues = 0;

constexpr int CanauxAuDepart = 32;

}  // namespace

bool OuvreSortieSon() {
    if (SortieOuverte) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    CanauxAlloues = Mix_AllocateChannels(CanauxAuDepart);
    SortieOuverte = true;
    return true;
}

void FermeSortieSon() {
    if (!SortieOuverte) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SortieOuverte = false;
}

TOnde* ChargeOnde(const std::string& fichier) {
    if (!SortieOuverte) return nullptr;
    Mix_Chunk* morceau = Mix_LoadWAV(fichier.c_str());
    if (morceau == nullptr) return nullptr;
    // Converted to the device's format, the samples sit in a buffer made for the conversion's
    // widest step (several times their size): cut down to the samples themselves.
    if (morceau->allocated != 0 && morceau->alen > 0)
        if (auto* serre = static_cast<Uint8*>(SDL_realloc(morceau->abuf, morceau->alen))) morceau->abuf = serre;
    return new TOnde{morceau};
}

void LibereOnde(TOnde* onde) {
    if (onde == nullptr) return;
    // A chunk still playing must be stopped before it is freed.
    for (int c = 0; c < CanauxAlloues; ++c)
        if (Mix_Playing(c) && Mix_GetChunk(c) == onde->Morceau) Mix_HaltChannel(c);
    Mix_FreeChunk(onde->Morceau);
    delete onde;
}

void JoueOnde(TOnde* onde) {
    if (onde == nullptr || !SortieOuverte) return;
    if (Mix_PlayChannel(-1, onde->Morceau, 0) >= 0) return;
    // Every channel busy: add more, so that no play is dropped.
    CanauxAlloues = Mix_AllocateChannels(CanauxAlloues * 2);
    Mix_PlayChannel(-1, onde->Morceau, 0);
}
