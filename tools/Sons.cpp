/*
 * Synthesises the match's sound effects into float sample buffers at FrequenceEchantillonnage.
 * Each public Son function allocates a zeroed buffer of fixed length and seeds its own TAlea with
 * a constant. It then adds layers into the buffer with the Ajoute helpers: whistle blasts, vowel
 * choirs, crowd noise and claps. The crowd sounds then pass through Adoucis and Fondus, and every
 * result ends in Normalise, so the volumes given to layers only matter relative to one another.
 * The two filter structs keep per-sample state, so each instance must be fed a single stream in
 * time order.
 */
#include "tools/Sons.h"

#include <algorithm>
#include <cmath>

#include "tools/Alea.h"
#include "tools/Wav.h"

namespace {

constexpr float Pi = 3.14159265358979f;
// Sample rate as a float, so time and frequency ratios below are computed in floating point.
constexpr float Fe = static_cast<float>(FrequenceEchantillonnage);

// Truncates, so a time maps to the sample at or before it.
int Echantillons(float secondes) { return static_cast<int>(secondes * Fe); }

// Second-order band-pass filter (constant peak gain).
struct TPasseBande {
    // Biquad coefficients, already divided by a0; B1 is zero for this design, so it is left out of
    // the difference equation.
    float B0 = 0, B2 = 0, A1 = 0, A2 = 0;
    // The last two inputs and outputs; they start at zero, so the filter rings up over its first
    // samples.
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    TPasseBande(float frequence, float q) {
        // w is the centre frequency in radians per sample, and a lower q gives a larger alpha and
        // a wider band; dividing by a0 keeps the gain at the centre frequency at 1.
        const float w = 2 * Pi * frequence / Fe, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        B0 = alpha / a0;
        B2 = -alpha / a0;
        A1 = -2 * std::cos(w) / a0;
        A2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const float y = B0 * x + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1;
        X1 = x;
        Y2 = Y1;
        Y1 = y;
        return y;
    }
};

// One-pole low-pass.
struct TPasseBas {
    float K, Y = 0;
    // K is the share of the gap between output and input closed at each sample; it is 0 at
    // frequency 0 and nears 1 as the cut-off rises.
    explicit TPasseBas(float frequence) : K(1 - std::exp(-2 * Pi * frequence / Fe)) {}
    float operator()(float x) { return Y += K * (x - Y); }
};

// Rises over `attaque`, falls over `chute`, both in seconds, inside [debut, fin).
float Enveloppe(float t, float debut, float fin, float attaque, float chute) {
    // Inside the span the value is the least of 1, the rising ramp and the falling ramp. Example:
    // debut 0.3 and attaque 0.015 give 0.5 at t 0.3075. If attaque plus chute exceed the span, the
    // peak stays below 1.
    if (t < debut || t >= fin) return 0;
    return std::min({1.0f, (t - debut) / attaque, (fin - t) / chute});
}

// Scales the sound so its loudest sample is at `crete`.
std::vector<float> Normalise(std::vector<float> s, float crete = 0.8f) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent buffer is returned unchanged instead of being divided by zero.
    if (m > 0)
        for (float& v : s) v *= crete / m;
    return s;
}

// A pea whistle blast from debut to fin: a high tone warbled by the pea, with breath.
void AjouteCoupDeSifflet(std::vector<float>& s, float debut, float fin, float frequence, TAlea& alea) {
    // The breath is white noise narrowed to the whistle's own pitch.
    TPasseBande souffle(frequence, 4);
    // The phase is accumulated sample by sample because the frequency keeps changing; sin(2πft)
    // with a varying f would jump.
    float phase = 0;
    for (int i = Echantillons(debut); i < Echantillons(fin) && i < static_cast<int>(s.size()); ++i) {
        const float t = i / Fe;
        // The pea's 38 Hz rattle moves the pitch by ±3.5% and swings the tone's amplitude between
        // 0.5 and 1.
        const float trille = std::sin(2 * Pi * 38 * t);
        // The blast also starts 2% sharp, and that excess decays with a time constant of 1/30 s.
        const float f = frequence * (1 + 0.035f * trille) * (1 + 0.02f * std::exp(-(t - debut) * 30));
        phase += 2 * Pi * f / Fe;
        const float e = Enveloppe(t, debut, fin, 0.015f, 0.04f);
        const float ton = std::sin(phase) + 0.12f * std::sin(2 * phase);
        s[static_cast<std::size_t>(i)] += e * ((0.75f + 0.25f * trille) * ton + 0.5f * souffle(alea.Entre(-1, 1)));
    }
}

