/*
 * Fills two per-level lists when the component awakes and answers bounds-checked lookups in them.
 * Both lookups go through entry, so a level number past the end of a list gives nothing rather
 * than a bad read.
 */
#include "game/level/lista_niveles.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/single_instance.hpp"

namespace game {

namespace {

// Index 0 stands for no level, so the level number is the index.
constexpr std::int32_t kMovimientos[] = {0,  25, 25, 25, 25, 25, 25, 35,
                                         25, 25, 40, 25, 25, 25, 25, 25};
constexpr std::int32_t kEnemigos[] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

std::optional<std::int32_t> entry(const std::vector<std::int32_t>& list, std::int32_t nivel) {
    // The sign is tested before the cast to an unsigned index. In the move list, 7 gives 35, 16
    // gives nothing, and 0 gives the placeholder 0, not an empty result.
    if (nivel < 0 || std::size_t(nivel) >= list.size()) return std::nullopt;
    return list[std::size_t(nivel)];
}

}  // namespace

void ListaNiveles::awake() {
    runtime().keep_across_loads(&object());
    eng::claim_single_instance(sharedInstance, this);
    // Values are appended, so the index equals the level number only if the list was empty before.
    for (std::int32_t m : kMovimientos) numeroMovimientosList.push_back(m);
    for (std::int32_t e : kEnemigos) numeroEnemigosList.push_back(e);
}

std::optional<std::int32_t> ListaNiveles::Movimientos(std::int32_t nivel) const {
    return entry(numeroMovimientosList, nivel);
}

std::optional<std::int32_t> ListaNiveles::Enemigos(std::int32_t nivel) const {
    return entry(numeroEnemigosList, nivel);
}

void ListaNiveles::describe(eng::ClassBuilder<ListaNiveles>& c) {
    c.field("numeroMovimientosList", &ListaNiveles::numeroMovimientosList)
        .field("numeroEnemigosList", &ListaNiveles::numeroEnemigosList);
}

}  // namespace game
