/*
 * Records a window play and checks that it can be repeated. Recorder, set as the input system's
 * tap, notes each frame's time step, its input and a hash of the state it ended in; to_json and
 * from_json carry this to and from a file. After check_fit has compared the fingerprints of data
 * and executable, replay runs the same steps while Player feeds the events back in, and compares
 * the hashes frame by frame, then a fuller one at the end. The caller must first boot a session
 * from the recorded scene, seed and store.
 */
#include "apps/saltarin/replay.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/dump.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/platform.hpp"

namespace app {

namespace {

// from_json demands exactly this text, so a change to the layout that old readers would misread
// needs a new text here.
constexpr const char* kFormat = "saltarin replay 1";

// A 64-bit FNV-1a hash: each byte is XORed in, then multiplied with wrap-around. The result
// depends on the order of the calls, so reordering them in a function below makes existing
// recordings fail to match.
struct Fnv {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 0x100000001b3ull;
    }
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        // Adds the zero byte that ends the literal, as a separator. Without it "ab" then "c" would
        // hash the same as "a" then "bc".
        bytes("", 1);
    }
    // Hashes the value as it lies in memory, so it suits plain types without padding. Floats are
    // compared bit for bit: 0.0 and -0.0 give different hashes.
    template <class T>
    void value(T v) {
        bytes(&v, sizeof v);
    }
};

// Pads to 16 digits, so 255 becomes "00000000000000ff" and equal hashes have equal texts.
std::string hex(std::uint64_t v) {
    std::ostringstream out;
    out << std::hex;
    out.width(16);
    out.fill('0');
    out << v;
    return out.str();
}

// The digits are checked before stoull, which would otherwise accept a sign, spaces or "0x" and
// throw on overflow; 16 hex digits just fit 64 bits. Capital letters are refused, and `out` is
// written only on success.
bool unhex(const eng::Json& j, std::uint64_t& out) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    out = std::stoull(s, nullptr, 16);
    return true;
}

void file_into(Fnv& f, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        // The last block is usually short and marks the stream as failed, but gcount still tells
        // how many bytes arrived. A file that can't be opened adds nothing to the hash.
        f.bytes(buf, std::size_t(in.gcount()));
    }
}

const char* kind_name(eng::InputSystem::Kind k) {
    switch (k) {
        case eng::InputSystem::Kind::Down:
            return "down";
        case eng::InputSystem::Kind::Move:
            return "move";
        case eng::InputSystem::Kind::Up:
            return "up";
        case eng::InputSystem::Kind::Key:
            return "key";
    }
    return "";
}

// Reads one event as to_json writes it, for example ["down", 0, 120.5, 40] or ["up", 0], and
// returns an error text or an empty string. The length must match exactly, so an "up" with a
// position is refused.
std::string event_from_json(const eng::Json& e, eng::InputSystem::Applied& out) {
    if (!e.is_array() || e.empty() || !e[0].is_string()) return "an event is [kind, ...]";
    std::string kind = e[0].get<std::string>();
    if (kind == "key") {
        if (e.size() != 2 || !e[1].is_string()) return "a key event is [\"key\", NAME]";
        // The format stores no finger for a key, so that field is filled with kMouse.
        out = {eng::InputSystem::Kind::Key, eng::InputSystem::kMouse, {}, e[1].get<std::string>()};
        return {};
    }
    bool moves = kind == "down" || kind == "move";
    if (!moves && kind != "up") return "no event kind \"" + kind + "\"";
    std::size_t n = moves ? 4 : 2;
    if (e.size() != n || !e[1].is_number_integer() ||
        (moves && (!e[2].is_number() || !e[3].is_number())))
        return "a " + kind + " event is [\"" + kind + "\", FINGER" + (moves ? ", X, Y]" : "]");
    out.kind = kind == "down"   ? eng::InputSystem::Kind::Down
               : kind == "move" ? eng::InputSystem::Kind::Move
                                : eng::InputSystem::Kind::Up;
    out.finger = e[1].get<int>();
    if (moves) out.at = {e[2].get<float>(), e[3].get<float>()};
    return {};
}

}  // namespace