// Many voices singing one vowel together: each a buzzing tone through the
// vowel's two resonances, slightly out of tune and out of time.
struct TVoyelle {
    float F1, F2;
};

void AjouteChoeur(std::vector<float>& s, float debut, float fin, float hauteur, TVoyelle voyelle, int voix,
                  float volume, TAlea& alea) {
    for (int v = 0; v < voix; ++v) {
        // Each voice starts up to 30 ms early or 40 ms late, and its end moves by half that
        // offset.
        const float decalage = alea.Entre(-0.03f, 0.04f);
        // Each voice lands within 4% of the pitch, and drops an octave when Entier(3) returns 0.
        const float f0 = hauteur * alea.Entre(0.96f, 1.04f) * (alea.Entier(3) == 0 ? 0.5f : 1.0f);
        TPasseBande r1(voyelle.F1 * alea.Entre(0.92f, 1.08f), 5), r2(voyelle.F2 * alea.Entre(0.92f, 1.08f), 7);
        // A random starting phase, so the voices do not buzz in step.
        float phase = alea.Unite();
        const float a = debut + decalage, b = fin + decalage * 0.5f;
        // Clamped at 0 because an early offset can put a before the buffer's start.
        for (int i = std::max(0, Echantillons(a)); i < Echantillons(b + 0.05f) && i < static_cast<int>(s.size()); ++i) {
            const float t = i / Fe;
            // phase counts cycles, not radians. The 5.5 Hz, ±1% vibrato is offset by v, so the
            // voices do not waver together.
            phase += f0 * (1 + 0.01f * std::sin(2 * Pi * 5.5f * t + v)) / Fe;
            phase -= std::floor(phase);
            const float dent = 2 * phase - 1;  // sawtooth: the voice's buzz
            const float x = r1(dent) + 0.6f * r2(dent);
            // Dividing by voix makes the choir's level depend on volume, not on how many voices
            // there are.
            s[static_cast<std::size_t>(i)] += volume * Enveloppe(t, a, b, 0.04f, 0.08f) * x / voix;
        }
    }
}

// Crowd background: filtered noise with a slow swell.
void AjouteRumeur(std::vector<float>& s, float volume, float lenteur, TAlea& alea) {
    // The same noise sample feeds all three bands, which are mixed 1, 0.8 and 0.3 below.
    TPasseBande a(450, 0.8f), b(1100, 1.0f), c(2400, 1.5f);
    TPasseBas lent(lenteur);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float n = alea.Entre(-1, 1);
        // The swell is noise low-passed at lenteur Hz, which leaves it small, hence the factor 30.
        // The clamp keeps the gain between 0.3 and 1.3 around a mean of 0.7.
        const float houle = 0.7f + 0.6f * lent(alea.Entre(-1, 1)) * 30;
        s[i] += volume * std::clamp(houle, 0.3f, 1.3f) * (a(n) + 0.8f * b(n) + 0.3f * c(n));
    }
}

