#pragma once
// A line: the presses a player makes in a level, each followed by a wait, played in the headless
// game from the moment play starts. A line is replayed exactly or with every wait shifted at
// random (a seed per replay), as a human hand would shift it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"

namespace game {
class Session;
}

namespace lines {

inline constexpr float kDt = 1.0f / 60.0f;
// How far a human hand may shift any wait, in seconds.
inline constexpr double kHandShift = 0.05;
// After the last wait a line waits this long more for the enemy to fall.
inline constexpr double kFinalWait = 4.0;

// The four jump buttons of the level furniture, by their short names.
const std::vector<std::string>& button_names();
std::string button_key(const std::string& name);

struct Press {
    std::string button;  // "up_left", "up_right", "down_left" or "down_right"
    double wait = 0.0;   // seconds after the press
};

struct Line {
    double start_wait = 0.5;  // seconds after play starts, before the first press
    std::vector<Press> presses;
};

eng::Json to_json(const Line& line);
// An error text (place and reason) when `j` is not a line.
std::string from_json(const eng::Json& j, Line& out);

// The shift of every wait of one replay: seed 0 shifts nothing.
class HandShift {
  public:
    explicit HandShift(std::uint64_t seed) : seed_(seed) {}
    // Wait number `index` (0: the start wait) as this replay plays it.
    double shifted(std::size_t index, double wait) const;

  private:
    std::uint64_t seed_;
};

// What the game shows after (part of) a line.
struct Outcome {
    bool won = false;
    bool lost = false;
    bool refused = false;  // a press that reached no button (hidden or locked)
    int stars = 0;
    int moves_left = 0;
    int hearts = 0;
    int frame = 0;  // frames since play started
};

// A level in play, from a fresh session.
class LevelPlay {
  public:
    LevelPlay(const std::filesystem::path& data_dir, const std::string& level);
    ~LevelPlay();
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    // Empty once the level is loaded and its countdown played out; else why not.
    const std::string& error() const { return error_; }
    game::Session& session() { return *session_; }

    // Plays presses [from, to) of `line` (the start wait first when `from` is 0), stopping at
    // the end of the level; with `final_wait`, then finish().
    Outcome play(const Line& line, std::size_t from, std::size_t to, const HandShift& shift,
                 bool final_wait);
    // Waits until the level ends, kFinalWait at most.
    void finish();
    Outcome outcome() const;
    // Called after every frame of play, presses' frames too.
    void on_frame(std::function<void()> f) { on_frame_ = std::move(f); }

  private:
    bool ended() const;
    void wait(double seconds);
    void frame();

    std::unique_ptr<game::Session> session_;
    std::string error_;
    int frame_ = 0;
    bool refused_ = false;
    std::function<void()> on_frame_;
};

// A whole line in a fresh session, as replay `seed` plays it (0: exactly as written).
Outcome replay(const std::filesystem::path& data_dir, const std::string& level, const Line& line,
               std::uint64_t seed, std::string& error);

// The level scenes of a data folder (scenes named by their number), in number order.
std::vector<std::string> level_scenes(const std::filesystem::path& data_dir);

// The kept lines of a level: data/lines/N.json.
struct KeptLines {
    std::optional<Line> win;
    std::optional<Line> three_stars;
};
std::filesystem::path kept_lines_path(const std::filesystem::path& data_dir,
                                      const std::string& level);
std::string read_kept_lines(const std::filesystem::path& file, KeptLines& out);

}  // namespace lines