eng::Json to_json(const Recording& r) {
    eng::Json frames = eng::Json::array();
    for (const RecordedFrame& f : r.frames) {
        eng::Json events = eng::Json::array();
        for (const auto& e : f.events) {
            if (e.kind == eng::InputSystem::Kind::Key)
                events.push_back({"key", e.key});
            else if (e.kind == eng::InputSystem::Kind::Up)
                events.push_back({"up", e.finger});
            else
                events.push_back({kind_name(e.kind), e.finger, e.at.x, e.at.y});
        }
        eng::Json j = {{"dt", f.dt}, {"state", hex(f.state)}};
        // Frames without input leave the list out; from_json reads a missing "input" as an empty
        // list.
        if (!events.empty()) j["input"] = events;
        frames.push_back(j);
    }
    eng::Json store = eng::Json::object();
    for (const auto& [k, v] : r.store) store[k] = v;
    return {{"format", kFormat},     {"scene", r.scene},
            {"seed", r.seed},        {"data", r.data_hash},
            {"build", r.build_hash}, {"store", store},
            {"frames", frames},      {"end_state", hex(r.end_state)}};
}

std::string from_json(const eng::Json& j, Recording& out) {
    if (!j.is_object() || j.value("format", "") != kFormat)
        return std::string("not a recording (\"format\" is not \"") + kFormat + "\")";
    // Cleared only once the format is right. An error further down leaves `out` partly filled, so
    // it must not be used when a text is returned.
    out = Recording{};
    if (!j.contains("scene") || !j["scene"].is_string()) return "\"scene\" is a scene name";
    out.scene = j["scene"].get<std::string>();
    if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return "\"seed\" is a number";
    out.seed = j["seed"].get<std::uint64_t>();
    if (!j.contains("data") || !j["data"].is_string() || !j.contains("build") ||
        !j["build"].is_string())
        return "\"data\" and \"build\" are fingerprints";
    out.data_hash = j["data"].get<std::string>();
    out.build_hash = j["build"].get<std::string>();
    if (j.contains("store")) {
        if (!j["store"].is_object()) return "\"store\" is an object of stored integers";
        for (auto& [k, v] : j["store"].items()) {
            if (!v.is_number_integer()) return "store " + k + ": not an integer";
            out.store.emplace_back(k, v.get<std::int32_t>());
        }
    }
    if (!j.contains("frames") || !j["frames"].is_array()) return "\"frames\" is a list";
    for (std::size_t i = 0; i < j["frames"].size(); ++i) {
        const eng::Json& f = j["frames"][i];
        // Counted from 1, like the frame number in replay's message about a divergence.
        std::string place = "frame " + std::to_string(i + 1) + ": ";
        RecordedFrame frame;
        if (!f.is_object() || !f.contains("dt") || !f["dt"].is_number())
            return place + "needs \"dt\", seconds";
        frame.dt = f["dt"].get<float>();
        // A missing "state" becomes null here, which unhex refuses because it isn't a string.
        if (!unhex(f.value("state", eng::Json()), frame.state))
            return place + "needs \"state\", a fingerprint";
        for (const eng::Json& e : f.value("input", eng::Json::array())) {
            eng::InputSystem::Applied a{};
            std::string error = event_from_json(e, a);
            if (!error.empty()) return place + error;
            frame.events.push_back(a);
        }
        out.frames.push_back(frame);
    }
    if (!unhex(j.value("end_state", eng::Json()), out.end_state))
        return "\"end_state\" is a fingerprint";
    return {};
}

