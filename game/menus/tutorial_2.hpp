#pragma once
// Level 2's explanation panel: holds the level's countdown back until the player closes it.
#include "engine/core/component.hpp"

namespace game {

class Tutorial_2 : public eng::Component {
  public:
    eng::Ref<eng::Object> panelTutorial2;

    void awake() override;
    void QuitarTutorialNivel2();

    static void describe(eng::ClassBuilder<Tutorial_2>& c);
};

}  // namespace game
