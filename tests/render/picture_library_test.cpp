/*
 * Checks the loading of picture files from a folder into named meshes, first with the game's own
 * data and then with small faulty files written for each test. The first test is a contract
 * between data and code: it loads the real folder and looks up a fixed list of names. The others
 * write JSON into a temporary folder, load it, and compare what the library holds with what the
 * log says. Failures show in three places that must agree: the return value, the log entries and
 * the names that can be found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/picture_library.hpp"

namespace eng {
namespace {

namespace fs = std::filesystem;

// load_dir returns the number of failures, so 0 means that the whole folder was accepted.
TEST(PictureLibrary, EveryDataFileLoadsAndEveryPictureTheGameNeedsExists) {
    Log log;
    PictureLibrary library;
    EXPECT_EQ(library.load_dir(fs::path(SALTARIN_DATA_DIR) / "pictures", log), 0);
    // Turns each log entry, of whatever level, into a test failure with its text, so even a
    // warning about the shipped data fails the test and shows its cause.
    for (const auto& e : log.entries()) ADD_FAILURE() << e.text;
    // Pictures are looked up by string, so a renamed or deleted one would not break the build;
    // this list is what notices. Extend it when code begins to use a new name.
    const char* needed[] = {"ball",
                            "coin",
                            "star",
                            "heart",
                            "key",
                            "chest_closed",
                            "chest_open",
                            "extra_moves",
                            "spring",
                            "saw",
                            "spikes",
                            "enemy",
                            "enemy_eye",
                            "platform",
                            "platform_falling",
                            "platform_sticky",
                            "platform_grow",
                            "platform_shrink",
                            "bouncy_ground",
                            "block_breakable",
                            "block_dynamic",
                            "lever_on",
                            "lever_off",
                            "bar",
                            "moving_platform",
                            "spikes_moving",
                            "platform_lever",
                            "waypoint",
                            "star_0",
                            "star_1",
                            "star_2",
                            "star_3",
                            "button_round",
                            "button_panel",
                            "arrow_up_left",
                            "arrow_up_right",
                            "arrow_down_left",
                            "arrow_down_right",
                            "icon_pause",
                            "icon_map",
                            "icon_sound_on",
                            "icon_sound_off",
                            "icon_coin",
                            "icon_key",
                            "icon_chest",
                            "icon_heart",
                            "icon_star_empty",
                            "icon_star_full",
                            "panel_dim",
                            "burst_gold",
                            "burst_star",
                            "burst_red",
                            "burst_cyan",
                            "burst_white",
                            "bg1_sky",
                            "bg1_hills_far",
                            "bg1_hills_near",
                            "bg1_clouds",
                            "bg2_sky",
                            "bg2_gears",
                            "bg2_pipes",
                            "bg2_silhouette",
                            "bg3_sky",
                            "bg3_crystals_far",
                            "bg3_crystals_near",
                            "bg3_stars"};
    // A null mesh ends the test at the first absent name, because the checks after it dereference
    // the pointer.
    for (const char* name : needed) {
        const Mesh* mesh = library.find(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_FALSE(mesh->empty()) << name;
        // Pictures stay near their nominal box so sprites scale predictably.
        Bounds b = mesh_bounds(*mesh);
        // A default box spans -0.5..0.5, so these limits let outlines and ornaments stick out by
        // at most 0.2 on each side.
        EXPECT_GE(b.min.x, -0.7f) << name;
        EXPECT_GE(b.min.y, -0.7f) << name;
        EXPECT_LE(b.max.x, 0.7f) << name;
        EXPECT_LE(b.max.y, 0.7f) << name;
    }
    EXPECT_EQ(library.find("no_such_picture"), nullptr);
}

// Gives each test a folder of its own that starts empty and is deleted afterwards.
class BadFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps tests of this fixture apart, even when they run at the same time
        // in separate processes.
        dir_ =
            fs::temp_directory_path() /
            ("pictures_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can be the same in two runs, so a run that stopped before TearDown may have
        // left files here that would change the counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the library reads it.
        std::ofstream(dir_ / name) << text;
    }
    fs::path dir_;
};

TEST_F(BadFiles, AreReportedWithFilePlaceAndReasonAndOnlyTheyAreSkipped) {
    write("a_good.json", R"({"dot": {"shapes": [{"type": "circle", "fill": "#ff0000"}]}})");
    write("b_bad.json", R"({"fine": {"shapes": [{"type": "box", "fill": "#00ff00"}]},
                            "broken": {"shapes": [{"type": "box", "size": [1, 0], "fill": "#fff"}]}})");
    write("c_not_json.json", R"({"x": {"shapes": [)");
    write("d_not_object.json", R"([1, 2, 3])");
    write("e_bad_name.json", R"({"Bad Name": {"shapes": [{"type": "box", "fill": "#fff"}]}})");
    write("notes.txt", "not a picture file");
    Log log;
    PictureLibrary library;
    // The four are b, c, d and e. The good file loads, and notes.txt is passed over by its
    // extension without counting as a failure.
    EXPECT_EQ(library.load_dir(dir_, log), 4);
    EXPECT_NE(library.find("dot"), nullptr);
    EXPECT_EQ(library.find("fine"), nullptr) << "a bad file is skipped whole";
    EXPECT_EQ(library.find("broken"), nullptr);
    // Only "dot" remains: "fine" is valid but shares a file with "broken", so it is dropped too.
    EXPECT_EQ(library.size(), 1u);
    // The message joins the file name, the JSON pointer to the bad value and the reason. Here the
    // pointer leads to the size of the first shape of "broken", where the height is 0.
    EXPECT_TRUE(
        log.contains("b_bad.json: /broken/shapes/0/size: sizes must be positive", LogLevel::Error));
    EXPECT_TRUE(log.contains("c_not_json.json: not valid JSON", LogLevel::Error));
    EXPECT_TRUE(log.contains("d_not_object.json: /: must be an object", LogLevel::Error));
    EXPECT_TRUE(log.contains("e_bad_name.json: /Bad Name: a picture name", LogLevel::Error));
    EXPECT_FALSE(log.contains("a_good.json", LogLevel::Error));
}

// The two faults sit in different pictures, so a loader that stopped at the first would never
// mention the second: a radius of 0, and a colour with two hex digits.
TEST_F(BadFiles, EveryFaultInAFileIsReported) {
    write("two.json", R"({"one": {"shapes": [{"type": "circle", "radius": 0, "fill": "#fff"}]},
                          "two": {"shapes": [{"type": "star", "fill": "#12"}]}})");
    Log log;
    PictureLibrary library;
    EXPECT_FALSE(library.load_file(dir_ / "two.json", log));
    EXPECT_TRUE(log.contains("/one/shapes/0/radius", LogLevel::Error));
    EXPECT_TRUE(log.contains("/two/shapes/0/fill", LogLevel::Error));
}

// Unlike a malformed picture, a repeated name does not cost the rest of its file: "other" from
// b.json is still loaded.
TEST_F(BadFiles, ARepeatedNameKeepsTheFirstAndSaysWhere) {
    write("a.json", R"({"dot": {"shapes": [{"type": "circle", "fill": "#ff0000"}]}})");
    write("b.json", R"({"dot": {"shapes": [{"type": "box", "fill": "#00ff00"}]},
                        "other": {"shapes": [{"type": "box", "fill": "#00ff00"}]}})");
    Log log;
    PictureLibrary library;
    library.load_dir(dir_, log);
    ASSERT_NE(library.find("dot"), nullptr);
    // Red is the colour given in a.json; green here would mean that the later file had replaced
    // the picture.
    EXPECT_EQ(library.find("dot")->vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_NE(library.find("other"), nullptr);
    EXPECT_TRUE(log.contains("b.json: /dot: already loaded from", LogLevel::Error));
}

TEST_F(BadFiles, AMissingFolderIsReported) {
    Log log;
    PictureLibrary library;
    // A missing folder counts as one failure, so a caller that tests for 0 cannot mistake it for
    // an empty folder.
    EXPECT_EQ(library.load_dir(dir_ / "nowhere", log), 1);
    EXPECT_TRUE(log.contains("not a folder", LogLevel::Error));
}

}  // namespace
}  // namespace eng
