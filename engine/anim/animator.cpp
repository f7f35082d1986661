/*
 * Plays one controller clip at a time on the component's object. set_trigger starts a clip and
 * applies its first instant; update moves the time on and poses the object until the clip's length
 * is reached. bases_ holds the values from before the current clip and is emptied whenever that
 * clip ends or gives way.
 */
#include "engine/anim/animator.hpp"

#include "engine/anim/anim_library.hpp"
#include "engine/anim/animation_recorder.hpp"
#include "engine/anim/components.hpp"
#include "engine/core/runtime.hpp"

namespace eng {

const AnimController* Animator::resolve() {
    if (controller.empty()) return nullptr;
    if (!loaded_ || loaded_name_ != controller) {
        loaded_name_ = controller;
        if (auto* library = runtime().service<AnimationLibrary>()) {
            loaded_ = library->get(controller, runtime().log());
        } else {
            std::string error;
            loaded_ =
                load_controller(runtime().data_dir() / "anim" / (controller + ".json"), error);
            if (!loaded_) runtime().log().error("animation controller not loaded: " + error);
        }
    }
    return loaded_.get();
}

void Animator::set_trigger(std::string_view trigger) {
    if (auto* recorder = runtime().service<AnimationRecorder>())
        recorder->record(ref_json(&object()).get<std::string>(), std::string(trigger));
    const AnimController* c = resolve();
    const AnimClip* clip = c ? c->clip(trigger) : nullptr;
    // A trigger without a clip leaves the one playing undisturbed.
    if (!clip) return;
    // Must come before the new clip is applied, or its base would be the old clip's half-played
    // pose.
    restore_bases(bases_);
    playing_controller_ = loaded_;
    clip_ = clip;
    playing_name_ = std::string(trigger);
    time_ = 0.0f;
    apply_clip(*clip_, object(), 0.0f, bases_);
}

void Animator::update(float dt) {
    std::uint64_t frame = runtime().frame_count();
    // After an update in frame 10, one in frame 14 counts as coming into view; one in frame 11
    // doesn't.
    bool came_into_view = !updated_ || frame != last_frame_ + 1;
    updated_ = true;
    last_frame_ = frame;
    if (came_into_view)
        if (const AnimController* c = resolve(); c && !c->on_shown.empty()) {
            set_trigger(c->on_shown);
            return;  // its first instant is applied; time runs from the next frame
        }
    if (!clip_) return;
    time_ += playing_controller_->unscaled_time ? runtime().unscaled_delta_time() : dt;
    float length = clip_->length();
    apply_clip(*clip_, object(), std::min(time_, length), bases_);
    if (time_ >= length) {
        clip_ = nullptr;
        playing_name_.clear();
        // Dropped without restoring, so the final pose stays: an object faded to 0 remains at
        // alpha 0.
        bases_.clear();
    }
}

void Animator::on_destroy() {
    clip_ = nullptr;
    bases_.clear();
}

void register_anim_components() {
    Registry::instance()
        .add<Animator>("Animator")
        .field("controller", &Animator::controller)
        .op("SetTrigger", &Animator::set_trigger_text);
}

}  // namespace eng
