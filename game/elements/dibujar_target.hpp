#pragma once
// Draws the path of a moving element on the editor overlay (F1): a red line between its two
// ends and a small circle at each. Nothing shows in normal play.
#include "engine/core/component.hpp"

namespace game {

class DibujarTarget : public eng::Component {
  public:
    static constexpr float kRadioExtremo = 0.15f;

    eng::Ref<eng::Object> from;
    eng::Ref<eng::Object> to;

    void late_update(float dt) override;

    static void describe(eng::ClassBuilder<DibujarTarget>& c);
};

}  // namespace game
