/*
 * Draws into an offscreen target and reads the pixels back, to check meshes, tints, lines, text
 * and saved images by what ends up on screen. The fixture opens a 96x64 target and clears it to
 * blue, so a test can tell ink from background by colour. Most tests then tessellate a small JSON
 * picture, place it with Affine2::on_screen, which takes a centre and a size in pixels, and probe
 * points whose colour follows from that geometry. Text is checked by the columns it touches, since
 * glyph shapes depend on the font found.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "engine/platform/offscreen.hpp"
#include "engine/render/tessellate.hpp"

namespace eng {
namespace {

struct Rgba {
    int r, g, b, a;
};

// A refused picture records a failure and gives an empty mesh, so the test goes on and its pixel
// checks fail as well.
Mesh picture(const char* json) {
    PictureResult r = tessellate_picture(nlohmann::json::parse(json));
    EXPECT_TRUE(r.ok()) << r.error.message();
    return r.ok() ? *r.mesh : Mesh{};
}

class Offscreen : public ::testing::Test {
  protected:
    static constexpr int kW = 96, kH = 64;
    Log log;
    // Built with a reference to the log, so it must stay declared after it: members are
    // constructed in order of declaration.
    OffscreenRenderer target{kW, kH, log};
    const Color background{0.0f, 0.0f, 1.0f, 1.0f};

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws on a
        // target that failed to open.
        ASSERT_TRUE(target.ok());
        target.renderer().clear(background);
    }
    Rgba at(const std::vector<std::uint8_t>& px, int x, int y) {
        // Rows lie one after another without padding, four bytes to a pixel: (48, 32) starts at
        // byte (32 * 96 + 48) * 4 = 12480.
        const std::uint8_t* p = &px[(std::size_t(y) * kW + std::size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool is_background(Rgba p) { return p.r == 0 && p.g == 0 && p.b == 255; }
    // Columns holding anything but background.
    std::pair<int, int> ink_columns() {
        auto px = target.read_pixels();
        // These start values survive when nothing was drawn, giving lo = 96 and hi = -1; lo > hi
        // therefore means an empty picture.
        int lo = kW, hi = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!is_background(at(px, x, y))) lo = std::min(lo, x), hi = std::max(hi, x);
        return {lo, hi};
    }
};

TEST_F(Offscreen, ARedCircleFillsTheCentreAndLeavesTheCorners) {
    Mesh circle = picture(R"({"shapes":[{"type":"circle","fill":"#ff0000"}]})");
    // A size of 60 around (48, 32) puts the circle's top at row 2, so row 1 must stay background
    // while row 4 is covered.
    target.renderer().draw_mesh(circle, Affine2::on_screen({48, 32}, {60, 60}));
    auto px = target.read_pixels();
    Rgba c = at(px, 48, 32);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}, {48, 1}})
        EXPECT_TRUE(is_background(at(px, x, y))) << x << "," << y;
    EXPECT_FALSE(is_background(at(px, 48, 4))) << "the circle reaches near its box's edge";
}

TEST_F(Offscreen, PictureUpIsScreenUp) {
    // The box fills the upper half of the picture, y = 0..0.5. Scaled by 40 around row 32 it
    // covers rows 12..32, so row 20 has ink and row 44 has none.
    Mesh top =
        picture(R"({"shapes":[{"type":"box","size":[1,0.5],"offset":[0,0.25],"fill":"#ffffff"}]})");
    target.renderer().draw_mesh(top, Affine2::on_screen({48, 32}, {40, 40}));
    auto px = target.read_pixels();
    EXPECT_FALSE(is_background(at(px, 48, 20)));
    EXPECT_TRUE(is_background(at(px, 48, 44)));
}

TEST_F(Offscreen, TintMultipliesVertexColours) {
    Mesh white = picture(R"({"shapes":[{"type":"box","fill":"#ffffff"}]})");
    Mesh grey = picture(R"({"shapes":[{"type":"box","fill":"#808080"}]})");
    // Black adds nothing when colours are blended, so the half-transparent box reads directly as
    // its colour times alpha.
    target.renderer().clear({0, 0, 0, 1});
    target.renderer().draw_mesh(white, Affine2::on_screen({24, 32}, {40, 40}), {0, 1, 0, 1});
    target.renderer().draw_mesh(grey, Affine2::on_screen({72, 32}, {40, 40}), {1, 1, 0, 0.5f});
    auto px = target.read_pixels();
    Rgba green = at(px, 24, 32);
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.b, 0);
    Rgba half = at(px, 72, 32);  // 128 * 0.5 alpha over black
    EXPECT_NEAR(half.r, 64, 2);
    EXPECT_NEAR(half.g, 64, 2);
    EXPECT_EQ(half.b, 0);
}

TEST_F(Offscreen, DebugRectsAndLinesDraw) {
    target.renderer().fill_rect({10, 10}, {10, 10}, {1, 1, 0, 1});
    target.renderer().draw_line({0, 40}, {95, 40}, {1, 1, 1, 1});
    // Four pixels wide around x = 60 covers about 58..62, so the probe at x = 61 tells it from a
    // thin line.
    target.renderer().draw_line({60, 5}, {60, 30}, {1, 0, 0, 1}, 4.0f);
    auto px = target.read_pixels();
    EXPECT_EQ(at(px, 15, 15).g, 255);
    EXPECT_EQ(at(px, 15, 15).b, 0);
    EXPECT_EQ(at(px, 50, 40).r, 255);
    EXPECT_EQ(at(px, 61, 20).r, 255);
    EXPECT_TRUE(is_background(at(px, 15, 25)));
}

TEST_F(Offscreen, TextShowsWhereItsAlignmentPutsIt) {
    ASSERT_TRUE(target.renderer().has_font());
    Renderer& r = target.renderer();
    // The x coordinate is the left edge, the right edge or the middle of the text, depending on
    // the alignment.
    r.draw_text("Hi", 20, {1, 1, 1, 1}, {4, 32}, Align::Left);
    auto [l_lo, l_hi] = ink_columns();
    EXPECT_GE(l_lo, 4);
    EXPECT_LT(l_hi, 40);

    // ink_columns looks at the whole target, so the earlier text must be wiped before the next one
    // is measured.
    r.clear(background);
    r.draw_text("Hi", 20, {1, 1, 1, 1}, {92, 32}, Align::Right);
    auto [r_lo, r_hi] = ink_columns();
    EXPECT_LE(r_hi, 92);
    EXPECT_GT(r_lo, 56);

    r.clear(background);
    r.draw_text("Hi", 20, {1, 1, 1, 1}, {48, 32}, Align::Centre);
    auto [c_lo, c_hi] = ink_columns();
    EXPECT_NEAR((c_lo + c_hi) / 2.0, 48.0, 3.0);
}

TEST_F(Offscreen, MeasureGrowsWithTextAndSize) {
    Renderer& r = target.renderer();
    Vec2 short_text = r.measure_text("11", 24);
    Vec2 long_text = r.measure_text("1111", 24);
    Vec2 big = r.measure_text("11", 48);
    EXPECT_GT(short_text.x, 0);
    // Twice the characters or twice the size should about double the measure; 1.5 leaves room for
    // spacing and rounding in the font.
    EXPECT_GT(long_text.x, short_text.x * 1.5f);
    EXPECT_GT(big.y, short_text.y * 1.5f);
}

TEST_F(Offscreen, ShapesDrawnAfterTextCoverIt) {
    // Batched triangles must keep their place relative to labels.
    Renderer& r = target.renderer();
    Mesh box = picture(R"({"shapes":[{"type":"box","fill":"#00ff00"}]})");
    r.draw_mesh(box, Affine2::on_screen({20, 32}, {30, 30}));
    r.draw_text("W", 24, {1, 1, 1, 1}, {48, 32}, Align::Centre);
    // This box spans columns 28..68 and rows 2..62, so the area scanned below stays inside its
    // edges.
    r.draw_mesh(box, Affine2::on_screen({48, 32}, {40, 60}));
    auto px = target.read_pixels();
    for (int y = 4; y < 60; ++y)
        for (int x = 30; x < 66; ++x) ASSERT_EQ(at(px, x, y).g, 255) << x << "," << y;
    EXPECT_EQ(at(px, 20, 32).g, 255);
}

TEST_F(Offscreen, LabelCacheEvictsOldLabelsAndStillDraws) {
    Renderer& r = target.renderer();
    r.set_label_cache_capacity(2);
    // Five different labels pass through a cache of two, so the early ones, "a" among them, have
    // to make room.
    for (const char* t : {"a", "b", "c", "d", "e"}) r.draw_text(t, 16, {1, 1, 1, 1}, {10, 10});
    EXPECT_LE(r.cached_labels(), 2u);
    r.clear(background);
    r.draw_text("a", 16, {1, 1, 1, 1}, {48, 32}, Align::Centre);
    // Holds only if something was drawn, because an empty target gives 96 and -1.
    auto [lo, hi] = ink_columns();
    EXPECT_LE(lo, hi) << "an evicted label is made again";
}

TEST(OffscreenNoFont, TextIsSkippedWithOneClearError) {
    Log log;
    // Neither path exists, so the renderer has to start without a font; a missing font is logged
    // but does not make the target unusable.
    OffscreenRenderer target(32, 32, log, FontPaths{{"/nowhere/a.ttf"}, {"/nowhere/b.ttf"}});
    ASSERT_TRUE(target.ok());
    EXPECT_FALSE(target.renderer().has_font());
    EXPECT_TRUE(log.contains("no font found", LogLevel::Error));
    target.renderer().clear({0, 0, 0, 1});
    target.renderer().draw_text("x", 20, {1, 1, 1, 1}, {16, 16}, Align::Centre);
    for (std::uint8_t v : target.read_pixels()) ASSERT_TRUE(v == 0 || v == 255);
    // Measuring still gives a width without a font, so layout code does not have to deal with text
    // of zero size.
    EXPECT_GT(target.renderer().measure_text("abc", 20).x, 0.0f);
}

TEST_F(Offscreen, SavePngWritesAnImageThatLoadsBack) {
    Mesh circle = picture(R"({"shapes":[{"type":"circle","fill":"#ff0000"}]})");
    target.renderer().draw_mesh(circle, Affine2::on_screen({48, 32}, {40, 40}));
    auto path = std::filesystem::temp_directory_path() /
                ("render_test_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    ASSERT_TRUE(target.save_png(path));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, kW);
    EXPECT_EQ(loaded->h, kH);
    // Converted because a PNG may load in another pixel format; RGBA32 puts the bytes in the order
    // red, green, blue, alpha on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    // Steps down 32 rows by pitch, since a surface's rows may be padded, and then 48 pixels
    // across, to the circle's centre.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + 32 * rgba->pitch + 48 * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    const auto* corner = static_cast<const std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(corner[2], 255);
    // IMG_Load and the conversion each return a surface that the caller owns, so both are freed.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace eng
