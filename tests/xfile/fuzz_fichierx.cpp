// libFuzzer entry: any bytes given to the .X reader must give a model or a
// failure, never a crash, a hang or an out-of-bounds access.
#include "presentation/platform/FichierX.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TErreurX erreur;
    const auto modele = LitFichierX(std::string_view(reinterpret_cast<const char*>(data), size), &erreur);
    if (!modele) return 0;
    // Every index the reader hands out must be usable by a renderer as it is.
    for (const TMaillageX& m : modele->Maillages) {
        const std::size_t n = m.Positions.size();
        if (!m.Normales.empty() && m.Normales.size() != n) std::abort();
        if (!m.CoordTexture.empty() && m.CoordTexture.size() != n) std::abort();
        for (const auto& t : m.Triangles)
            for (std::uint32_t i : t)
                if (i >= n) std::abort();
        if (!m.MateriauTriangle.empty() && m.MateriauTriangle.size() != m.Triangles.size()) std::abort();
        for (std::uint32_t i : m.MateriauTriangle)
            if (i >= m.Materiaux.size()) std::abort();
    }
    return 0;
}
