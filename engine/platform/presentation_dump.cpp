/*
 * Builds one JSON snapshot from two kinds of source: the live Text, Image and Button components,
 * which are only read, and the recorder services, whose entries are taken out as they are written.
 * Two calls in a row with nothing happening between them therefore agree on labels, images,
 * buttons and focus, while the second has empty triggers, sounds and urls. A service that is not
 * registered still leaves its key in place with an empty array, so a reader finds the same keys
 * each time.
 */
#include "engine/platform/presentation_dump.hpp"

#include "engine/anim/animation_recorder.hpp"
#include "engine/audio/audio_recorder.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/browser.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace eng {

Json dump_presentation(Runtime& rt) {
    Json j;
    Json labels = Json::array(), images = Json::array(), buttons = Json::array();
    for (const Text* t : rt.find_components<Text>())
        labels.push_back(
            {{"key", ref_json(&t->object())}, {"text", t->text}, {"shown", t->object().shown()}});
    for (const Image* i : rt.find_components<Image>())
        images.push_back({{"key", ref_json(&i->object())},
                          {"picture", i->picture},
                          {"tint", ValueTraits<Color>::to_json(i->tint)},
                          {"shown", i->object().shown()}});
    for (const Button* b : rt.find_components<Button>())
        buttons.push_back({{"key", ref_json(&b->object())},
                           {"interactable", b->interactable},
                           {"shown", b->object().shown()}});
    j["labels"] = std::move(labels);
    j["images"] = std::move(images);
    j["buttons"] = std::move(buttons);
    // Focus is null both without an input service and when no button has the focus; otherwise it
    // has the same form as the "key" fields above.
    InputSystem* input = rt.service<InputSystem>();
    const Button* focus = input ? input->focused() : nullptr;
    j["focus"] = focus ? ref_json(&focus->object()) : Json();

    Json triggers = Json::array();
    if (auto* rec = rt.service<AnimationRecorder>())
        for (const auto& f : rec->take())
            triggers.push_back({{"object", f.object}, {"trigger", f.trigger}});
    j["triggers"] = std::move(triggers);
    Json sounds = Json::array();
    if (auto* rec = rt.service<AudioRecorder>())
        for (const auto& e : rec->take())
            sounds.push_back(
                {{"source", e.source}, {"clip", e.clip}, {"event", e.play ? "play" : "stop"}});
    j["sounds"] = std::move(sounds);
    Json urls = Json::array();
    if (auto* browser = rt.service<Browser>())
        for (const auto& u : browser->take()) urls.push_back(u);
    j["urls"] = std::move(urls);
    return j;
}

}  // namespace eng
