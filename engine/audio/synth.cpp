/*
 * Runs a description through read_plan and render_plan and turns a thrown PlanFailure into an
 * error result, so a result holds either a clip or an error.
 */
#include "engine/audio/synth.hpp"

#include "engine/audio/synth_plan.hpp"
#include "engine/audio/synth_render.hpp"

namespace eng {

std::string SynthError::message() const {
    return where + ": " + reason;
}

SynthResult synthesize(const nlohmann::json& description) {
    try {
        return {render_plan(read_plan(description)), std::nullopt};
    } catch (const PlanFailure& failure) {
        // Only PlanFailure is caught here; other exceptions reach the caller.
        return {std::nullopt, SynthError{failure.where, failure.reason}};
    }
}

SynthResult synthesize_text(std::string_view json_text) {
    nlohmann::json description;
    try {
        description = nlohmann::json::parse(json_text);
    } catch (const nlohmann::json::parse_error& e) {
        return {std::nullopt, SynthError{"/", std::string("not valid JSON: ") + e.what()}};
    }
    return synthesize(description);
}

}  // namespace eng
