#pragma once
// Turns a short JSON description of a sound (voices, or tracks of notes at a tempo) into a Clip.
// The same description always gives the same samples.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/clip.hpp"

namespace eng {

struct SynthError {
    std::string where;            // JSON pointer of the bad value, e.g. "/tracks/1/notes"
    std::string reason;           // what is wrong with it
    std::string message() const;  // "where: reason"
};

struct SynthResult {
    std::optional<Clip> clip;
    std::optional<SynthError> error;
    explicit operator bool() const { return clip.has_value(); }
};

// Builds the clip a description asks for, or says where and why the description is bad.
SynthResult synthesize(const nlohmann::json& description);
// Same, from JSON text; a syntax error reports its line and column.
SynthResult synthesize_text(std::string_view json_text);

}  // namespace eng
