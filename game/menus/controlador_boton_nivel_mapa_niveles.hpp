#pragma once
// One level button of the world map: works out whether its level is open, shows the best stars
// won there and loads the level when pressed. The object's name is the level number; its first
// child holds the star image, its second the title label. Optional children named "Candado"
// and "Proximamente" show the locked and the coming-soon looks.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

class ControladorBotonNivelMapaNiveles : public eng::Component {
  public:
    eng::Ref<eng::Text> textoTituloNivel;
    eng::Ref<eng::Image> estrellasImg;
    bool desbloqueado = false;
    std::int32_t nivel = 0;
    std::int32_t numeroEstrellas = 0;
    // What the unlock rule decided at start-up, whatever the button shows afterwards.
    bool abierto = false;
    // The level's scene is not built yet: shown as coming soon, not pressable.
    bool proximamente = false;

    void awake() override;
    void start() override;

    void DesbloquearYRellenar();
    void NivelBloqueado();
    void NivelEnWorkInProgress();
    void CargarNivel();

    // The unlock rule: levels 11, 21 and 31 open by the star total alone, every other level
    // once the level before it is passed.
    static bool NivelAbierto(std::int32_t nivel, std::int32_t ultimoNivel,
                             std::int32_t estrellasTotales);

    static void describe(eng::ClassBuilder<ControladorBotonNivelMapaNiveles>& c);

  private:
    void MostrarHijo(const char* nombre, bool shown);
    void HacerInteractuable(bool value);
};

}  // namespace game
