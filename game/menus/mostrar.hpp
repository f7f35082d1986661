#pragma once
// Showing and hiding what a menu's fields name; a field that names nothing is left alone.
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace game {

inline void Mostrar(const eng::Ref<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.get()) obj->set_shown(shown);
}

// A label is shown or hidden through the object that carries it.
inline void Mostrar(const eng::Ref<eng::Text>& label, bool shown) {
    if (eng::Text* t = label.get()) t->object().set_shown(shown);
}

}  // namespace game
