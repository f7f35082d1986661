/*
 * Plays written button presses in a headless session and reports how the level then stands. A
 * LevelPlay boots the level and runs its countdown in the constructor, so error() must be checked
 * before play(). From there play() sends presses and waits through one frame step, and outcome()
 * reads the result from the game's shared controller. A line's waits pass through HandShift before
 * they become whole frames. The same lines are turned into JSON and back here, for the kept files.
 */
#include "apps/level_checker/line.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/random.hpp"
#include "engine/ui/button.hpp"
#include "game/level/controlador_juego.hpp"
#include "game/level/movimiento_bola.hpp"
#include "game/menus/tutorial_2.hpp"
#include "game/session.hpp"

namespace lines {

namespace {

// The countdown never lasts this long: a level that has not started by then never will.
constexpr double kLongestCountdown = 30.0;

// Rounds up to whole frames: 0.01 s is 0.6 of a frame and takes 1. The 1e-6 keeps a quotient that
// rounding left a hair above a whole number from costing an extra frame.
int frames_for(double seconds) {
    return seconds <= 0.0 ? 0 : int(std::ceil(seconds / kDt - 1e-6));
}

}  // namespace

const std::vector<std::string>& button_names() {
    static const std::vector<std::string> names = {"up_left", "up_right", "down_left",
                                                   "down_right"};
    return names;
}

std::string button_key(const std::string& name) {
    return "furniture/btn_" + name;
}

eng::Json to_json(const Line& line) {
    eng::Json presses = eng::Json::array();
    // Waits are written to the millisecond, 0.12345 as 0.123; the start wait is written unrounded.
    for (const Press& p : line.presses)
        presses.push_back({{"press", p.button}, {"wait", std::round(p.wait * 1000.0) / 1000.0}});
    return {{"start_wait", line.start_wait}, {"presses", presses}};
}

// `out` is reset once `j` proves to be an object and filled as parsing goes on, so after an error
// it may hold part of a line. Unknown fields are ignored, which lets a kept line carry its results
// beside its presses.
std::string from_json(const eng::Json& j, Line& out) {
    if (!j.is_object()) return "a line is an object with \"start_wait\" and \"presses\"";
    out = Line{};
    if (j.contains("start_wait")) {
        if (!j["start_wait"].is_number() || j["start_wait"].get<double>() < 0.0)
            return "\"start_wait\" is a number of seconds, 0 or more";
        out.start_wait = j["start_wait"].get<double>();
    }
    if (!j.contains("presses") || !j["presses"].is_array()) return "\"presses\" is a list";
    for (std::size_t i = 0; i < j["presses"].size(); ++i) {
        const eng::Json& p = j["presses"][i];
        std::string place = "press " + std::to_string(i) + ": ";
        if (!p.is_object() || !p.contains("press") || !p["press"].is_string())
            return place + "needs \"press\", a button name";
        Press press{p["press"].get<std::string>(), 0.0};
        bool known = false;
        for (const auto& n : button_names()) known = known || n == press.button;
        if (!known) return place + "no button \"" + press.button + "\"";
        if (!p.contains("wait") || !p["wait"].is_number() || p["wait"].get<double>() < 0.0)
            return place + "needs \"wait\", a number of seconds, 0 or more";
        press.wait = p["wait"].get<double>();
        out.presses.push_back(press);
    }
    return {};
}

// The shift depends only on the seed and the wait's number, not on earlier calls, so a seed
// repeats its replay. With `unit` at 0.75 a wait of 0.35 becomes 0.375; a wait of 0.02 shifted by
// -0.05 stops at 0.
double HandShift::shifted(std::size_t index, double wait) const {
    if (seed_ == 0) return wait;
    std::uint64_t r = eng::split_mix(eng::split_mix(seed_) ^ (index + 1));
    double unit = double(r >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
    return std::max(0.0, wait + (2.0 * unit - 1.0) * kHandShift);
}

LevelPlay::LevelPlay(const std::filesystem::path& data_dir, const std::string& level) {
    eng::RuntimeConfig config;
    config.data_dir = data_dir;
    session_ = std::make_unique<game::Session>(config);
    if (!session_->boot(level)) {
        error_ = "level " + level + " cannot be loaded from " + data_dir.string();
        return;
    }
    // A level's explanation panel holds the countdown back: a player closes it first.
    for (game::Tutorial_2* panel : session_->runtime().find_components<game::Tutorial_2>())
        panel->QuitarTutorialNivel2();
    // At most 1800 frames. They step the runtime directly, so frame_ stays 0 and no on_frame
    // callback runs. The check comes before the step, so no frame of play is spent here.
    for (int i = 0; i < frames_for(kLongestCountdown); ++i) {
        game::MovimientoBola* ball = game::MovimientoBola::sharedInstance.get();
        if (ball && ball->partidaEnMarcha) return;
        session_->runtime().frame(kDt);
    }
    error_ = "level " + level + ": play never starts (no ball, or the countdown never ends)";
}

// Defaulted here because the header only declares Session, and unique_ptr needs the complete type
// to delete it.
LevelPlay::~LevelPlay() = default;

bool LevelPlay::ended() const {
    Outcome o = outcome();
    return o.won || o.lost;
}

// The end is checked before each frame, so frame_ stops at the frame that ended the level.
void LevelPlay::wait(double seconds) {
    for (int i = 0, n = frames_for(seconds); i < n && !ended(); ++i) frame();
}

void LevelPlay::frame() {
    session_->runtime().frame(kDt);
    ++frame_;
    if (on_frame_) on_frame_();
}

// A `from` above 0 takes the start wait and the earlier presses as already played in this session.
Outcome LevelPlay::play(const Line& line, std::size_t from, std::size_t to, const HandShift& shift,
                        bool final_wait) {
    if (from == 0) wait(shift.shifted(0, line.start_wait));
    for (std::size_t i = from; i < to && i < line.presses.size() && !ended(); ++i) {
        // A tap reaches only a shown, interactable button; it takes its frame.
        eng::Object* o = session_->runtime().find_key(button_key(line.presses[i].button));
        eng::Button* b = o ? o->get<eng::Button>() : nullptr;
        // A refused press still takes its frame and its wait, so later presses keep their timing.
        // The flag stays set for the life of this LevelPlay.
        if (b && o->shown() && b->interactable)
            b->press();
        else
            refused_ = true;
        frame();
        // Number 0 is the start wait, hence i + 1. An unshifted wait of 0.35 s adds 21 frames to
        // the press's own.
        wait(shift.shifted(i + 1, line.presses[i].wait));
    }
    if (final_wait) finish();
    return outcome();
}

void LevelPlay::finish() {
    wait(kFinalWait);
}

Outcome LevelPlay::outcome() const {
    Outcome o;
    o.refused = refused_;
    o.frame = frame_;
    game::ControladorJuego* j = game::ControladorJuego::sharedInstance.get();
    // No controller counts as lost, which also makes ended() stop further waits; stars, moves and
    // hearts stay 0.
    if (!j) {
        o.lost = true;
        return o;
    }
    o.won = j->numeroEnemigosInt <= 0;
    eng::Object* defeat = j->panelDerrota.get();
    // A win takes precedence: with no enemies left, a shown defeat panel does not count.
    o.lost = !o.won && defeat && defeat->shown_self();
    o.stars = j->numEstrellasCogidas;
    o.moves_left = j->movimientos;
    o.hearts = j->vida;
    return o;
}

Outcome replay(const std::filesystem::path& data_dir, const std::string& level, const Line& line,
               std::uint64_t seed, std::string& error) {
    LevelPlay play(data_dir, level);
    error = play.error();
    // The empty outcome says neither won nor lost, so callers must look at `error` first.
    if (!error.empty()) return {};
    return play.play(line, 0, line.presses.size(), HandShift(seed), true);
}

std::vector<std::string> level_scenes(const std::filesystem::path& data_dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With `ec` a missing folder gives an empty list instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(data_dir / "scenes", ec)) {
        std::string name = e.path().stem().string();
        if (e.path().extension() == ".json" && !name.empty() && name.size() < 9 &&
            name.find_first_not_of("0123456789") == std::string::npos)
            out.push_back(name);
    }
    // Compares as numbers, so 9 comes before 10. Names were held to eight digits above, which
    // keeps stoi within int.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    });
    return out;
}

std::filesystem::path kept_lines_path(const std::filesystem::path& data_dir,
                                      const std::string& level) {
    return data_dir / "lines" / (level + ".json");
}

std::string read_kept_lines(const std::filesystem::path& file, KeptLines& out) {
    std::ifstream in(file);
    if (!in) return file.string() + ": cannot be read";
    eng::Json j = eng::Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return file.string() + ": not a JSON object";
    out = KeptLines{};
    for (const char* kind : {"win", "three_stars"}) {
        // A missing kind is no error: its optional stays empty and the caller decides what that
        // means.
        if (!j.contains(kind)) continue;
        Line line;
        std::string e = from_json(j[kind], line);
        if (!e.empty()) return file.string() + ": \"" + kind + "\": " + e;
        (std::string(kind) == "win" ? out.win : out.three_stars) = line;
    }
    return {};
}

}  // namespace lines
