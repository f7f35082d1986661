#pragma once
// A level's own move budget and enemy count, for levels the level table has no entry for. The
// table's entries always win; a value below 0 means the scene gives none.
#include <cstdint>

#include "engine/core/component.hpp"

namespace game {

class AjustesNivel : public eng::Component {
  public:
    std::int32_t movimientos = -1;
    std::int32_t enemigos = -1;

    static void describe(eng::ClassBuilder<AjustesNivel>& c);
};

}  // namespace game