// Many people clapping once at `t`.
void AjouteApplaudissement(std::vector<float>& s, float t, int mains, float volume, TAlea& alea) {
    for (int m = 0; m < mains; ++m) {
        const int debut = Echantillons(t + alea.Entre(-0.025f, 0.025f));
        TPasseBande claque(alea.Entre(900, 2200), 1.2f);
        // Each hand gives a 50 ms burst that decays with an 8 ms time constant, band-passed at its
        // own random pitch; the factor 6 makes up for what the narrow band removes.
        for (int i = 0; i < Echantillons(0.05f); ++i) {
            const int k = debut + i;
            // Samples before or after the buffer are dropped, so claps near t 0 are cut rather
            // than shifted.
            if (k < 0 || k >= static_cast<int>(s.size())) continue;
            s[static_cast<std::size_t>(k)] += volume / mains * std::exp(-i / (Fe * 0.008f)) * claque(alea.Entre(-1, 1)) * 6;
        }
    }
}

// Softens the top of the spectrum: a crowd heard from the pitch, not hiss.
void Adoucis(std::vector<float>& s, float frequence) {
    // Two one-pole stages in series give a steeper roll-off than one.
    TPasseBas a(frequence), b(frequence);
    for (float& v : s) v = b(a(v));
}

// Fades the ends so the sound starts and stops without a click.
void Fondus(std::vector<float>& s, float entree, float sortie) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // reste is the time left to the end, so the last sample is scaled by 1/(Fe·sortie), not by
        // zero.
        const float t = i / Fe, reste = (s.size() - i) / Fe;
        s[i] *= std::min({1.0f, t / entree, reste / sortie});
    }
}

}  // namespace

std::vector<float> SonSifflet() {
    TAlea alea(101);
    // A 0.18 s blast and then a 0.95 s one, ending 0.1 s before the buffer does.
    std::vector<float> s(static_cast<std::size_t>(Echantillons(1.35f)));
    AjouteCoupDeSifflet(s, 0.02f, 0.2f, 3000, alea);
    AjouteCoupDeSifflet(s, 0.3f, 1.25f, 3000, alea);
    return Normalise(s);
}

std::vector<float> SonArbitre() {
    TAlea alea(202);
    std::vector<float> s(static_cast<std::size_t>(Echantillons(0.75f)));
    AjouteCoupDeSifflet(s, 0.02f, 0.2f, 3200, alea);
    AjouteCoupDeSifflet(s, 0.32f, 0.62f, 3200, alea);
    return Normalise(s);
}

std::vector<float> SonGoal() {
    TAlea alea(303);
    std::vector<float> s(static_cast<std::size_t>(Echantillons(3.5f)));
    AjouteRumeur(s, 0.3f, 1.5f, alea);
    // Thousands shout "ah" and hold it, a few rising "oh" on top.
    AjouteChoeur(s, 0.1f, 3.3f, 210, {750, 1200}, 48, 1.6f, alea);
    AjouteChoeur(s, 0.6f, 3.0f, 300, {500, 900}, 24, 0.8f, alea);
    // Gain curve: 0.25 at the start, reaching 1 at 0.2625 s, held until 2.4 s, then falling
    // linearly to its floor of 0.2 at 3.28 s.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = i / Fe;
        s[i] *= std::min(1.0f, 0.25f + t / 0.35f) * (t > 2.4f ? std::max(0.2f, 1 - (t - 2.4f) / 1.1f) : 1.0f);
    }
    Adoucis(s, 3500);
    Fondus(s, 0.02f, 0.2f);
    return Normalise(s);
}

std::vector<float> SonBleu() {
    TAlea alea(404);
    std::vector<float> s(static_cast<std::size_t>(Echantillons(3.0f)));
    AjouteRumeur(s, 0.12f, 2, alea);
    // "al - lez - les - bleus", twice.
    struct TSyllabe {
        float Debut, Fin, Hauteur;
        TVoyelle Voyelle;
    };
    // The syllables rise in pitch and the last is held longest. The second pass starts at 1.45 s,
    // after the first ends at 1.38 s, and finishes at 2.83 s, inside the 3 s buffer.
    const TSyllabe chant[] = {{0.10f, 0.32f, 196, {750, 1200}}, {0.36f, 0.58f, 220, {450, 1900}},
                              {0.62f, 0.84f, 247, {450, 1900}}, {0.88f, 1.38f, 196, {380, 1500}}};
    for (float reprise : {0.0f, 1.45f})
        for (const TSyllabe& y : chant)
            AjouteChoeur(s, y.Debut + reprise, y.Fin + reprise, y.Hauteur, y.Voyelle, 20, 1.0f, alea);
    Adoucis(s, 3500);
    Fondus(s, 0.05f, 0.2f);
    return Normalise(s);
}

