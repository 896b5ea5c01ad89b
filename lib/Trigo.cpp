#include "lib/Trigo.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// pi/2 split into pieces whose products with a small whole number are exact.
constexpr double InvPio2 = 6.36619772367581382433e-01;
constexpr double Pio2_1 = 1.57079632673412561417e+00;
constexpr double Pio2_2 = 6.07710050630396597660e-11;
constexpr double Pio2_2t = 2.02226624879595063154e-21;
constexpr double Pio2 = 1.57079632679489655800e+00;

constexpr double S1 = -1.66666666666666324348e-01;
constexpr double S2 = 8.33333333332248946124e-03;
constexpr double S3 = -1.98412698298579493134e-04;
constexpr double S4 = 2.75573137070700676789e-06;
constexpr double S5 = -2.50507602534068634195e-08;
constexpr double S6 = 1.58969099521155010221e-10;

constexpr double C1 = 4.16666666666666019037e-02;
constexpr double C2 = -1.38888888888741095749e-03;
constexpr double C3 = 2.48015872894767294178e-05;
constexpr double C4 = -2.75573143513906633035e-07;
constexpr double C5 = 2.08757232129817482790e-09;
constexpr double C6 = -1.13596475577881948265e-11;

// A reduced argument y0 + y1 in [-pi/4, pi/4] and its quadrant.
struct TReduit {
    double Y0;
    double Y1;
    int Quadrant;
};

TReduit Reduit(double x) {
    if (std::fabs(x) <= 0.7853981633974483) return {x, 0.0, 0};
    if (std::fabs(x) < 1.6e6) {
        double fn = std::nearbyint(x * InvPio2);
        double r = x - fn * Pio2_1;
        double w = fn * Pio2_2;
        double t = r;
        r = t - w;
        w = fn * Pio2_2t - ((t - r) - w);
        double y0 = r - w;
        double y1 = (r - y0) - w;
        return {y0, y1, static_cast<int>(static_cast<std::int64_t>(fn) & 3)};
    }
    // Far outside anything the match produces: an exact IEEE remainder keeps
    // the result defined and identical everywhere, if less accurate.
    double r = std::remainder(x, Pio2);
    double n = std::nearbyint((x - r) / Pio2);
    return {r, 0.0, static_cast<int>(static_cast<std::int64_t>(std::fmod(n, 4.0) + 4.0) & 3)};
}

double NoyauSin(double x, double y) {
    double z = x * x;
    double v = z * x;
    double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double NoyauCos(double x, double y) {
    double z = x * x;
    double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    double ax = std::fabs(x);
    if (ax < 0.3) return 1.0 - (0.5 * z - (z * r - x * y));
    double qx;
    if (ax > 0.78125) {
        qx = 0.28125;
    } else {
        // x/4 with the low 32 bits cleared, so that 1 - qx is exact
        std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
        bits = (bits - (std::uint64_t{0x00200000} << 32)) & 0xFFFFFFFF00000000ull;
        qx = std::bit_cast<double>(bits);
    }
    double hz = 0.5 * z - qx;
    double a = 1.0 - qx;
    return a - (hz - (z * r - x * y));
}

constexpr double AtanHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                             9.82793723247329054082e-01, 1.57079632679489655800e+00};
constexpr double AtanLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                             1.39033110312309984516e-17, 6.12323399573676603587e-17};
constexpr double AT[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01,
                         1.42857142725034663711e-01,  -1.11111104054623557880e-01,
                         9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                         6.66107313738753120669e-02,  -5.83357013379057348645e-02,
                         4.97687799461593236017e-02,  -3.65315727442169155270e-02,
                         1.62858201153657823623e-02};

}  // namespace

double TrigoSin(double x) {
    if (!std::isfinite(x)) return x - x;
    TReduit r = Reduit(x);
    switch (r.Quadrant) {
        case 0: return NoyauSin(r.Y0, r.Y1);
        case 1: return NoyauCos(r.Y0, r.Y1);
        case 2: return -NoyauSin(r.Y0, r.Y1);
        default: return -NoyauCos(r.Y0, r.Y1);
    }
}

double TrigoCos(double x) {
    if (!std::isfinite(x)) return x - x;
    TReduit r = Reduit(x);
    switch (r.Quadrant) {
        case 0: return NoyauCos(r.Y0, r.Y1);
        case 1: return -NoyauSin(r.Y0, r.Y1);
        case 2: return -NoyauCos(r.Y0, r.Y1);
        default: return NoyauSin(r.Y0, r.Y1);
    }
}

double TrigoAtan(double x) {
    if (std::isnan(x)) return x;
    bool negatif = std::signbit(x);
    double ax = std::fabs(x);
    if (ax >= 7.3786976294838206464e19) return negatif ? -AtanHi[3] - AtanLo[3] : AtanHi[3] + AtanLo[3];
    int id;
    if (ax < 0.4375) {
        if (ax < 7.450580596923828125e-9) return x;
        id = -1;
    } else if (ax < 1.1875) {
        if (ax < 0.6875) {
            id = 0;
            ax = (2.0 * ax - 1.0) / (2.0 + ax);
        } else {
            id = 1;
            ax = (ax - 1.0) / (ax + 1.0);
        }
    } else if (ax < 2.4375) {
        id = 2;
        ax = (ax - 1.5) / (1.0 + 1.5 * ax);
    } else {
        id = 3;
        ax = -1.0 / ax;
    }
    double z = ax * ax;
    double w = z * z;
    double s1 = z * (AT[0] + w * (AT[2] + w * (AT[4] + w * (AT[6] + w * (AT[8] + w * AT[10])))));
    double s2 = w * (AT[1] + w * (AT[3] + w * (AT[5] + w * (AT[7] + w * AT[9]))));
    if (id < 0) {
        double v = ax - ax * (s1 + s2);
        return negatif ? -v : v;
    }
    double v = AtanHi[id] - ((ax * (s1 + s2) - AtanLo[id]) - ax);
    return negatif ? -v : v;
}
