#pragma once
// A copy of the game's data folder in which chosen scenes exist as empty stand-ins or are missing,
// so a test sees which scene a routing asks for whether or not the game has it yet.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace scenario {

class StagedData {
  public:
    StagedData(const std::set<std::string>& stand_ins, const std::set<std::string>& missing = {}) {
        namespace fs = std::filesystem;
        static int count = 0;
        dir_ = fs::temp_directory_path() /
               ("saltarin-staged-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        const fs::path data = SALTARIN_DATA_DIR;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), dir_ / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(data / "scenes")) {
            std::string name = entry.path().stem().string();
            if (!missing.count(name) && !stand_ins.count(name))
                fs::create_symlink(entry.path(), dir_ / "scenes" / entry.path().filename());
        }
        for (const auto& name : stand_ins)
            std::ofstream(dir_ / "scenes" / (name + ".json")) << R"({"objects": []})";
    }
    ~StagedData() { std::filesystem::remove_all(dir_); }
    StagedData(const StagedData&) = delete;
    StagedData& operator=(const StagedData&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace scenario
