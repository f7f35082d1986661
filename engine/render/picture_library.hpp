#pragma once
// Every picture of the game by name, tessellated once at load.
//
// Each data/pictures/*.json file holds an object of named pictures:
//   {"ball": {"shapes": [...]}, "coin": {"shapes": [...]}}
// Names are lower case letters, digits and '_'; keys starting with '_' are notes. A file with any
// bad picture is reported (file, JSON pointer, reason for every fault) and skipped whole; the other
// files still load. A name already loaded from another file is reported and the first one kept.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/render/mesh.hpp"

namespace eng {

class PictureLibrary {
  public:
    // Loads every *.json in `dir` in name order. Returns the number of files skipped.
    int load_dir(const std::filesystem::path& dir, Log& log);
    // Loads one file; false (and log lines) when it was skipped.
    bool load_file(const std::filesystem::path& path, Log& log);
    // Adds the pictures of one parsed file; `source` names it in log lines.
    bool add(const nlohmann::json& pictures, std::string_view source, Log& log);

    const Mesh* find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return meshes_.size(); }

  private:
    std::map<std::string, Mesh, std::less<>> meshes_;
    std::map<std::string, std::string, std::less<>> sources_;
};

}  // namespace eng
