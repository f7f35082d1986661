#pragma once
// Pickups bob gently up and down around where the level placed them. It sits on the picture,
// a child of the pickup, so the trigger area stays put and physics is not disturbed.
#include "engine/core/component.hpp"

namespace game {

class Flotar : public eng::Component {
  public:
    float altura = 0.12f;  // world units above and below the resting place
    float periodo = 1.6f;  // seconds for one whole bob
    float desfase = 0.0f;  // fraction of a period, so neighbours do not bob in step

    void start() override;
    void update(float dt) override;

    static void describe(eng::ClassBuilder<Flotar>& c);

  private:
    eng::Vec3 reposo_;
    float tiempo_ = 0.0f;
};

void register_pickup_components();

}  // namespace game
