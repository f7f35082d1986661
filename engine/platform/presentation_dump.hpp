#pragma once
// What the player sees and hears, as JSON, for the headless driver's dump:
//   {"labels":   [{"key": "@id", "text": "12", "shown": true}],
//    "images":   [{"key": "@id", "picture": "star_2", "tint": [r, g, b, a], "shown": true}],
//    "buttons":  [{"key": "@id", "interactable": true, "shown": true}],
//    "triggers": [{"object": "@id", "trigger": "PerderCorazon"}],
//    "sounds":   [{"source": "@id", "clip": "coin", "event": "play"}],   (or "stop")
//    "urls":     ["https://..."]}
// "shown" is whether the object shows (its ancestors too). Triggers, sounds and addresses are
// those since the previous dump: the recorders offered as services are drained.
#include "engine/core/registry.hpp"

namespace eng {

class Runtime;

Json dump_presentation(Runtime& runtime);

}  // namespace eng
