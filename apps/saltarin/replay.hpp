#pragma once
// Recorded plays: every frame's time step and the input applied in it, with the seed, the
// stored progress at the start and fingerprints of the game's data and build. A replay feeds
// the same frames back and compares the state after each one with the recorded one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/input/input_system.hpp"

namespace eng {
class Platform;
class Runtime;
}  // namespace eng

namespace app {

struct RecordedFrame {
    float dt = 0.0f;
    std::vector<eng::InputSystem::Applied> events;
    std::uint64_t state = 0;  // state_hash after the frame
};

struct Recording {
    std::string scene;
    std::uint64_t seed = 0;
    std::string data_hash;
    std::string build_hash;
    std::vector<std::pair<std::string, std::int32_t>> store;  // at the start
    std::vector<RecordedFrame> frames;
    std::uint64_t end_state = 0;  // end_state_hash at the end
};

eng::Json to_json(const Recording& r);
// An error text (place and reason) when `j` is not a recording.
std::string from_json(const eng::Json& j, Recording& out);

// Fingerprints, as hex: every file under the data folder (names and contents), and the running
// executable itself.
std::string data_hash(const std::filesystem::path& data_dir);
std::string build_hash();
// Every object's name, placement and shown flag, the scene and the time scale.
std::uint64_t state_hash(const eng::Runtime& runtime);
// Every registered field of every component as well.
std::uint64_t end_state_hash(eng::Runtime& runtime);

// Taps the input of a window play and notes each frame.
class Recorder final : public eng::InputSystem::Tap {
  public:
    Recorder(eng::Runtime& runtime, Recording start) : runtime_(runtime), r_(std::move(start)) {}
    void before_input(eng::InputSystem& input, float real_dt) override;
    void applied(const eng::InputSystem::Applied& event) override;
    // The recording as it ends now.
    Recording finish();

  private:
    eng::Runtime& runtime_;
    Recording r_;
};

// Feeds a recording's input back, frame by frame.
class Player final : public eng::InputSystem::Tap {
  public:
    explicit Player(const Recording& r) : r_(r) {}
    void before_input(eng::InputSystem& input, float real_dt) override;
    void applied(const eng::InputSystem::Applied&) override {}
    void next_frame() { ++frame_; }

  private:
    const Recording& r_;
    std::size_t frame_ = 0;
};

// Refuses a recording made with other data or another build; empty when it fits.
std::string check_fit(const Recording& r, const std::filesystem::path& data_dir);

// Plays a recording on a platform whose session has booted its scene; in a window when
// `show` is given (it draws each frame). Prints the verdict; 0 when the play ends as recorded.
using FrameShow = std::function<bool()>;
int replay(eng::Platform& platform, const Recording& r, const FrameShow& show);

}  // namespace app
