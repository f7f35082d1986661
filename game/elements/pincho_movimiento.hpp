#pragma once
// Moving spikes: shuttle between where they stand and their waypoint, resting at each end
// (and before the first move).
#include "engine/core/component.hpp"

namespace game {

class PinchoMovimiento : public eng::Component {
  public:
    // The waypoint: freed from its parent at start-up, then moved between the two ends.
    eng::Ref<eng::Object> target;
    float speed = 0.0f;
    float tiempoEspera = 0.0f;
    // Internal: time since the last arrival, and the two ends as found at start-up.
    float tiempo = 0.0f;
    eng::Vec3 start_;  // scenes know it as "start"; the underscore keeps start() free
    eng::Vec3 end;

    void start() override;
    void fixed_update(float dt) override;

    static void describe(eng::ClassBuilder<PinchoMovimiento>& c);
};

}  // namespace game
