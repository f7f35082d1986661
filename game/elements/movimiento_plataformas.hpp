#pragma once
// A moving platform: still for a while after the level loads, then shuttling between where it
// stands and its waypoint without ever resting.
#include "engine/core/component.hpp"

namespace game {

class MovimientoPlataformas : public eng::Component {
  public:
    // The waypoint: freed from its parent at start-up, then moved between the two ends.
    eng::Ref<eng::Object> target;
    float speed = 0.0f;
    float tiempoEmpezar = 0.0f;
    // Internal: time since creation (never reset), and the two ends as found at start-up.
    float time = 0.0f;
    eng::Vec3 start_;  // scenes know it as "start"; the underscore keeps start() free
    eng::Vec3 end;

    void start() override;
    void fixed_update(float dt) override;

    static void describe(eng::ClassBuilder<MovimientoPlataformas>& c);
};

}  // namespace game
