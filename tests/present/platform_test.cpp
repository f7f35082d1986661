// The platform: browser addresses, the presentation dump, off-screen screenshots, the overlay
// and the window loop.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/platform/presentation_dump.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/present/support.hpp"

namespace eng::test {
namespace {

std::string fixture_scene() {
    std::ifstream in(std::string(SALTARIN_TEST_DIR) + "/present/data/scenes/fixture.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Browser, OnlyWebAddressesAreOpened) {
    Stage stage;
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
          "mailto:someone@example.com", "http://", "https:///path", "https://exa mple.com",
          "--help http://example.com", "HTTP-x://example.com", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(stage.platform.open_url(bad));
    }
    EXPECT_TRUE(stage.platform.browser().opened().empty());
    EXPECT_TRUE(
        stage.runtime.log().contains("refused to open 'file:///etc/passwd'", LogLevel::Error));
    EXPECT_TRUE(stage.platform.open_url("https://example.com/terms?lang=es"));
    EXPECT_TRUE(stage.platform.open_url("HTTP://example.com"));
    EXPECT_EQ(
        stage.platform.browser().opened(),
        (std::vector<std::string>{"https://example.com/terms?lang=es", "HTTP://example.com"}));
}

TEST(Dump, ShowsLabelsImagesButtonsAndWhatHappenedSinceThePreviousDump) {
    Stage stage;
    stage.load(fixture_scene());
    stage.frames(1);
    stage.get<Text>("@label").set_text("42");
    stage.platform.input().tap({80, 650});  // the button: plays the music source again
    stage.frames(2);
    stage.platform.open_url("https://example.com");
    Json j = dump_presentation(stage.runtime);
    ASSERT_EQ(j["labels"].size(), 1u);
    EXPECT_EQ(j["labels"][0], (Json{{"key", "@label"}, {"text", "42"}, {"shown", true}}));
    ASSERT_EQ(j["images"].size(), 2u);
    EXPECT_EQ(j["images"][0]["key"], "@image");
    EXPECT_EQ(j["images"][0]["picture"], "white_box");
    EXPECT_EQ(j["images"][0]["tint"], Json::parse("[0.0, 0.0, 1.0, 0.5]"));
    EXPECT_EQ(j["buttons"][0], (Json{{"key", "@button"}, {"interactable", true}, {"shown", true}}));
    ASSERT_EQ(j["sounds"].size(), 2u) << j["sounds"].dump();
    EXPECT_EQ(j["sounds"][1], (Json{{"source", "@music"}, {"clip", "beep"}, {"event", "play"}}));
    EXPECT_EQ(j["urls"], Json::array({"https://example.com"}));

    stage.get<Animator>("@image").set_trigger("Pulse");
    stage.get<AudioSource>("@music").stop();
    Json k = dump_presentation(stage.runtime);
    EXPECT_EQ(k["triggers"], Json::parse(R"([{"object": "@image", "trigger": "Pulse"}])"));
    EXPECT_EQ(k["sounds"],
              Json::parse(R"([{"source": "@music", "clip": "beep", "event": "stop"}])"));
    EXPECT_TRUE(k["urls"].empty());
    Json l = dump_presentation(stage.runtime);
    EXPECT_TRUE(l["triggers"].empty() && l["sounds"].empty());
}

struct Rgb {
    int r, g, b;
};

class Screenshot : public ::testing::Test {
  protected:
    Stage stage;
    std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("present_shot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    SDL_Surface* shot = nullptr;

    void SetUp() override { stage.load(fixture_scene()); }
    void TearDown() override {
        if (shot) SDL_FreeSurface(shot);
        std::filesystem::remove(file);
    }
    void take() {
        if (shot) SDL_FreeSurface(shot);
        shot = nullptr;
        ASSERT_TRUE(stage.platform.screenshot(file));
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->w, 1280);
        ASSERT_EQ(shot->h, 720);
    }
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    int count(int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(Screenshot, TheBallTheLabelAndTheTintedImageAreWhereTheSceneSays) {
    stage.frames(1);
    take();
    // The camera's dark grey where nothing is drawn.
    Rgb bg = at(640, 300);
    EXPECT_LT(bg.r, 40);
    // The ball at world (-4, 0), 2 units across: 72 px a unit, so centred at (352, 360), its
    // core red to orange.
    Rgb ball = at(352, 370);
    EXPECT_GT(ball.r, 200);
    EXPECT_LT(ball.b, 140);
    EXPECT_LT(at(352 - 80, 360).r, 40) << "nothing beyond the ball's edge";
    // The yellow label at the top centre, inside its 400x80 box around (640, 60).
    auto yellow = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 90; };
    EXPECT_GT(count(440, 20, 840, 100, yellow), 300);
    EXPECT_EQ(count(0, 120, 300, 200, yellow), 0);
    // The white box tinted blue at half alpha over the grey, centred at (1080, 520).
    Rgb img = at(1080, 520);
    EXPECT_LT(img.r, 30);
    EXPECT_LT(img.g, 30);
    EXPECT_NEAR(img.b, (255 + 26) / 2, 12);
    EXPECT_LT(at(1080 + 90, 520).b, 40) << "the image ends at its 160 px box";
}

TEST_F(Screenshot, TheOverlayDrawsRequestedLinesOnlyWhileOn) {
    auto yellow = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 90; };
    // World y = 3 is screen y 144; x from -8 to -6 is 64 to 208.
    auto ask = [&] {
        stage.platform.debug_draw().line({-8, 3}, {-6, 3}, {1, 1, 0, 1});
        stage.platform.debug_draw().sphere({-7, 3}, 0.5f, {1, 1, 0, 1});
    };
    ask();
    take();
    EXPECT_EQ(count(60, 100, 212, 190, yellow), 0) << "off in normal play";
    stage.platform.set_debug_draw(true);
    ask();
    take();
    EXPECT_GT(count(60, 140, 212, 148, yellow), 100);
    EXPECT_GT(count(130, 100, 150, 112, yellow), 3) << "the sphere's top";

