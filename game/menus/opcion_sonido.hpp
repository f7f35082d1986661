#pragma once
// The start screen's options button: switches sound and music on and off, and shows which.
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/image.hpp"

namespace game {

class OpcionSonido : public eng::Component {
  public:
    eng::Ref<eng::Image> icono;
    std::string iconoOn = "icon_sound_on";
    std::string iconoOff = "icon_sound_off";

    void start() override;
    void Alternar();

    static void describe(eng::ClassBuilder<OpcionSonido>& c);

  private:
    void Mostrar();
};

}  // namespace game
