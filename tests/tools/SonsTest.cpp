// The generated sounds: valid wave files, audible, short, the whistle a whistle.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/Donnees.h"
#include "tools/Sons.h"
#include "tools/Wav.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Little-endian. The top byte is cast to unsigned before the shift by 24.
std::uint32_t Lit32(const Octets& o, std::size_t i) {
    return o[i] | (o[i + 1] << 8) | (o[i + 2] << 16) | (static_cast<std::uint32_t>(o[i + 3]) << 24);
}
std::uint32_t Lit16(const Octets& o, std::size_t i) { return o[i] | (o[i + 1] << 8); }

// Share of the energy of a window between lo and hi Hz, and the strongest frequency.
struct TSpectre {
    double PartBande;
    double Pic;
};

// A direct DFT of n samples from debut, with a Hann window. Bins 1 to n/2 - 1 are used, so the
// constant bin 0 is left out. Bin k lies at k * FrequenceEchantillonnage / n Hz, and its energy is
// the squared magnitude.
TSpectre Spectre(const std::vector<float>& s, std::size_t debut, std::size_t n, double lo, double hi) {
    constexpr double Pi = 3.14159265358979323846;
    double total = 0, bande = 0, meilleur = 0, pic = 0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        std::complex<double> somme;
        for (std::size_t i = 0; i < n; ++i) {
            // The window tapers both ends to zero, so cutting the sound into a window does not
            // spread energy into far bins.
            const double fenetre = 0.5 - 0.5 * std::cos(2 * Pi * i / n);
            somme += fenetre * s[debut + i] * std::polar(1.0, -2 * Pi * k * i / n);
        }
        const double e = std::norm(somme), f = static_cast<double>(k) * FrequenceEchantillonnage / n;
        total += e;
        if (f >= lo && f <= hi) bande += e;
        if (e > meilleur) {
            meilleur = e;
            pic = f;
        }
    }
    return {bande / total, pic};
}

}  // namespace

TEST(Sons, EveryWaveIsMono16BitPcmShortAndAudible) {
    for (const auto& f : GenereDonnees()) {
        if (f.Chemin.rfind("SONS/", 0) != 0) continue;
        SCOPED_TRACE(f.Chemin);
        const Octets& o = f.Octets;
        // The canonical 44-byte header: RIFF size, a 16-byte fmt chunk, then the data chunk
        // header.
        ASSERT_GE(o.size(), 44u);
        EXPECT_EQ(std::string(o.begin(), o.begin() + 4), "RIFF");
        EXPECT_EQ(Lit32(o, 4), o.size() - 8);
        EXPECT_EQ(std::string(o.begin() + 8, o.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Lit32(o, 16), 16u);
        EXPECT_EQ(Lit16(o, 20), 1u);  // PCM
        EXPECT_EQ(Lit16(o, 22), 1u);  // mono
        EXPECT_EQ(Lit32(o, 24), static_cast<std::uint32_t>(FrequenceEchantillonnage));
        // The byte rate is the sample rate times 2 bytes, for mono 16-bit audio.
        EXPECT_EQ(Lit32(o, 28), static_cast<std::uint32_t>(FrequenceEchantillonnage) * 2);
        EXPECT_EQ(Lit16(o, 32), 2u);
        EXPECT_EQ(Lit16(o, 34), 16u);
        EXPECT_EQ(std::string(o.begin() + 36, o.begin() + 40), "data");
        const std::uint32_t taille = Lit32(o, 40);
        ASSERT_EQ(taille, o.size() - 44);
        // Two bytes per sample, so the byte count halved, divided by the rate, gives seconds.
        const double secondes = taille / 2.0 / FrequenceEchantillonnage;
        EXPECT_GT(secondes, 0.3);
        EXPECT_LE(secondes, 4.0);
        double carres = 0;
        int crete = 0;
        for (std::size_t i = 44; i + 1 < o.size(); i += 2) {
            const int v = static_cast<std::int16_t>(Lit16(o, i));
            carres += static_cast<double>(v) * v;
            crete = std::max(crete, std::abs(v));
        }
        // RMS over every sample.
        EXPECT_GT(std::sqrt(carres / (taille / 2)), 1000.0);  // well above silence
        // Both +32767 and -32768 fail this, so no sample reaches full scale.
        EXPECT_LT(crete, 32767);                               // never clipped
        // Starts and ends quietly, so playing it gives no click.
        EXPECT_LT(std::abs(static_cast<std::int16_t>(Lit16(o, 44))), 2000);
        EXPECT_LT(std::abs(static_cast<std::int16_t>(Lit16(o, o.size() - 2))), 2000);
    }
}

TEST(Sons, WhistleSitsAtAWhistlesPitch) {
    const std::vector<float> s = SonSifflet();
    // The window starts 0.7 s in, so the whistle must last at least 0.7 s plus 2048 samples.
    const TSpectre sp = Spectre(s, static_cast<std::size_t>(0.7 * FrequenceEchantillonnage), 2048, 2000, 4000);
    EXPECT_GT(sp.PartBande, 0.8);
    EXPECT_GE(sp.Pic, 2500);
    EXPECT_LE(sp.Pic, 3500);
}

TEST(Sons, CrowdAndHornAreLowerThanTheWhistle) {
    // The crowd sounds and the horn carry most of their energy below 2 kHz.
    const std::size_t debut = static_cast<std::size_t>(0.9 * FrequenceEchantillonnage);
    for (const auto& son : {SonGoal(), SonFoule(), SonBleu(), SonKlaxon()})
        EXPECT_GT(Spectre(son, debut, 2048, 50, 2000).PartBande, 0.7);
}
