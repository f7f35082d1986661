#pragma once
// One run of the game without its window: the runtime with physics and the recorders of
// triggers and sounds, every component class registered, and the objects that live for the
// whole run. A Platform built on the runtime replaces the recorders with its own and adds
// pictures, clips and sound; without one nothing sounds and plays are still recorded. The app and
// the scenario tests boot through this, so tests play the game as it ships.
#include <memory>

#include "engine/ads/simulated_ads.hpp"
#include "engine/anim/animation_recorder.hpp"
#include "engine/audio/audio_recorder.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/browser.hpp"
#include "game/ads/ads_settings.hpp"

namespace game {

// Engine and game component classes; safe to call more than once.
void register_all_components();

class Session {
  public:
    // `store` is owned by the caller (nullptr: the runtime's memory store).
    explicit Session(eng::RuntimeConfig config, eng::Store* store = nullptr, AdsSettings ads = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    eng::Runtime& runtime() { return runtime_; }
    eng::PhysicsSystem& physics() { return physics_; }
    eng::AnimationRecorder& animations() { return animations_; }
    eng::AudioRecorder& sounds() { return sounds_; }
    eng::Browser& browser() { return browser_; }
    // The simulated ads SDK every run uses (the desktop has no other).
    eng::SimulatedAds& ads() { return ads_; }

    // Places the run objects and loads the first scene; false when either is refused.
    bool boot(const std::string& first_scene);

  private:
    eng::Runtime runtime_;
    eng::PhysicsSystem physics_;
    eng::AnimationRecorder animations_;
    eng::AudioRecorder sounds_;
    // Records the pages asked for; a Platform puts its own in its place.
    eng::Browser browser_;
    AdsSettings ads_settings_;
    eng::SimulatedAds ads_;
};

}  // namespace game
