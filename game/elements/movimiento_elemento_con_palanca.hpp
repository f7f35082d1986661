#pragma once
// An element a lever drives: out to its marker while the lever is on, back home while it is
// off, turning at once when the lever changes.
#include "engine/core/component.hpp"

namespace game {

class MovimientoElementoConPalanca : public eng::Component {
  public:
    // Marks the far end; freed from its parent at start-up and never moved.
    eng::Ref<eng::Object> target;
    float speed = 0.0f;
    // Written by the parent lever; until its first switch the scene's value holds.
    bool palancaActivada = false;
    // Internal: the two ends as found at start-up.
    eng::Vec3 start_;  // scenes know it as "start"; the underscore keeps start() free
    eng::Vec3 end;

    void start() override;
    void fixed_update(float dt) override;

    static void describe(eng::ClassBuilder<MovimientoElementoConPalanca>& c);
};

}  // namespace game
