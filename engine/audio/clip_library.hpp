#pragma once
// Every sound of the game by name: data/sounds/NAME.json synthesized once at start-up.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/core/log.hpp"

namespace eng {

class ClipLibrary {
  public:
    // Synthesizes every *.json in dir (by file name order). A bad file is reported to log with its
    // path, the place in it and the reason, and only that file is skipped. Returns how many clips
    // were added.
    std::size_t load_dir(const std::filesystem::path& dir, Log& log);
    // Synthesizes one file under the name of its stem; false (and a log line) when it is bad.
    bool load_file(const std::filesystem::path& file, Log& log);

    // Replaces any clip of that name.
    void add(const std::string& name, Clip clip);
    // The clip of that name, or nullptr. The pointer stays valid until that name is replaced.
    const Clip* find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

  private:
    std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace eng
