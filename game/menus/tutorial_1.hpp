#pragma once
// The first tutorial: four texts paged by one next button, bringing in the jump buttons, the top
// panel and the moves arrow on the way; the press after the last text starts level 1.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/ui/text.hpp"

namespace game {

class Tutorial_1 : public eng::Component {
  public:
    using ObjRef = eng::Ref<eng::Object>;
    using TextRef = eng::Ref<eng::Text>;

    ObjRef panelSuperior;
    ObjRef panelTutorial;
    ObjRef boton1, boton2, boton3, boton4;
    ObjRef flechaMovimientos;
    TextRef textoTutorial_1, textoTutorial_2, textoTutorial_3, textoTutorial_4;
    std::int32_t estadoTutorial = 0;

    void start() override;
    void BotonSiguiente();

    static void describe(eng::ClassBuilder<Tutorial_1>& c);

  private:
    void MostrarBotones(bool shown);
};

}  // namespace game
