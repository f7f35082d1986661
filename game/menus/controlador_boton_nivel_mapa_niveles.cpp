/*
 * Sets up one button of the level map from its object's name and the stored progress. awake turns
 * the name into a level number and finds the title and star picture among the children; start then
 * makes the button open, locked or coming soon. CargarNivel loads the scene with that same name,
 * so renaming the object changes both its level and its target.
 */
#include "game/menus/controlador_boton_nivel_mapa_niveles.hpp"

#include <string>

#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "game/level/numero_nivel.hpp"
#include "game/menus/controlador_mapa_niveles.hpp"

namespace game {

namespace {

template <class T>
eng::Ref<T> on_child(const eng::Object& o, std::size_t index) {
    // A missing child, or one without the component, leads to a null pointer here, which users of
    // the reference check for.
    eng::Object* child = o.child(index);
    return eng::ref_of(child ? child->get<T>() : nullptr);
}

}  // namespace

bool ControladorBotonNivelMapaNiveles::NivelAbierto(std::int32_t n, std::int32_t u,
                                                    std::int32_t estrellas) {
    // Levels 11, 21 and 31 depend on total stars alone: with 24 stars level 11 stays shut even
    // after level 10 is passed. Other levels open up to one past the last passed: with u at 4,
    // level 5 is open and 6 is not.
    switch (n) {
        case 31:
            return estrellas >= 75;
        case 21:
            return estrellas >= 50;
        case 11:
            return estrellas >= 25;
        default:
            return n <= u + 1;
    }
}

void ControladorBotonNivelMapaNiveles::awake() {
    // A name that is not a level number names no level: the button stays locked.
    nivel = NumeroNivel(object().name()).value_or(0);
    // Children are found by position, picture first and title second, so their order in the scene
    // matters.
    textoTituloNivel = on_child<eng::Text>(object(), 1);
    if (eng::Text* t = textoTituloNivel.get()) t->set_text(std::to_string(nivel));
    estrellasImg = on_child<eng::Image>(object(), 0);
}

void ControladorBotonNivelMapaNiveles::start() {
    eng::Runtime& rt = runtime();
    std::int32_t u = rt.store().get_int("UltimoNivelSuperado", 0);
    rt.log().info(" UltimoNivelSuperado  :  " + std::to_string(u));
    // The test for a positive level is needed because 0 would pass the default rule. With nothing
    // stored, both values read as 0 and level 1 is open, as 1 <= 0 + 1.
    abierto = nivel > 0 && NivelAbierto(nivel, u, rt.store().get_int("EstrellasTotales", 0));
    if (abierto)
        DesbloquearYRellenar();
    else
        NivelBloqueado();
    // An open level whose scene is not built yet would load nothing: it is coming soon.
    if (abierto && !rt.scene_exists(object().name())) {
        // Runs after the unlocking step so that its hiding and disabling win; abierto stays true
        // beside proximamente.
        proximamente = true;
        NivelEnWorkInProgress();
    }
}

void ControladorBotonNivelMapaNiveles::DesbloquearYRellenar() {
    ControladorMapaNiveles* mapa = ControladorMapaNiveles::sharedInstance.get();
    // Only passed levels get stars. The next playable level stops here, with abierto true but
    // desbloqueado still unset.
    if (!mapa || nivel > mapa->ultimoNivelSuperado) return;
    desbloqueado = true;
    numeroEstrellas = runtime().store().get_int("Nivel_" + std::to_string(nivel) + "_Estrellas", 0);
    static constexpr const char* kImagenes[] = {"star_0", "star_1", "star_2", "star_3"};
    eng::Image* img = estrellasImg.get();
    if (!img) return;
    // Set first as a fallback: a stored count outside 0 to 3 leaves this picture in place.
    img->set_picture(kImagenes[0]);
    if (numeroEstrellas >= 0 && numeroEstrellas <= 3) img->set_picture(kImagenes[numeroEstrellas]);
}

// DesbloquearYRellenar does not undo these changes: it neither enables the button nor hides
// "Candado".
void ControladorBotonNivelMapaNiveles::NivelBloqueado() {
    desbloqueado = false;
    if (eng::Image* img = estrellasImg.get()) img->object().set_shown(false);
    HacerInteractuable(false);
    MostrarHijo("Candado", true);
}

void ControladorBotonNivelMapaNiveles::NivelEnWorkInProgress() {
    if (eng::Image* img = estrellasImg.get()) img->object().set_shown(false);
    HacerInteractuable(false);
    MostrarHijo("Candado", false);
    MostrarHijo("Proximamente", true);
}

void ControladorBotonNivelMapaNiveles::CargarNivel() {
    eng::Runtime& rt = runtime();
    // A name without a scene is ignored silently.
    if (rt.scene_exists(object().name())) rt.load_scene(object().name());
}

void ControladorBotonNivelMapaNiveles::MostrarHijo(const char* nombre, bool shown) {
    // Every child with the name is changed; if none has it, nothing happens.
    for (eng::Object* child : object().children())
        if (child->name() == nombre) child->set_shown(shown);
}

void ControladorBotonNivelMapaNiveles::HacerInteractuable(bool value) {
    if (eng::Button* b = object().get<eng::Button>()) b->set_interactable(value);
}

void ControladorBotonNivelMapaNiveles::describe(
    eng::ClassBuilder<ControladorBotonNivelMapaNiveles>& c) {
    using C = ControladorBotonNivelMapaNiveles;
    c.field("textoTituloNivel", &C::textoTituloNivel)
        .field("estrellasImg", &C::estrellasImg)
        .field("desbloqueado", &C::desbloqueado)
        .field("nivel", &C::nivel)
        .field("numeroEstrellas", &C::numeroEstrellas)
        .field("abierto", &C::abierto)
        .field("proximamente", &C::proximamente)
        .op("DesbloquearYRellenar", &C::DesbloquearYRellenar)
        .op("NivelBloqueado", &C::NivelBloqueado)
        .op("NivelEnWorkInProgress", &C::NivelEnWorkInProgress)
        .op("CargarNivel", &C::CargarNivel);
}

}  // namespace game
