// Scene files and templates, read, checked and, when accepted, built and played for a few frames:
// nothing a file holds may crash the loader or what it feeds (physics included).
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "game/session.hpp"

namespace {

namespace fs = std::filesystem;

// A data folder of our own for the fuzzed template, removed at exit.
struct TemplateDir {
    fs::path root = fs::temp_directory_path() / ("saltarin-fuzz-" + std::to_string(::getpid()));
    TemplateDir() { fs::create_directories(root / "templates"); }
    ~TemplateDir() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void as_scene(std::string_view text) {
    static game::Session session(eng::RuntimeConfig{SALTARIN_DATA_DIR});
    static bool booted = session.boot("1");
    (void)booted;
    eng::Runtime& rt = session.runtime();
    std::string error;
    auto desc = rt.loader().scene_from_text(text, "fuzz.json", error);
    if (!desc) return;
    desc->name = "fuzz";
    if (!rt.load_scene_desc(*desc)) return;
    for (int i = 0; i < 5; ++i) rt.frame(1.0f / 60.0f);
}

void as_template(std::string_view text) {
    static TemplateDir dir;
    {
        std::ofstream out(dir.root / "templates" / "fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // A fresh loader each time: templates are read once and kept.
    eng::SceneLoader loader(dir.root);
    std::string error;
    loader.template_named("fuzz", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool registered = (game::register_all_components(), true);
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    as_scene(text);
    as_template(text);
    return 0;
}
