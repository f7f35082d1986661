#pragma once
// A data folder for scenario tests: the game's own data (templates, pictures, animations,
// sounds) with only the scenes a test writes into it, so scene loads can be followed.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace scenario {

class SceneFolder {
  public:
    SceneFolder() {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() /
               ("saltarin_scenes_" + std::to_string(::getpid()) + "_" + std::to_string(++n_));
        fs::create_directories(dir_ / "scenes");
        for (const auto& entry : fs::directory_iterator(SALTARIN_DATA_DIR))
            if (entry.is_directory() && entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), dir_ / entry.path().filename());
    }
    ~SceneFolder() { std::filesystem::remove_all(dir_); }
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;

    // Writes scene `name` (a stand-in with one empty object when no text is given).
    void add(const std::string& name,
             const std::string& json = R"({"objects": [{"id": "here"}]})") {
        std::ofstream(dir_ / "scenes" / (name + ".json")) << json;
    }
    const std::filesystem::path& path() const { return dir_; }

  private:
    static inline int n_ = 0;
    std::filesystem::path dir_;
};

}  // namespace scenario
