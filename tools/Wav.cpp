/*
 * Builds a mono 16-bit PCM wave file in memory: a 44-byte header of RIFF, "fmt " and "data"
 * chunks, then one two-byte little-endian sample per input float.
 */
#include "tools/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Appends the low `octets` bytes of v, least significant first, as RIFF requires.
void Ajoute(std::vector<std::uint8_t>& o, std::uint32_t v, int octets) {
    for (int k = 0; k < octets; ++k) o.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

void AjouteTexte(std::vector<std::uint8_t>& o, const char* t) { o.insert(o.end(), t, t + std::strlen(t)); }

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& echantillons) {
    const std::uint32_t donnees = static_cast<std::uint32_t>(echantillons.size()) * 2;
    std::vector<std::uint8_t> o;
    o.reserve(44 + donnees);
    AjouteTexte(o, "RIFF");
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data chunk header, plus the sample bytes.
    Ajoute(o, 36 + donnees, 4);
    AjouteTexte(o, "WAVE");
    AjouteTexte(o, "fmt ");
    Ajoute(o, 16, 4);
    Ajoute(o, 1, 2);  // PCM
    Ajoute(o, 1, 2);  // mono
    Ajoute(o, FrequenceEchantillonnage, 4);
    Ajoute(o, FrequenceEchantillonnage * 2, 4);  // bytes per second
    Ajoute(o, 2, 2);                             // block align
    Ajoute(o, 16, 2);                            // bits per sample
    AjouteTexte(o, "data");
    Ajoute(o, donnees, 4);
    for (float e : echantillons) {
        const long v = std::lround(std::clamp(e, -1.0f, 1.0f) * 32767.0f);
        // Example: 0.5 gives lround(16383.5) = 16384, and -1 gives -32767, stored as
        // two's-complement bytes 0x01 0x80.
        Ajoute(o, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
    }
    return o;
}
