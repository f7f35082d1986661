#include "engine/anim/animator.hpp"

#include "engine/anim/animation_recorder.hpp"
#include "engine/anim/components.hpp"
#include "engine/core/runtime.hpp"

namespace eng {

void Animator::set_trigger(std::string_view trigger) {
    if (auto* recorder = runtime().service<AnimationRecorder>())
        recorder->record(ref_json(&object()).get<std::string>(), std::string(trigger));
}

void register_anim_components() {
    Registry::instance().add<Animator>("Animator").field("controller", &Animator::controller);
}

}  // namespace eng