std::vector<float> SonJaune() {
    TAlea alea(505);
    std::vector<float> s(static_cast<std::size_t>(Echantillons(3.0f)));
    AjouteRumeur(s, 0.12f, 2, alea);
    // Clap, clap, clap, "jau - ne", twice.
    for (float reprise : {0.0f, 1.45f}) {
        // Three claps 0.25 s apart, then the two syllables.
        for (float t : {0.1f, 0.35f, 0.6f}) AjouteApplaudissement(s, t + reprise, 30, 0.9f, alea);
        AjouteChoeur(s, 0.82f + reprise, 1.1f + reprise, 262, {500, 850}, 20, 1.0f, alea);
        AjouteChoeur(s, 1.12f + reprise, 1.38f + reprise, 220, {420, 1750}, 20, 1.0f, alea);
    }
    Adoucis(s, 3500);
    Fondus(s, 0.02f, 0.2f);
    return Normalise(s);
}

std::vector<float> SonFoule() {
    TAlea alea(606);
    std::vector<float> s(static_cast<std::size_t>(Echantillons(3.0f)));
    AjouteRumeur(s, 0.5f, 0.8f, alea);
    // Scattered voices talking over the murmur.
    const TVoyelle voyelles[] = {{750, 1200}, {450, 1900}, {380, 1500}, {500, 850}, {300, 2200}};
    // Each talker is a one-voice choir with a random start, length, pitch and vowel.
    for (int k = 0; k < 40; ++k) {
        const float debut = alea.Entre(0, 2.8f);
        AjouteChoeur(s, debut, debut + alea.Entre(0.08f, 0.3f), alea.Entre(110, 260), voyelles[alea.Entier(5)], 1,
                     0.35f, alea);
    }
    Adoucis(s, 3500);
    Fondus(s, 0.3f, 0.4f);
    // Peak at 0.6 instead of the 0.8 used by the other sounds.
    return Normalise(s, 0.6f);
}

std::vector<float> SonKlaxon() {
    TAlea alea(707);
    std::vector<float> s(static_cast<std::size_t>(Echantillons(1.6f)));
    const float coups[][2] = {{0.02f, 0.2f}, {0.3f, 0.48f}, {0.58f, 1.5f}};
    TPasseBas doux(2500);
    float p1 = 0, p2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = i / Fe;
        // Before the first blast depuis stays 10, so the sag is negligible. After that it holds
        // the time since the latest blast began, because the blasts are listed in order.
        float e = 0, depuis = 10;
        for (const auto& c : coups) {
            e += Enveloppe(t, c[0], c[1], 0.012f, 0.03f);
            if (t >= c[0]) depuis = t - c[0];
        }
        // Two reeds a major third apart, the pitch rising into place as each blast starts.
        const float sag = 1 - 0.03f * std::exp(-depuis * 8);
        p1 += 370 * sag / Fe;
        p2 += 466 * sag / Fe;
        // The phases wrap to 0..1 cycles and keep running between blasts.
        p1 -= std::floor(p1);
        p2 -= std::floor(p2);
        const float x = (2 * p1 - 1) + (2 * p2 - 1) + 0.02f * alea.Entre(-1, 1);
        // tanh soft-clips the two sawtooths, the 2500 Hz low-pass tames the result, and the
        // envelopes never overlap, so e stays at or below 1. Assignment here, not addition,
        // overwrites the whole buffer.
        s[i] = doux(std::tanh(2.5f * x)) * e;
    }
    return Normalise(s);
}
