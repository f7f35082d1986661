#pragma once
// Small scenes for the element tests: templates placed by id, plain bodies with a tag, and
// helpers to count effect copies and to hand a component a contact directly.
#include <initializer_list>
#include <string>

#include "engine/core/contact.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "tests/level/scenario_harness.hpp"

namespace elements_test {

using eng::Json;

inline Json place(const std::string& tmpl, const std::string& id, eng::Vec2 at) {
    return {{"template", tmpl}, {"id", id}, {"position", {at.x, at.y}}};
}

// A round dynamic body with a tag: the ball when tagged "Pelota", any other thing otherwise.
inline Json body(const std::string& id, const std::string& tag, eng::Vec2 at,
                 float bounciness = 0.0f, float radius = 0.5f) {
    return {{"id", id},
            {"name", id},
            {"tag", tag},
            {"position", {at.x, at.y}},
            {"components",
             {{{"type", "RigidBody"}, {"body", "dynamic"}, {"mass", 0.5}},
              {{"type", "CircleCollider"}, {"radius", radius}, {"bounciness", bounciness}}}}};
}

inline Json ground(eng::Vec2 at = {0.0f, -4.0f}) {
    return {{"id", "ground"},
            {"tag", "Plataformas"},
            {"position", {at.x, at.y}},
            {"components", {{{"type", "BoxCollider"}, {"size", {30, 1}}}}}};
}

inline std::string scene_of(const Json& list) {
    return Json{{"objects", list}}.dump();
}

// A list of objects, not a Json: a braced Json of one object would read as that object.
inline std::string scene(std::initializer_list<Json> objects) {
    Json list = Json::array();
    for (const auto& o : objects) list.push_back(o);
    return scene_of(list);
}

// Live copies of an effect, known by their object name.
inline int count_named(const eng::Runtime& rt, const std::string& name) {
    int n = 0;
    rt.for_each_object([&](eng::Object& o) {
        if (o.name() == name && !o.destroying()) ++n;
    });
    return n;
}

inline eng::Object* first_named(const eng::Runtime& rt, const std::string& name) {
    eng::Object* found = nullptr;
    rt.for_each_object([&](eng::Object& o) {
        if (!found && o.name() == name && !o.destroying()) found = &o;
    });
    return found;
}

// What the physics would report of `other` touching a component's object.
inline eng::Contact contact_with(eng::Object& other) {
    eng::Contact c;
    c.other = &other;
    c.other_name = other.name();
    c.other_tag = other.tag();
    c.other_position = other.position();
    return c;
}

}  // namespace elements_test
