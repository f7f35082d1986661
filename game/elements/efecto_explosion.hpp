#pragma once
// A burst that grows and fades over its short life; the copy itself is destroyed by whoever
// created it.
#include "engine/core/component.hpp"

namespace game {

class EfectoExplosion : public eng::Component {
  public:
    // Seconds from full to gone, and the size reached then (times the size at start-up).
    float duracion = 0.5f;
    float escalaFinal = 1.8f;

    void start() override;
    void update(float dt) override;

    static void describe(eng::ClassBuilder<EfectoExplosion>& c);

  private:
    eng::Vec3 escalaInicial_{1.0f, 1.0f, 1.0f};
    float alfaInicial_ = 1.0f;
    float tiempo_ = 0.0f;
};

}  // namespace game
