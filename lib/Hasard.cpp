#include "lib/Hasard.h"

void InitialiseHasard(THasard& hasard, std::uint32_t graine) { hasard.Graine = graine; }

int Random(THasard& hasard, int n) {
    hasard.Graine = hasard.Graine * 134775813u + 1u;
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(hasard.Graine) * static_cast<std::uint32_t>(n)) >> 32);
}
