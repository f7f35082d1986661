#pragma once
// The level table: move budget and enemy count per level number. One instance lives for the
// whole run, on an object kept across scene loads.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class ListaNiveles : public eng::Component {
  public:
    static inline eng::Ref<ListaNiveles> sharedInstance;

    std::vector<std::int32_t> numeroMovimientosList;
    std::vector<std::int32_t> numeroEnemigosList;

    void awake() override;

    // The entry of level `nivel`, or nothing when the list ends before it.
    std::optional<std::int32_t> Movimientos(std::int32_t nivel) const;
    std::optional<std::int32_t> Enemigos(std::int32_t nivel) const;

    static void describe(eng::ClassBuilder<ListaNiveles>& c);
};

}  // namespace game
