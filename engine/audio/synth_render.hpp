#pragma once
// Renders a checked plan into samples.
#include "engine/audio/clip.hpp"
#include "engine/audio/synth_plan.hpp"

namespace eng {

Clip render_plan(const Plan& plan);

}  // namespace eng
