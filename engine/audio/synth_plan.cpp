/*
 * Checks a JSON description and lays it out as a Plan of parts with notes timed in seconds.
 * Objects are mostly read through Fields, which knows the JSON pointer of each value, and a bad
 * value goes to fail(), whose PlanFailure ends the whole read. read_plan takes the top-level
 * settings first, then tracks, then voices; both add to the same parts list and raise the same
 * length, which is checked once they are done.
 */
#include "engine/audio/synth_plan.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/audio/notation.hpp"

namespace eng {

namespace {

using nlohmann::json;

// Bounds a voice's 'at' and 'length' separately as well as the length of the finished plan.
constexpr double kMaxSeconds = 180.0;

// Never returns, so callers may use a value right after checking it. An empty pointer, meaning the
// whole description, is shown as "/".
[[noreturn]] void fail(const std::string& where, const std::string& reason) {
    throw PlanFailure{where.empty() ? "/" : where, reason};
}

// Drops the trailing zeros of std::to_string: 0.005000 becomes "0.005", and 180.000000 becomes
// "180." and then "180". The point stops the erase, so zeros of the whole part survive.
std::string show(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// A key as one step of a JSON pointer.
std::string escape(const std::string& key) {
    // Built in one pass, so the '~' of an inserted "~1" is not escaped again: "a/b" becomes
    // "a~1b".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// One JSON object being read: checks types and ranges and knows the pointer of every value.
class Fields {
  public:
    Fields(const json& object, std::string where, std::set<std::string> allowed)
        : object_(object), where_(std::move(where)) {
        // Must come before any lookup, since at() throws the JSON library's own exception on a
        // value that is not an object.
        if (!object_.is_object()) fail(where_, "must be an object");
        for (const auto& [key, value] : object_.items())
            if (!allowed.count(key)) fail(at(key), "unknown key '" + key + "'");
    }

    std::string at(const std::string& key) const { return where_ + "/" + escape(key); }
    const std::string& where() const { return where_; }
    bool has(const char* key) const { return object_.contains(key); }
    const json& raw(const char* key) const { return object_.at(key); }

    // The fallback is returned without a range check, so it may lie outside lo and hi. The filters
    // use this: a missing 'lowpass' gives 0, meaning off, while a written 0 is refused because the
    // range starts at 20.
    double number(const char* key, double fallback, double lo, double hi) const {
        if (!has(key)) return fallback;
        const json& v = object_.at(key);
        if (!v.is_number()) fail(at(key), "must be a number");
        double x = v.get<double>();
        // The negated form also refuses NaN, for which both comparisons are false.
        if (!(x >= lo && x <= hi))
            fail(at(key), "must be between " + show(lo) + " and " + show(hi) + ", got " + show(x));
        return x;
    }
    double required_number(const char* key, double lo, double hi) const {
        if (!has(key)) fail(where_, "missing '" + std::string(key) + "'");
        return number(key, 0.0, lo, hi);
    }
    int integer(const char* key, int fallback, int lo, int hi) const {
        if (!has(key)) return fallback;
        const json& v = object_.at(key);
        // A number written as 2.0 is stored as floating point and is refused here.
        if (!v.is_number_integer()) fail(at(key), "must be a whole number");
        // Read as long long so that 3000000000 fails the range check instead of being narrowed to
        // an int first.
        auto x = v.get<long long>();
        if (x < lo || x > hi)
            fail(at(key), "must be between " + std::to_string(lo) + " and " + std::to_string(hi) +
                              ", got " + std::to_string(x));
        return int(x);
    }
    bool boolean(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        if (!object_.at(key).is_boolean()) fail(at(key), "must be true or false");
        return object_.at(key).get<bool>();
    }
    std::string choice(const char* key, const std::string& fallback,
                       const std::vector<std::string>& options) const {
        if (!has(key)) return fallback;
        const json& v = object_.at(key);
        if (v.is_string() &&
            std::find(options.begin(), options.end(), v.get<std::string>()) != options.end())
            return v.get<std::string>();
        std::string list;
        for (const auto& o : options) list += (list.empty() ? "" : ", ") + o;
        // A value that is not a string ends up here too, with the same list of options.
        fail(at(key), "must be one of " + list);
    }

  private:
    // A reference, not a copy: the JSON must outlive this object.
    const json& object_;
    std::string where_;
};

const std::set<std::string> kInstrumentKeys = {"wave",      "duty",     "envelope", "volume",
                                               "lowpass",   "highpass", "vibrato",  "bend",
                                               "bend_time", "curve",    "gate",     "freq"};

// Voices and tracks hold their instrument keys directly, not in a nested object, so the allowed
// set is the instrument's keys plus their own.
std::set<std::string> with_instrument(std::set<std::string> keys) {
    keys.insert(kInstrumentKeys.begin(), kInstrumentKeys.end());
    return keys;
}

Wave read_wave(const Fields& f) {
    auto name = f.choice("wave", "sine", {"sine", "square", "triangle", "saw", "noise"});
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    return Wave::Sine;
}

Envelope read_envelope(const Fields& parent) {
    Envelope env;
    if (!parent.has("envelope")) return env;
    Fields f(parent.raw("envelope"), parent.at("envelope"),
             {"attack", "decay", "sustain", "release"});
    env.attack = f.number("attack", env.attack, 0.0, 10.0);
    env.decay = f.number("decay", env.decay, 0.0, 10.0);
    env.sustain = f.number("sustain", env.sustain, 0.0, 1.0);
    env.release = f.number("release", env.release, 0.0, 10.0);
    return env;
}

Vibrato read_vibrato(const Fields& parent) {
    Vibrato v;
    if (!parent.has("vibrato")) return v;
    Fields f(parent.raw("vibrato"), parent.at("vibrato"), {"rate", "depth", "delay"});
    // Once 'vibrato' is present it must give rate and depth; only the delay may be left out.
    v.rate = f.required_number("rate", 0.0, 30.0);
    v.depth = f.required_number("depth", 0.0, 12.0);
    v.delay = f.number("delay", 0.0, 0.0, 10.0);
    return v;
}

std::optional<Echo> read_echo(const Fields& parent) {
    if (!parent.has("echo")) return std::nullopt;
    Fields f(parent.raw("echo"), parent.at("echo"), {"delay", "feedback", "mix"});
    Echo e;
    e.delay = f.required_number("delay", 0.005, 2.0);
    e.feedback = f.number("feedback", 0.3, 0.0, 0.9);
    e.mix = f.number("mix", 0.4, 0.0, 1.0);
    return e;
}

Instrument read_instrument(const Fields& f) {
    Instrument ins;
    ins.wave = read_wave(f);
    ins.duty = f.number("duty", 0.5, 0.05, 0.95);
    ins.envelope = read_envelope(f);
    ins.volume = f.number("volume", 1.0, 0.0, 4.0);
    ins.lowpass = f.number("lowpass", 0.0, 20.0, 20000.0);
    ins.highpass = f.number("highpass", 0.0, 20.0, 20000.0);
    ins.vibrato = read_vibrato(f);
    ins.bend = f.number("bend", 0.0, -96.0, 96.0);
    ins.bend_time = f.number("bend_time", 0.0, 0.0, 30.0);
    ins.bend_linear = f.choice("curve", "exp", {"exp", "linear"}) == "linear";
    ins.gate = f.number("gate", 1.0, 0.05, 1.0);
    ins.freq = f.number("freq", 0.0, 0.0, 20000.0);
    return ins;
}

Part read_voice(const json& j, const std::string& where) {
    Fields f(j, where, with_instrument({"to", "at", "length", "echo"}));
    Part part;
    part.instrument = read_instrument(f);
    part.echo = read_echo(f);
    Note note;
    note.freq = part.instrument.freq;
    // Noise may keep frequency 0, which Instrument defines as white noise.
    if (note.freq <= 0.0 && part.instrument.wave != Wave::Noise)
        fail(where, "missing 'freq' (only noise may go without a pitch)");
    note.start = f.number("at", 0.0, 0.0, kMaxSeconds);
    note.hold = f.required_number("length", 0.001, kMaxSeconds);
    if (f.has("to")) {
        // Both keys would set the same bend field, so only one is accepted.
        if (f.has("bend")) fail(f.at("to"), "give either 'to' or 'bend', not both");
        if (note.freq <= 0.0) fail(f.at("to"), "a sweep needs a starting 'freq'");
        double to = f.number("to", 0.0, 1.0, 20000.0);
        // The sweep is stored as a bend in semitones: 440 to 880 gives 12, and 880 to 220 gives
        // -24. Both frequencies are above zero by now, which keeps the logarithm finite.
        part.instrument.bend = 12.0 * std::log2(to / note.freq);
    }
    part.notes.push_back(note);
    return part;
}

using Patterns = std::map<std::string, std::string>;

// Pattern names are free, so there is no set of allowed keys to check. The note text is stored
// unparsed; a mistake in it shows up only when a track plays the pattern.
Patterns read_patterns(const json& description) {
    Patterns patterns;
    if (!description.contains("patterns")) return patterns;
    const json& p = description.at("patterns");
    if (!p.is_object()) fail("/patterns", "must be an object of name: note text");
    for (const auto& [name, text] : p.items()) {
        if (!text.is_string()) fail("/patterns/" + escape(name), "must be note text");
        patterns[name] = text.get<std::string>();
    }
    return patterns;
}

void append_notes(const std::string& text, double beats, const std::string& where,
                  std::vector<NoteToken>& out) {
    // Turns a returned NotationError into a thrown PlanFailure that points at the text.
    if (auto bad = parse_notes(text, beats, out)) fail(where, bad->message());
}

// The play list of a track: pattern names, each optionally followed by "*count".
std::vector<NoteToken> read_play_list(const Fields& f, const Patterns& patterns, double beats) {
    const json& list = f.raw("play");
    if (!list.is_array() || list.empty())
        fail(f.at("play"), "must be a non-empty list of pattern names");
    std::vector<NoteToken> tokens;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string where = f.at("play") + "/" + std::to_string(i);
        if (!list[i].is_string()) fail(where, "must be a pattern name");
        std::string entry = list[i].get<std::string>();
        int count = 1;
        if (auto star = entry.find('*'); star != std::string::npos) {
            try {
                std::size_t used = 0;
                count = std::stoi(entry.substr(star + 1), &used);
                // The whole rest of the entry must be the number. "drum*3x" uses 1 of 2
                // characters, so count becomes 0 and is refused below, as are text and overflow,
                // for which stoi throws.
                if (used != entry.size() - star - 1) count = 0;
            } catch (const std::exception&) {
                count = 0;
            }
            if (count < 1 || count > 256) fail(where, "the count after '*' must be 1 to 256");
            // Cuts off the '*' and the count, since the map is keyed by the bare name.
            entry.resize(star);
        }
        auto it = patterns.find(entry);
        if (it == patterns.end()) fail(where, "no pattern named '" + entry + "'");
        for (int k = 0; k < count; ++k)
            append_notes(it->second, beats, "/patterns/" + escape(entry), tokens);
    }
    return tokens;
}

// Lays a track's tokens out in time; returns the track's length in beats.
double place_notes(const std::vector<NoteToken>& tokens, const Instrument& ins, double transpose,
                   double seconds_per_beat, std::vector<Note>& out) {
    // Time is kept in beats and converted for each note. The notes of a chord share one start, and
    // a rest adds no note but still moves the beat on.
    double beat = 0.0;
    double shift = std::exp2(transpose / 12.0);
    for (const auto& token : tokens) {
        for (double freq : token.frequencies) {
            Note note;
            note.start = beat * seconds_per_beat;
            // The gate shortens the hold but not the step to the next token. At 120 BPM a beat is
            // 0.5 s, so a 2-beat note with gate 0.5 is held 0.5 s and the next starts 1 s after
            // it.
            note.hold = token.beats * seconds_per_beat * ins.gate;
            // A 0 entry takes the instrument's pitch, and transposing shifts it as well. If the
            // instrument has no pitch the result stays 0, which read_track looks for.
            note.freq = (freq > 0.0 ? freq : ins.freq) * shift;
            out.push_back(note);
        }
        beat += token.beats;
    }
    return beat;
}

Part read_track(const json& j, const std::string& where, const Patterns& patterns,
                double seconds_per_beat, double& beats_out) {
    Fields f(j, where,
             with_instrument({"notes", "play", "beat", "repeat", "transpose", "echo", "name"}));
    Part part;
    part.instrument = read_instrument(f);
    part.echo = read_echo(f);
    double beat = f.number("beat", 1.0, 1.0 / 64.0, 64.0);
    int repeat = f.integer("repeat", 1, 1, 256);
    double transpose = f.integer("transpose", 0, -48, 48);
    // The two are equal when both are given or neither is, so one test catches both mistakes.
    if (f.has("notes") == f.has("play")) fail(where, "give exactly one of 'notes' or 'play'");
    std::vector<NoteToken> once;
    if (f.has("notes")) {
        if (!f.raw("notes").is_string()) fail(f.at("notes"), "must be note text");
        append_notes(f.raw("notes").get<std::string>(), beat, f.at("notes"), once);
    } else {
        once = read_play_list(f, patterns, beat);
    }
    std::vector<NoteToken> tokens;
    // The repeats are copied before placing, so the beats returned cover all of them.
    for (int r = 0; r < repeat; ++r) tokens.insert(tokens.end(), once.begin(), once.end());
    beats_out = place_notes(tokens, part.instrument, transpose, seconds_per_beat, part.notes);
    // Checked after placing, because only then is it known whether the notes contain a hit without
    // a pitch. A track without 'x' needs no 'freq'.
    for (const auto& note : part.notes)
        if (note.freq <= 0.0 && part.instrument.wave != Wave::Noise)
            fail(where, "an 'x' hit needs the track's 'freq' (only noise may go without)");
    return part;
}

void read_tracks(const json& description, Plan& plan) {
    const json& tracks = description.at("tracks");
    if (!tracks.is_array() || tracks.empty()) fail("/tracks", "must be a non-empty list");
    // Tempo is required here, so the fallback of 120 below is never used.
    if (!description.contains("tempo")) fail("", "tracks need a 'tempo' in beats per minute");
    Fields top(
        description, "",
        {"sample_rate", "volume", "seed", "loop", "tempo", "patterns", "tracks", "voices", "echo"});
    double tempo = top.number("tempo", 120.0, 20.0, 1200.0);
    Patterns patterns = read_patterns(description);
    bool loop = top.boolean("loop", false);
    double first_beats = 0.0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        std::string where = "/tracks/" + std::to_string(i);
        double beats = 0.0;
        plan.parts.push_back(read_track(tracks[i], where, patterns, 60.0 / tempo, beats));
        // The first track sets the length that the others of a loop must match. The comparison
        // allows 1e-6 beats for rounding in sums of fractions such as 1/3.
        if (i == 0) first_beats = beats;
        // A loop whose tracks drift apart is a miscounted bar, never what was meant.
        if (loop && std::abs(beats - first_beats) > 1e-6)
            fail(where, "lasts " + show(beats) + " beats but /tracks/0 lasts " + show(first_beats) +
                            "; the tracks of a loop must be equally long");
        // The longest track decides: 8 beats at 120 BPM make 4 s.
        plan.length = std::max(plan.length, beats * 60.0 / tempo);
    }
}

void read_voices(const json& description, Plan& plan) {
    const json& voices = description.at("voices");
    if (!voices.is_array() || voices.empty()) fail("/voices", "must be a non-empty list");
    for (std::size_t i = 0; i < voices.size(); ++i) {
        Part part = read_voice(voices[i], "/voices/" + std::to_string(i));
        // n refers into part, so it must be used before part is moved into the plan.
        const Note& n = part.notes.front();
        // Starts from the length the tracks left, so a voice that ends later also lengthens a
        // loop. Only the held time counts, not the release.
        plan.length = std::max(plan.length, n.start + n.hold);
        plan.parts.push_back(std::move(part));
    }
}

}  // namespace

// Unknown top-level keys are refused before any value is read. The settings come first because
// fail() stops at the first problem found.
Plan read_plan(const json& description) {
    Fields top(
        description, "",
        {"sample_rate", "volume", "seed", "loop", "tempo", "patterns", "tracks", "voices", "echo"});
    Plan plan;
    plan.sample_rate = top.integer("sample_rate", 44100, 8000, 96000);
    plan.peak = top.number("volume", 0.8, 0.0, 1.0);
    plan.seed = std::uint64_t(top.integer("seed", 1, 0, 1 << 30));
    plan.loop = top.boolean("loop", false);
    plan.echo = read_echo(top);
    if (!top.has("tracks") && !top.has("voices")) fail("", "needs 'tracks' or 'voices'");
    if (top.has("tracks")) read_tracks(description, plan);
    if (top.has("voices")) read_voices(description, plan);
    // Needed besides the limits on single values: a voice at 100 s lasting 100 s passes both of
    // its own checks but ends at 200 s.
    if (plan.length > kMaxSeconds)
        fail("", "lasts " + show(plan.length) + " s, longer than " + show(kMaxSeconds) + " s");
    // Tracks whose text holds only bars, such as "|", add up to zero beats, and a loop cannot have
    // zero length.
    if (plan.loop && plan.length <= 0.0) fail("/loop", "a loop needs a length");
    return plan;
}

}  // namespace eng