std::string data_hash(const std::filesystem::path& data_dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(data_dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    // A directory is walked in no fixed order, so without sorting the same data could give
    // different hashes.
    std::sort(files.begin(), files.end());
    Fnv f;
    for (const auto& file : files) {
        // The path is hashed relative to the folder and with forward slashes, so a copy of the
        // data elsewhere gets the same fingerprint, while a renamed file changes it.
        f.text(std::filesystem::relative(file, data_dir).generic_string());
        file_into(f, file);
    }
    return hex(f.h);
}

// Hashes the bytes of the running program, which Linux offers under this path, so a build that
// differs in a single byte has another fingerprint.
std::string build_hash() {
    Fnv f;
    file_into(f, "/proc/self/exe");
    return hex(f.h);
}

// Covers the scene name, the time scale and each visited object's name, position and shown flag.
// Other differences go unnoticed until end_state_hash looks at the end.
std::uint64_t state_hash(const eng::Runtime& runtime) {
    // Not the frame count: a recorder reads the state as the next frame begins.
    Fnv f;
    f.text(runtime.scene_name());
    f.value(runtime.time_scale());
    runtime.for_each_object([&](eng::Object& o) {
        f.text(o.name());
        eng::Vec3 p = o.position();
        f.value(p.x);
        f.value(p.y);
        f.value(p.z);
        f.value(o.shown_self());
    });
    return f.h;
}

// Hashes the text of the whole dump, asked for with the full length of the log, so a changed log
// line is a difference too.
std::uint64_t end_state_hash(eng::Runtime& runtime) {
    Fnv f;
    f.text(eng::dump_runtime(runtime, runtime.log().entries().size()).dump());
    return f.h;
}

// Each call completes the frame before and opens a new one: the third call writes its hash into
// frames[1], then adds frames[2] with state 0 as a placeholder. The first call has nothing to
// complete.
void Recorder::before_input(eng::InputSystem&, float real_dt) {
    // The state the previous frame ended in, before this one begins.
    if (!r_.frames.empty()) r_.frames.back().state = state_hash(runtime_);
    r_.frames.push_back({real_dt, {}, 0});
}

void Recorder::applied(const eng::InputSystem::Applied& event) {
    // An event belongs to the frame opened last; one that arrives before the first frame is
    // dropped.
    if (!r_.frames.empty()) r_.frames.back().events.push_back(event);
}

// The last frame has no following before_input to fill in its state, so that is done here, on a
// copy that leaves the recorder's own frames as they were. Call it before anything else changes
// the runtime.
Recording Recorder::finish() {
    Recording out = r_;
    if (!out.frames.empty()) out.frames.back().state = state_hash(runtime_);
    out.end_state = end_state_hash(runtime_);
    return out;
}

// Feeds in the events of the current frame and does nothing once the recording has run out. It
// doesn't move `frame_` itself; replay calls next_frame after each platform frame.
void Player::before_input(eng::InputSystem& input, float) {
    if (frame_ >= r_.frames.size()) return;
    for (const auto& e : r_.frames[frame_].events) {
        switch (e.kind) {
            case eng::InputSystem::Kind::Down:
                input.touch_down(e.at, e.finger);
                break;
            case eng::InputSystem::Kind::Move:
                input.touch_move(e.at, e.finger);
                break;
            case eng::InputSystem::Kind::Up:
                input.touch_up(e.finger);
                break;
            case eng::InputSystem::Kind::Key:
                input.press_key(e.key);
                break;
        }
    }
}

// Returns an empty string when both fingerprints match, else the reason for refusing. The data is
// compared first, so when both differ only the data is named.
std::string check_fit(const Recording& r, const std::filesystem::path& data_dir) {
    std::string data = data_hash(data_dir);
    if (r.data_hash != data)
        return "recorded with other game data (fingerprint " + r.data_hash + ", this game's is " +
               data + "): refused";
    std::string build = build_hash();
    if (r.build_hash != build)
        return "recorded with another build of the game (fingerprint " + r.build_hash +
               ", this one's is " + build + "): refused";
    return {};
}

// Returns 1 when a frame or the end state differs, and 0 when all matched or `show` asked to stop.
int replay(eng::Platform& platform, const Recording& r, const FrameShow& show) {
    Player player(r);
    platform.input().set_tap(&player);
    eng::Runtime& rt = platform.runtime();
    int code = 0;
    std::size_t i = 0;
    for (; i < r.frames.size(); ++i) {
        platform.frame(r.frames[i].dt);
        player.next_frame();
        // Shown before it is compared, so a viewer also sees the frame that diverges. Stopping
        // here keeps code 0 and leaves `i` short of the end, which skips the check of the end
        // state.
        if (show && !show()) break;
        if (state_hash(rt) != r.frames[i].state) {
            std::cerr << "replay diverges at frame " << i + 1 << " of " << r.frames.size()
                      << ": the state differs from the recorded one from there\n";
            code = 1;
            break;
        }
    }
    // The player is a local of this function, so the tap has to be cleared before it goes.
    platform.input().set_tap(nullptr);
    // Only a replay that got through all its frames is held to the end state. With no frames
    // recorded the loop is skipped and this is the only comparison.
    if (code == 0 && i == r.frames.size()) {
        if (end_state_hash(rt) != r.end_state) {
            std::cerr << "replay ends in another state than recorded (every frame matched, some "
                         "field differs at the end)\n";
            return 1;
        }
        std::cout << "replay matches: " << r.frames.size() << " frames, end state "
                  << hex(r.end_state) << "\n";
    }
    return code;
}

}  // namespace app
