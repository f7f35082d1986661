/*
 * Builds the text of a minimal playable level as JSON, ready for a harness to load. The fixed
 * objects come first, then the caller's extras, then the furniture, whose buttons are wired to the
 * ball. The parts refer to each other by id, so renaming the camera, ball, background or furniture
 * breaks those links.
 */
#pragma once
// Small level scenes for the scenario tests: a camera, a ball on a ground and the furniture, with
// room for extra objects and for overrides of the furniture.
#include <string>

#include "engine/core/registry.hpp"

namespace scenario {

// The overrides are taken by value because the button entries are added to them, which leaves the
// caller's object unchanged.
inline std::string fixture_level(const eng::Json& extra_objects = eng::Json::array(),
                                 eng::Json furniture_overrides = eng::Json::object()) {
    // The ground's top is at -1 + 0.5 = -0.5, just where a ball of radius 0.5 at height 0 touches
    // it.
    eng::Json objects = eng::Json::parse(R"([
      {"id": "camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "size": 8.0},
                      {"type": "CamaraControlador", "myCamera": "@camera"}]},
      {"id": "ground", "tag": "Plataformas", "position": [0, -1],
       "components": [{"type": "BoxCollider", "size": [20, 1]}]},
      {"id": "bg1", "name": "Background"},
      {"id": "ball", "tag": "Pelota", "position": [0, 0],
       "components": [
         {"type": "RigidBody", "body": "static", "mass": 0.5, "gravity_scale": 0.5},
         {"type": "CircleCollider", "radius": 0.5},
         {"type": "MovimientoBola", "camara": "@camera", "cameraFollow": "@camera",
          "zoomSpeedZoomInPlay": 0.5, "waitTimeZoomInPlay": 1.0,
          "botonArribaIzq": "@furniture/btn_up_left", "botonArribaDch": "@furniture/btn_up_right",
          "botonAbajoIzq": "@furniture/btn_down_left", "botonAbajoDch": "@furniture/btn_down_right",
          "botonPause": "@furniture/btn_pause", "fondo1": "@bg1"}]}
    ])");
    auto target = [](const char* op) {
        return eng::Json{{"components", {{"Button", {{"target", "@ball"}, {"method", op}}}}}};
    };
    // Each assignment replaces the whole entry, so a caller's override for one of these five
    // buttons is lost, while those for other furniture are kept.
    furniture_overrides["btn_up_left"] = target("MovimientoBola.MoverBolaArribaIquierda");
    furniture_overrides["btn_up_right"] = target("MovimientoBola.MoverBolaArribaDerecha");
    furniture_overrides["btn_down_left"] = target("MovimientoBola.MoverBolaAbajoIquierda");
    furniture_overrides["btn_down_right"] = target("MovimientoBola.MoverBolaAbajoDerecha");
    furniture_overrides["btn_map"] = target("MovimientoBola.VerMapa");
    for (const auto& o : extra_objects) objects.push_back(o);
    objects.push_back(
        {{"template", "level_furniture"}, {"id", "furniture"}, {"overrides", furniture_overrides}});
    return eng::Json{{"objects", objects}}.dump();
}

}  // namespace scenario
