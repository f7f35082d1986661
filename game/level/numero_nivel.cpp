/*
 * Parses digits by hand; nine of them reach at most 999999999, which fits in 32 bits.
 */
#include "game/level/numero_nivel.hpp"

namespace game {

std::optional<std::int32_t> NumeroNivel(std::string_view name) {
    if (name.empty() || name.size() > 9) return std::nullopt;
    std::int32_t n = 0;
    for (char ch : name) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    return n;
}

}  // namespace game
