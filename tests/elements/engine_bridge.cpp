// Connects the level tests' harness to the engine modules for the element tests: their
// components registered, physics in the frame, animation triggers recorded.
#include "tests/level/engine_bridge.hpp"

#include "engine/anim/animation_recorder.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/components.hpp"
#include "engine/audio/components.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/components.hpp"

namespace scenario {

void register_engine_components() {
    eng::register_physics_components();
    eng::register_render_components();
    eng::register_ui_components();
    eng::register_anim_components();
    eng::register_audio_components();
}

// The runtime is handed raw pointers, so the caller must keep `owned` alive for as long as the
// runtime may use them. A shared_ptr<void> still destroys the object as its real type.
void add_engine_systems(eng::Runtime& runtime, std::vector<std::shared_ptr<void>>& owned) {
    auto physics = std::make_shared<eng::PhysicsSystem>(runtime);
    runtime.add_system(physics.get());
    // The same physics object is both run as a system and found as a service by its type.
    runtime.provide<eng::PhysicsSystem>(physics.get());
    auto recorder = std::make_shared<eng::AnimationRecorder>();
    runtime.provide<eng::AnimationRecorder>(recorder.get());
    owned.push_back(physics);
    owned.push_back(recorder);
}

// Gives the trigger names recorded for this animator's object, in recorded order, or an empty list
// if no recorder was provided.
std::vector<std::string> fired_triggers(const eng::Animator& animator) {
    std::vector<std::string> out;
    auto* recorder = animator.runtime().service<eng::AnimationRecorder>();
    if (!recorder) return out;
    // Recorded entries identify their object by a string key, so build the same form here to
    // compare.
    std::string key = eng::ref_json(&animator.object()).get<std::string>();
    for (const auto& f : recorder->fired())
        if (f.object == key) out.push_back(f.trigger);
    return out;
}

}  // namespace scenario
