// Prints the bits of our trigonometry, angles, distances and roundings for a
// fixed set of arguments, one value per line in hexadecimal. Built for Linux
// and for Windows: the two outputs must be the same byte for byte, or one seed
// would not give the same match on both systems.
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "lib/Arrondi.h"
#include "lib/Lib.h"
#include "lib/Trigo.h"

namespace {

std::uint64_t Empreinte = 1469598103934665603ull;

void Montre(const char* nom, double argument, double valeur) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(valeur);
    std::printf("%s %016" PRIx64 " %016" PRIx64 "\n", nom, std::bit_cast<std::uint64_t>(argument), bits);
    for (int i = 0; i < 8; ++i) {
        Empreinte ^= (bits >> (8 * i)) & 0xFF;
        Empreinte *= 1099511628211ull;
    }
}

// A fixed sequence of reals in [lo, hi) from a 64-bit LCG (no library generator).
std::vector<double> Suite(std::uint64_t graine, int n, double lo, double hi) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        graine = graine * 6364136223846793005ull + 1442695040888963407ull;
        v.push_back(lo + (hi - lo) * static_cast<double>(graine >> 11) * 0x1.0p-53);
    }
    return v;
}

}  // namespace

int main() {
    // The arguments the match meets: headings in degrees turned into radians,
    // slopes of every size, and the awkward points of the reduction.
    std::vector<double> angles = {0.0, -0.0, 1e-300, 1e-9, 0.5, 0.7853981633974483, 0.7853981633974484,
                                  1.5707963267948966, 3.141592653589793, 4.71238898038469, 6.283185307179586,
                                  -3.141592653589793, 100.0, 1000.0, 1.5e6, 1.7e6, 1e9, 1e15, -1e15};
    for (int d = -720; d <= 720; ++d) angles.push_back(d * LibFacteurDegre);
    for (double a : Suite(1, 2000, -20.0, 20.0)) angles.push_back(a);
    for (double a : Suite(2, 200, -1e7, 1e7)) angles.push_back(a);
    for (double a : angles) {
        Montre("sin", a, TrigoSin(a));
        Montre("cos", a, TrigoCos(a));
    }

    std::vector<double> pentes = {0.0, -0.0, 1e-300, 1e-8, 0.4375, 0.5, 0.6875, 1.0, 1.1875, 2.4375, 3.0, 66.0, 1e8,
                                  1e20, 1e300, -1.0, -1e300};
    for (double t : Suite(3, 1000, -5.0, 5.0)) pentes.push_back(t);
    for (double t : Suite(4, 300, -1e6, 1e6)) pentes.push_back(t);
    for (double t : pentes) {
        Montre("atan", t, TrigoAtan(t));
        Montre("arctangente", t, LibArcTangente(t));
    }

    // LibAngle around a centre, on whole pitch points and on ball-like reals.
    std::vector<double> xs = Suite(5, 400, -50.0, 700.0), ys = Suite(6, 400, -50.0, 530.0);
    for (int x = 0; x <= 640; x += 40)
        for (int y = 0; y <= 480; y += 40) {
            xs.push_back(x);
            ys.push_back(y);
        }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        Montre("angle", xs[i], LibAngle(xs[i], ys[i], 320.0, 240.0));
        Montre("angle-y", ys[i], LibAngle(xs[i], ys[i], xs[(i + 7) % xs.size()], ys[(i + 3) % ys.size()]));
        Montre("distance", xs[i], LibDistance(xs[i], ys[i], 320.0, 240.0));
    }

    for (int d = -400; d <= 400; ++d) {
        Montre("cos-degres", d, LibCosDegres(d + 0.5));
        Montre("sin-degres", d, LibSinDegres(d + 0.5));
    }
    for (double v : Suite(7, 500, -1.0, 1.0)) {
        Montre("arcsinus", v, LibArcSinus(v));
        Montre("arccosinus", v, LibArcCosinus(v));
    }
    for (double v : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 2.4999999999999996, 1e15 + 0.5, -1e15 - 0.5})
        Montre("arrondi", v, ArrondiReel(v));

    std::printf("empreinte %016" PRIx64 "\n", Empreinte);
    return 0;
}
