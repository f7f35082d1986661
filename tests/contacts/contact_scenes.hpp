#pragma once
// Fixture levels for the contact and level-end tests: the level tests' fixture (a ball on a
// ground with the furniture) with the ball's effect templates set, plus helpers to place
// templates and to hand the ball a contact as the physics bridge would.
#include <string>

#include "engine/audio/audio_recorder.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/level/movimiento_bola.hpp"
#include "tests/level/level_fixtures.hpp"
#include "tests/level/scenario_harness.hpp"

namespace contacts_test {

inline eng::Json place(const std::string& tmpl, const std::string& id, eng::Vec2 at,
                       eng::Json overrides = eng::Json()) {
    eng::Json o{{"template", tmpl}, {"id", id}, {"position", {at.x, at.y}}};
    if (!overrides.is_null()) o["overrides"] = std::move(overrides);
    return o;
}

// The fixture level with the ball's five effect templates set.
inline std::string level(const eng::Json& extra = eng::Json::array(),
                         eng::Json furniture_overrides = eng::Json::object()) {
    eng::Json scene =
        eng::Json::parse(scenario::fixture_level(extra, std::move(furniture_overrides)));
    for (auto& o : scene["objects"])
        if (o.value("id", "") == "ball")
            for (auto& c : o["components"])
                if (c["type"] == "MovimientoBola")
                    for (int k = 2; k <= 6; ++k)
                        c["explosion_" + std::to_string(k) + "_Prefab"] =
                            "explosion_" + std::to_string(k);
    return scene.dump();
}

// What the physics bridge hands the ball when it meets `other`'s trigger area.
inline void trigger(scenario::Harness& h, const std::string& other) {
    eng::Object& o = h.object(other);
    eng::Contact c;
    c.other = &o;
    for (auto* col : o.get_all<eng::Collider>())
        if (col->trigger()) c.other_collider = col;
    c.other_name = o.name();
    c.other_tag = o.tag();
    c.other_position = o.position();
    h.get<game::MovimientoBola>("ball").on_trigger_enter(c);
}

// A collision of the ball's body with `other` at `relative` speed.
inline void collide(scenario::Harness& h, const std::string& other, eng::Vec2 relative) {
    eng::Object& o = h.object(other);
    eng::Contact c;
    c.other = &o;
    c.other_name = o.name();
    c.other_tag = o.tag();
    c.other_position = o.position();
    c.relative_velocity = relative;
    h.get<game::MovimientoBola>("ball").on_collision_begin(c);
}

// How often the sound manager's `source` has been played so far.
inline int plays(scenario::Harness& h, game::SoundManager::Source game::SoundManager::*source) {
    game::SoundManager* sm = game::SoundManager::sharedInstance.get();
    eng::AudioSource* s = sm ? (sm->*source).get() : nullptr;
    auto* rec = h.rt().service<eng::AudioRecorder>();
    if (!s || !rec) return -1;
    std::string key = eng::ref_json(&s->object()).get<std::string>();
    int n = 0;
    for (const auto& e : rec->events())
        if (e.play && e.source == key) ++n;
    return n;
}

// Every effect source played so far (the background tracks left out).
inline std::vector<std::string> effects_played(scenario::Harness& h) {
    std::vector<std::string> out;
    auto* rec = h.rt().service<eng::AudioRecorder>();
    if (!rec) return out;
    for (const auto& e : rec->events())
        if (e.play && e.clip.rfind("music_", 0) != 0) out.push_back(e.clip);
    return out;
}

inline int count_named(eng::Runtime& rt, const std::string& name) {
    int n = 0;
    rt.for_each_object([&](eng::Object& o) {
        if (o.name() == name && !o.destroying()) ++n;
    });
    return n;
}

}  // namespace contacts_test
