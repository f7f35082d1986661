#pragma once
// Turns a short JSON description of a sound into a Clip. The same description always gives the
// same samples (noise is seeded).
//
// Top level: "voices" and/or "tracks"; "tempo" (BPM, needed by tracks); "patterns" {name: note
// text}; "loop" (the clip lasts exactly its beats, tails wrap to the start); "volume" (peak the
// clip is normalised to, default 0.8); "seed"; "sample_rate"; "echo" {delay, feedback, mix}.
// Instrument keys, on a voice or a track: "wave" (sine, square, triangle, saw, noise), "duty",
// "envelope" {attack, decay, sustain, release}, "volume", "lowpass", "highpass" (Hz),
// "vibrato" {rate, depth in semitones, delay}, "bend" (semitones), "bend_time", "curve" (exp,
// linear), "gate" (held part of each note), "freq" (pitch of 'x' hits; sample-and-hold rate of
// noise).
// A voice: "freq", "to" (sweep end, Hz), "at" and "length" in seconds, "echo".
// A track: "notes" (see notation.hpp) or "play" ["pattern", "pattern*2"], "beat" (default note
// length), "repeat", "transpose", "echo", "name".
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
