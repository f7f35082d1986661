#pragma once
// What a sound description says, checked and laid out in time: the step between reading the JSON
// and rendering samples.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.03;
};

struct Vibrato {
    double rate = 0.0;   // Hz
    double depth = 0.0;  // semitones
    double delay = 0.0;  // seconds before it starts
};

struct Echo {
    double delay = 0.0;  // seconds
    double feedback = 0.0;
    double mix = 0.0;
};

struct Instrument {
    Wave wave = Wave::Sine;
    double duty = 0.5;
    Envelope envelope;
    double volume = 1.0;
    double lowpass = 0.0;   // Hz, 0 = off
    double highpass = 0.0;  // Hz, 0 = off
    Vibrato vibrato;
    double bend = 0.0;       // semitones over bend_time
    double bend_time = 0.0;  // seconds, 0 = the note's held length
    bool bend_linear = false;
    double gate = 1.0;  // part of a note's length it is held before release
    double freq = 0.0;  // pitch of an 'x' hit; 0 with noise = white noise
};

struct Note {
    double start = 0.0;  // seconds
    double hold = 0.0;   // seconds before release
    double freq = 0.0;
};

struct Part {
    Instrument instrument;
    std::vector<Note> notes;
    std::optional<Echo> echo;
};

struct Plan {
    int sample_rate = 44100;
    double peak = 0.8;
    bool loop = false;
    std::uint64_t seed = 1;
    double length = 0.0;  // seconds the sequence lasts (the loop length when looping)
    std::vector<Part> parts;
    std::optional<Echo> echo;
};

// Thrown while reading a description: where (a JSON pointer) and why.
struct PlanFailure {
    std::string where;
    std::string reason;
};

// Reads and checks a description; throws PlanFailure on the first bad value.
Plan read_plan(const nlohmann::json& description);

}  // namespace eng
