#pragma once
// The countdown panel's number: the whole seconds left of the start countdown, 5 down to 1,
// counted on scaled time from the frame the panel shows up.
#include <cstdint>

#include "engine/core/component.hpp"

namespace game {

class TextoCuentaAtras : public eng::Component {
  public:
    float segundos = 5.0f;

    void update(float dt) override;

    static void describe(eng::ClassBuilder<TextoCuentaAtras>& c);

  private:
    float restante_ = 0.0f;
    std::uint64_t ultimoFrame_ = 0;
};

}  // namespace game