    take();
    EXPECT_GT(count(60, 140, 212, 148, yellow), 100) << "a second draw of the same frame";

    // A request holds for the frame that made it: the next frame starts with none.
    ask();
    stage.platform.frame(1.0f / 60.0f);
    take();
    EXPECT_EQ(count(60, 100, 212, 190, yellow), 0) << "an earlier frame's line left behind";
}

// Quits the window loop after a few frames.
class Quitter : public Component {
  public:
    int frames = 0;
    void update(float) override {
        if (++frames == 3)
            if (auto* p = runtime().service<Platform>()) p->quit();
    }
};

TEST(Window, OpensRunsFramesAndQuitsCleanly) {
    Registry::instance().add<Quitter>("Quitter");
    PlatformOptions o = headless_options();
    o.headless = false;
    o.sound = false;
    o.window_width = 960;
    o.window_height = 720;
    Stage stage(o);
    if (stage.platform.headless()) GTEST_SKIP() << "no video driver here";
    stage.runtime.provide<Platform>(&stage.platform);
    stage.load(fixture_scene());
    Object& q = stage.runtime.create_object("Q");
    stage.runtime.awaken(q.add<Quitter>());
    EXPECT_EQ(stage.platform.screen().window(), (Vec2{960, 720}));
    EXPECT_FLOAT_EQ(stage.platform.screen().scale(), 0.75f);
    stage.platform.audio_recorder().take();
    // F1 turns the overlay on; a click on the bottom-left button, which at 960x720 sits in
    // x 12..117, y 618..708 of the window (the reference area is 540 high, 90 down).
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 60;
    e.button.y = 700;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    EXPECT_EQ(stage.platform.run(), 0);
    EXPECT_EQ(q.get<Quitter>()->frames, 3);
    EXPECT_TRUE(stage.platform.debug_draw().enabled());
    auto played = stage.platform.audio_recorder().take();
    ASSERT_EQ(played.size(), 1u) << "the click pressed the button";
    EXPECT_EQ(played[0].source, "@music");
    stage.platform.toggle_fullscreen();
    stage.platform.toggle_fullscreen();
    EXPECT_TRUE(stage.platform.screenshot(std::filesystem::temp_directory_path() /
                                          "present_window_shot.png"));
    std::filesystem::remove(std::filesystem::temp_directory_path() / "present_window_shot.png");
}

// Quits the window loop once the sound device is in use.
class DeviceWatcher : public Component {
  public:
    AudioSource* music = nullptr;
    bool music_on_device = false;
    void update(float) override {
        auto* p = runtime().service<Platform>();
        if (!p || p->audio().name() == "deferred") return;
        music_on_device = music->is_playing();
        p->quit();
    }
};

// The first frame never waits for the sound device; the music started before it opened moves
// to the device once its samples are made.
TEST(Window, MusicStartedBeforeTheDeviceOpensMovesToIt) {
    Registry::instance().add<DeviceWatcher>("DeviceWatcher");
    PlatformOptions o = headless_options();
    o.headless = false;
    Stage stage(o);
    if (stage.platform.headless()) GTEST_SKIP() << "no video driver here";
    stage.runtime.provide<Platform>(&stage.platform);
    stage.load(R"({"objects": [{"id": "music", "components": [
        {"type": "AudioSource", "clip": "beep", "loop": true, "play_on_start": true}]}]})");
    EXPECT_EQ(stage.platform.audio().name(), "deferred");
    EXPECT_EQ(stage.platform.clips().ready(), 0u) << "nothing synthesized before the first frame";
    Object& watcher = stage.runtime.create_object("Watcher");
    DeviceWatcher& watch = watcher.add<DeviceWatcher>();
    watch.music = &stage.get<AudioSource>("@music");
    stage.runtime.awaken(watch);
    // The watcher ends the run when the device arrives; the samples are made in the background,
    // so a loaded machine or a sanitizer build may need many more frames than a quiet one.
    stage.platform.run(3000);
    ASSERT_NE(stage.platform.audio().name(), "deferred") << "the device never arrived";
    if (stage.platform.audio().name() != "mixer") GTEST_SKIP() << "no sound device here";
    EXPECT_TRUE(watch.music_on_device);
    EXPECT_GT(stage.platform.clips().ready(), 0u);
}

}  // namespace
}  // namespace eng::test
