#pragma once
// Every sound of the game by name: data/sounds/NAME.json, read and checked at load, synthesized
// when first asked for (or ahead of time, in the background, by prepare_in_background), so a run
// that plays nothing synthesizes nothing.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/core/log.hpp"

namespace eng {

struct Plan;

class ClipLibrary {
  public:
    ClipLibrary();
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // Reads and checks every *.json in dir (by file name order). A bad file is reported to log
    // with its path, the place in it and the reason, and only that file is skipped. Returns how
    // many clips were added.
    std::size_t load_dir(const std::filesystem::path& dir, Log& log);
    // Reads one file under the name of its stem; false (and a log line) when it is bad, and then
    // any clip of that name stays.
    bool load_file(const std::filesystem::path& file, Log& log);

    // Replaces any clip of that name.
    void add(const std::string& name, Clip clip);
    // The clip of that name (synthesized now if it has not been yet), or nullptr. The pointer
    // stays valid until that name is replaced.
    const Clip* find(std::string_view name) const;
    // The clip of that name without synthesizing it (its samples may still be empty), or
    // nullptr: for back ends that do not read a loop's samples when it starts.
    const Clip* find_lazy(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return entries_.size(); }

    // Synthesizes every clip not yet made on another thread, loops (music) first; find() takes
    // a clip from there when it is ready, waits for it while it is being made, and makes a clip
    // the thread has not reached yet itself.
    void prepare_in_background();
    // True when the clip of that name exists and is synthesized (never waits nor synthesizes).
    bool made(std::string_view name) const;
    // How many clips have been synthesized (or added) so far.
    std::size_t ready() const;

  private:
    struct Entry {
        std::shared_ptr<const Plan> plan;  // until synthesized
        Clip clip;                         // filled in place: its address is handed out
        bool made = false;
    };
    struct Background;
    void set_plan(const std::string& name, Plan plan);
    // Moves the clips the background has finished into their entries.
    void adopt_prepared() const;
    // The clip for `entry` from the background, waiting if it is being made there; false when
    // the caller is to make it.
    bool take_prepared(const std::string& name, Entry& entry) const;

    mutable std::map<std::string, Entry, std::less<>> entries_;
    std::unique_ptr<Background> background_;
};

}  // namespace eng
