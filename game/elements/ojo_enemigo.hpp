#pragma once
// One of the enemy's eyes: turns its pupil towards the live ball.
#include "engine/core/component.hpp"

namespace game {

class OjoEnemigo : public eng::Component {
  public:
    void late_update(float dt) override;

    static void describe(eng::ClassBuilder<OjoEnemigo>& c);
};

}  // namespace game
