#pragma once
// A video offer's button that shows whether a video is ready: greyed (not interactable) while the
// live rewarded-video service holds no video it can show, so a press never silently does nothing.
// The service tells every such button when its video comes or goes, shown or hidden.
#include "engine/core/component.hpp"

namespace game {

class BotonVideo : public eng::Component {
  public:
    void start() override;
    void Actualizar();

    // True when the live service holds a video it can show now.
    static bool VideoListo(const eng::Runtime& runtime);

    static void describe(eng::ClassBuilder<BotonVideo>& c);
};

}  // namespace game
