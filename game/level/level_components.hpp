#pragma once
// Registration of the level-play components, and the objects that live for the whole run.
namespace eng {
class Runtime;
}

namespace game {

void register_level_components();

// Places the "boot" template (the level table) unless a live level table exists already, so a
// run has exactly one however it starts and however often this is called. Call it before the
// first scene is loaded. False, with the reason logged, when the template cannot be used.
bool create_run_objects(eng::Runtime& runtime);

}  // namespace game
