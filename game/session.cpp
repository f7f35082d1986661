/*
 * Builds a run in the constructor: registers the component classes, then hands the runtime
 * pointers to this object's own systems and services. boot() places the run objects before the
 * first scene and skips the scene if they are refused. The destructor destroys the objects first
 * and then takes the systems out in reverse order.
 */
#include "game/session.hpp"

#include "engine/ads/ad_screen.hpp"
#include "engine/anim/components.hpp"
#include "engine/audio/components.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/components.hpp"
#include "game/level/level_components.hpp"
#include "game/registration.hpp"

namespace game {

void register_all_components() {
    eng::register_physics_components();
    eng::register_render_components();
    eng::register_ui_components();
    eng::register_anim_components();
    eng::register_audio_components();
    eng::register_ads_components();
    register_components();
}

// The initialisers follow the order of declaration: runtime_ comes first because physics_,
// browser_ and ads_ are built on it, and ads_settings_ comes before ads_, which reads it.
Session::Session(eng::RuntimeConfig config, eng::Store* store, AdsSettings ads)
    : runtime_(std::move(config)),
      physics_(runtime_),
      browser_(runtime_.log(), true),
      ads_settings_(std::move(ads)),
      ads_(runtime_, ads_settings_.simulated) {
    register_all_components();
    runtime_.set_store(store);
    runtime_.add_system(&physics_);
    runtime_.provide<eng::PhysicsSystem>(&physics_);
    runtime_.provide<eng::AnimationRecorder>(&animations_);
    runtime_.provide<eng::AudioRecorder>(&sounds_);
    runtime_.provide<eng::Browser>(&browser_);
    runtime_.add_system(&ads_);
    runtime_.provide<eng::AdsSdk>(&ads_);
    runtime_.provide<eng::SimulatedAds>(&ads_);
    runtime_.provide<AdsSettings>(&ads_settings_);
}

Session::~Session() {
    // The runtime tears its objects down with the systems still in place.
    runtime_.destroy_all();
    runtime_.remove_system(&ads_);
    runtime_.remove_system(&physics_);
}

bool Session::boot(const std::string& first_scene) {
    return create_run_objects(runtime_) && runtime_.load_scene_now(first_scene);
}

}  // namespace game
