#pragma once
// Bouncy ground: only carries the bounce factor that the ball reads when it enters the area.
#include "engine/core/component.hpp"

namespace game {

class TierraRebota : public eng::Component {
  public:
    float fuerzaRebote = 0.0f;

    static void describe(eng::ClassBuilder<TierraRebota>& c);
};

}  // namespace game
