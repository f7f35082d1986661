#include "game/level/texto_cuenta_atras.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/ui/text.hpp"

namespace game {

void TextoCuentaAtras::update(float dt) {
    // Hidden panels get no frames: a gap means the countdown starts afresh.
    std::uint64_t frame = runtime().frame_count();
    if (ultimoFrame_ == 0 || frame != ultimoFrame_ + 1) restante_ = segundos;
    ultimoFrame_ = frame;
    // Kept within an int's reach: a huge time step must not overflow the conversion below.
    restante_ = std::clamp(restante_ - dt, 0.0f, 1e6f);
    int shown = std::max(1, int(std::ceil(restante_ - 1e-4f)));
    if (eng::Text* label = object().get<eng::Text>()) label->set_text(std::to_string(shown));
}

void TextoCuentaAtras::describe(eng::ClassBuilder<TextoCuentaAtras>& c) {
    c.field("segundos", &TextoCuentaAtras::segundos);
}

}  // namespace game
