// The page has no files to save pictures to: screenshots of the browser build are the browser's
// own (the page tests take them).
#include "engine/platform/offscreen.hpp"

namespace eng {

// Never made here: the back ends only hold an empty one.
struct OffscreenRenderer::Target {};
OffscreenRenderer::~OffscreenRenderer() = default;

bool save_offscreen_png(std::unique_ptr<OffscreenRenderer>&, int, int,
                        const std::function<void(Renderer&, Vec2)>&,
                        const std::filesystem::path& png, Log& log) {
    log.error("render: cannot save " + png.string() + ": the browser build takes no screenshots");
    return false;
}

}  // namespace eng
