// picture_gallery [out.png] [filter]: every picture (or those whose name contains filter) on a
// sheet with its name underneath; background layers get wide cells.
#include <cstdio>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/offscreen.hpp"
#include "engine/render/picture_library.hpp"

namespace {

// Background layers are drawn at 16:9, platform-like pictures at 4:1, the rest square.
bool wide(const std::string& n) {
    // rfind limited to position 0 can match only at the start, so this is a prefix test that does
    // not scan the rest of the name.
    return n.rfind("bg", 0) == 0 || n == "panel_dim";
}
bool long_box(const std::string& n) {
    return n.rfind("platform", 0) == 0 || n == "bouncy_ground" || n == "bar" ||
           n == "moving_platform";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "/tmp/picture_gallery.png";
    const std::string filter = argc > 2 ? argv[2] : "";
    eng::Log log;
    log.set_echo(true);
    eng::PictureLibrary library;
    library.load_dir(std::string(SALTARIN_DATA_DIR) + "/pictures", log);

    constexpr int kCell = 150, kColumns = 8, kWide = 2 * kCell;
    std::vector<std::string> names;
    for (const auto& n : library.names())
        if (filter.empty() || n.find(filter) != std::string::npos) names.push_back(n);
    // Lay out cells row by row; backgrounds take two columns.
    struct Cell {
        std::string name;
        int x, y, w;
    };
    std::vector<Cell> cells;
    int col = 0, row = 0;
    for (const auto& n : names) {
        int span = wide(n) || long_box(n) ? 2 : 1;
        // Both halves of the comma expression belong to the if. A two-column cell at column 7
        // gives 9 > 8 and moves to the next row, leaving column 7 empty; at column 6 it gives 8
        // and still fits.
        if (col + span > kColumns) col = 0, ++row;
        cells.push_back({n, col * kCell, row * (kCell + 24), span * kCell});
        col += span;
    }
    // row is the index of the last row used, hence the + 1. With no matching name it stays 0 and
    // the sheet is one blank row, 1200 by 174 pixels.
    eng::OffscreenRenderer target(kColumns * kCell, (row + 1) * (kCell + 24), log);
    if (!target.ok()) return 1;
    auto& r = target.renderer();
    r.clear({0.93f, 0.94f, 0.96f, 1});
    for (const auto& c : cells) {
        const eng::Mesh* mesh = library.find(c.name);
        float w = float(kCell - 30), h = float(kCell - 30);
        if (wide(c.name)) w = float(kWide - 20), h = w * 9.0f / 16.0f;
        if (long_box(c.name)) w = float(kWide - 20), h = w / 4.0f;
        eng::Vec2 centre{float(c.x) + float(c.w) * 0.5f, float(c.y) + float(kCell) * 0.5f};
        // The backing goes down before the mesh and the name so that it lies behind both.
        r.fill_rect({float(c.x) + 2, float(c.y) + 2}, {float(c.w) - 4, float(kCell) + 20},
                    {0.82f, 0.84f, 0.88f, 1});
        r.draw_mesh(*mesh, eng::Affine2::on_screen(centre, {w, h}));
        r.draw_text(c.name, 13, {0.1f, 0.1f, 0.15f, 1}, {centre.x, float(c.y) + float(kCell) + 8},
                    eng::Align::Centre);
    }
    // The count is printed even when saving fails; only the exit code tells the two cases apart.
    bool saved = target.save_png(out);
    std::printf("%zu pictures -> %s\n", names.size(), out.c_str());
    return saved ? 0 : 1;
}
