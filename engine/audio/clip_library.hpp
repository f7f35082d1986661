#pragma once
// Every sound of the game by name: data/sounds/NAME.json, read and checked at load, synthesized
// when first asked for (or ahead of time, in the background, by prepare_in_background), so a run
// that plays nothing synthesizes nothing.
#include <cstddef>
#include <filesystem>
#include <future>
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
    std::vector<std::string> names() const;
    std::size_t size() const { return entries_.size(); }

    // Synthesizes every clip not yet made on another thread; find() takes the results once they
    // are ready and makes any clip it needs sooner itself.
    void prepare_in_background();
    // How many clips have been synthesized (or added) so far.
    std::size_t ready() const;

  private:
    struct Entry {
        std::shared_ptr<const Plan> plan;  // until synthesized
        std::optional<Clip> clip;
    };
    using Batch = std::vector<std::pair<std::string, Clip>>;
    void set_plan(const std::string& name, Plan plan);
    // Takes the background results when they are ready; never waits.
    void adopt_prepared() const;

    mutable std::map<std::string, Entry, std::less<>> entries_;
    mutable std::future<Batch> prepared_;
    // The plans the background work was given, so a replaced name is not overwritten by it.
    mutable std::map<std::string, std::shared_ptr<const Plan>> preparing_;
};

}  // namespace eng
