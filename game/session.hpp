#pragma once
// One run of the game without its window: the runtime with its systems and services, every
// component class registered, and the objects that live for the whole run. The app and the
// scenario tests boot through this, so tests play the game as it ships.
#include <memory>

#include "engine/anim/animation_recorder.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_recorder.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"

namespace game {

// Engine and game component classes; safe to call more than once.
void register_all_components();

class Session {
  public:
    // `store` is owned by the caller (nullptr: the runtime's memory store).
    explicit Session(eng::RuntimeConfig config, eng::Store* store = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    eng::Runtime& runtime() { return runtime_; }
    eng::PhysicsSystem& physics() { return physics_; }
    eng::AnimationRecorder& animations() { return animations_; }
    eng::AudioRecorder& sounds() { return sounds_; }
    eng::ClipLibrary& clips() { return clips_; }

    // Sounds go to `backend` (owned by the caller); none: nothing sounds, plays are still
    // recorded.
    void set_audio_backend(eng::AudioBackend* backend);
    // Synthesizes every clip of data/sounds (only worth it where they can be heard).
    void load_clips();
    // Places the run objects and loads the first scene; false when either is refused.
    bool boot(const std::string& first_scene);

  private:
    eng::Runtime runtime_;
    eng::PhysicsSystem physics_;
    eng::AnimationRecorder animations_;
    eng::AudioRecorder sounds_;
    eng::ClipLibrary clips_;
};

}  // namespace game
