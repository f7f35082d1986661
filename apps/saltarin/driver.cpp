/*
 * Plays a JSON script against a live runtime, one step at a time, and stops at the first step that
 * fails. The run method checks the script's shape and depth, then step picks the action, handing
 * operations, field writes and expectations to call, set and expect. Those find an object by key,
 * then a component on it by class and member name. Script numbers pass a range check before they
 * are narrowed to the engine's types. One error string is passed by reference all the way down,
 * and run adds the step's index and text to it.
 */
#include "apps/saltarin/driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/core/dump.hpp"
#include "engine/core/json_nesting.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"

namespace app {

namespace {

// "Class.member" -> {"Class", "member"}; "member" -> {"", "member"}.
std::pair<std::string, std::string> split_member(const std::string& s) {
    // Only the first dot splits, so "A.b.c" gives {"A", "b.c"}.
    auto dot = s.find('.');
    if (dot == std::string::npos) return {"", s};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

// Returns the first live component, in the object's own order, that has the member; an empty cls
// accepts any class. Callers rely on the member existing in the result and use its op or field
// pointer without a null check.
eng::Component* component_with(eng::Object& o, const std::string& cls, const std::string& member,
                               bool op) {
    for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        const auto& info = c->class_info();
        if (!cls.empty() && info.name != cls) continue;
        if (op ? info.op(member) != nullptr : info.field(member) != nullptr) return c.get();
    }
    return nullptr;
}

// The longest single step a script may ask for: about 46 hours of play at 60 frames a second.
constexpr std::int64_t kMaxFrames = 10'000'000;

// A whole number from lo to hi; fractions, other types and anything out of range are refused
// rather than narrowed.
bool whole_in(const eng::Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    // Unsigned values are compared before the cast, because one above the signed 64-bit range
    // would turn negative and could slip under hi. The cast of hi needs it to be non-negative.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<std::int64_t>(u);
    } else if (j.is_number_integer()) {
        out = j.get<std::int64_t>();
    } else {
        return false;
    }
    return out >= lo && out <= hi;
}

// A finite number from lo to hi.
bool number_in(const eng::Json& j, double lo, double hi, double& out) {
    if (!j.is_number()) return false;
    // out is written even when the range check then fails, so callers must go by the return value.
    out = j.get<double>();
    return std::isfinite(out) && out >= lo && out <= hi;
}

// Kept as a double so that the range is tested before narrowing: converting a double beyond
// float's range is undefined behaviour.
constexpr double kFloatMax = std::numeric_limits<float>::max();
// Faster than this, a frame's physics steps would be dropped by the cap anyway.
constexpr double kMaxTimeScale = 100.0;

// [x, y] of finite numbers that fit a float.
bool vec2_of(const eng::Json& j, eng::Vec2& out) {
    double x = 0.0, y = 0.0;
    if (!j.is_array() || j.size() != 2 || !number_in(j[0], -kFloatMax, kFloatMax, x) ||
        !number_in(j[1], -kFloatMax, kFloatMax, y))
        return false;
    // Assigned only once both numbers have passed, so a refused value leaves out untouched.
    out = {float(x), float(y)};
    return true;
}

// Scripts are lists of flat steps; nothing real comes near this.
constexpr std::size_t kMaxNesting = 32;

// Numbers match within a tolerance that grows with b, the expected value: 0.0001 around 0, about
// 0.0101 around 100. Arrays of equal length are compared element by element with the same
// tolerance; everything else, objects included, must be exactly equal.
bool same(const eng::Json& a, const eng::Json& b) {
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) <=
               1e-4 * (1.0 + std::fabs(b.get<double>()));
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// Turns the keys and names in a field's value into live objects and templates. The loader's error
// text is dropped here; set gets it beforehand through its checker.
class DriverResolver : public eng::RefResolver {
  public:
    explicit DriverResolver(eng::Runtime& rt) : rt_(rt) {}
    eng::Object* object(const std::string& key) const override { return rt_.find_key(key); }
    eng::TemplateRef template_named(const std::string& name) const override {
        std::string error;
        return rt_.loader().template_named(name, error);
    }

  private:
    eng::Runtime& rt_;
};

}  // namespace

// The runtime and the stream are held by reference and must outlive the driver. dt must be above
// zero, since wait divides by it.
Driver::Driver(eng::Runtime& runtime, float dt, DriverHooks hooks, std::ostream& out)
    : runtime_(runtime), dt_(dt), hooks_(std::move(hooks)), out_(out) {}

void Driver::frames(int count) {
    for (int i = 0; i < count; ++i) {
        // The hook replaces the runtime's own frame rather than adding to it, so a hook has to
        // advance the runtime itself if play is to move on.
        if (hooks_.frame)
            hooks_.frame(dt_);
        else
            runtime_.frame(dt_);
    }
}

eng::Json Driver::dump() {
    eng::Json j = eng::dump_runtime(runtime_, log_mark_);
    // Moved only after the dump has used the old mark; moving it first would leave this dump
    // without the lines logged since the last one.
    log_mark_ = runtime_.log().written();
    if (hooks_.presentation) j["presentation"] = hooks_.presentation();
    return j;
}

bool Driver::run(const eng::Json& script, std::string& error) {
    if (!script.is_array()) {
        error = "a script is a list of steps";
        return false;
    }
    // Checked before any step runs, as same() recurses once per array level.
    if (eng::json_nesting(script) > kMaxNesting) {
        error = "a script nests deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }
    // Nothing is rolled back: the effects of earlier steps remain when a later one fails. Steps
    // are counted from 0.
    for (std::size_t i = 0; i < script.size(); ++i)
        if (!step(script[i], error)) {
            error = "step " + std::to_string(i) + " " + script[i].dump() + ": " + error;
            return false;
        }
    return true;
}

bool Driver::step(const eng::Json& s, std::string& error) {
    if (!s.is_object()) {
        error = "a step is an object";
        return false;
    }
    std::int64_t count = 0;
    double number = 0.0;
    eng::Vec2 at;
    // The first matching key decides, so a step with both "frames" and "press" only runs frames.
    // Where a branch also tests the type, a wrong type falls through, and {"press": 5} ends as an
    // unknown step.
    if (s.contains("frames")) {
        if (!whole_in(s["frames"], 0, kMaxFrames, count)) {
            error = "frames is a whole number from 0 to " + std::to_string(kMaxFrames);
            return false;
        }
        frames(int(count));
    } else if (s.contains("wait")) {
        // The limit is the frame limit in seconds, which keeps the frame count below within an
        // int.
        if (!number_in(s["wait"], 0.0, double(kMaxFrames) * dt_, number)) {
            error = "wait is a number of seconds from 0 to " +
                    std::to_string(std::int64_t(double(kMaxFrames) * dt_));
            return false;
        }
        // Rounds up, but first takes off a sliver so that float error does not add a frame. With
        // dt_ at 0.02f, a wait of 0.1 divides to about 5.0000001 and gives 5 frames, not 6; a wait
        // of 0.05 gives 2.5 and so 3 frames.
        frames(int(std::ceil(number / dt_ - 1e-6)));
    } else if (s.contains("press") && s["press"].is_string()) {
        // A missing press hook fails the step, whereas key, touch and release do nothing without
        // theirs.
        if (!hooks_.press || !hooks_.press(s["press"].get<std::string>())) {
            error = "no button " + s["press"].dump();
            return false;
        }
    } else if (s.contains("key") && s["key"].is_string()) {
        if (hooks_.key) hooks_.key(s["key"].get<std::string>());
    } else if (s.contains("touch")) {
        if (!vec2_of(s["touch"], at)) {
            error = "touch is [x, y] in screen pixels";
            return false;
        }
        if (hooks_.touch) hooks_.touch(true, at);
    } else if (s.contains("release")) {
        if (hooks_.touch) hooks_.touch(false, {});
    } else if (s.contains("call")) {
        return call(s, error);
    } else if (s.contains("set")) {
        return set(s, error);
    } else if (s.contains("store") && s["store"].is_object()) {
        // Values are written as they are checked, so those before a refused one stay stored.
        for (auto& [k, v] : s["store"].items()) {
            if (!whole_in(v, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), count)) {
                error = "stored values are 32-bit whole numbers: \"" + k + "\"";
                return false;
            }
            runtime_.store().set_int(k, std::int32_t(count));
        }
    } else if (s.contains("load") && s["load"].is_string()) {
        if (!runtime_.load_scene_now(s["load"].get<std::string>())) {
            error = "scene not loaded";
            return false;
        }
    } else if (s.contains("time_scale")) {
        if (!number_in(s["time_scale"], 0.0, kMaxTimeScale, number)) {
            error = "time_scale is a number from 0 to " + std::to_string(int(kMaxTimeScale));
            return false;
        }
        runtime_.set_time_scale(float(number));
    } else if (s.contains("dump")) {
        // The inner dump builds the state and moves the log mark; the outer one turns it into
        // text.
        out_ << dump().dump() << "\n";
    } else if (s.contains("expect") && s["expect"].is_object()) {
        return expect(s["expect"], error);
    } else {
        error = "unknown step";
        return false;
    }
    return true;
}

bool Driver::call(const eng::Json& s, std::string& error) {
    eng::Object* o =
        s["call"].is_string() ? runtime_.find_key(s["call"].get<std::string>()) : nullptr;
    if (!o || !s.contains("op") || !s["op"].is_string()) {
        error = "no object, or no \"op\"";
        return false;
    }
    auto [cls, name] = split_member(s["op"].get<std::string>());
    eng::Component* c = component_with(*o, cls, name, true);
    if (!c) {
        error = "no component with operation " + s["op"].dump();
        return false;
    }
    const eng::OpInfo* op = c->class_info().op(name);
    eng::OpArg arg;
    // A missing "arg" reads as null, which the numeric kinds accept as 0 and Vec2 as the default
    // of OpArg.
    const eng::Json a = s.value("arg", eng::Json());
    std::int64_t whole = 0;
    double number = 0.0;
    bool ok = true;
    switch (op->arg) {
        case eng::ArgKind::None:
            break;
        case eng::ArgKind::Object:
            // An absent or unknown key passes a null object on to the operation; the step does not
            // fail here.
            arg.object = a.is_string() ? runtime_.find_key(a.get<std::string>()) : nullptr;
            break;
        case eng::ArgKind::Float:
            ok = a.is_null() || number_in(a, -kFloatMax, kFloatMax, number);
            arg.number = float(number);
            break;
        case eng::ArgKind::Int:
            ok = a.is_null() || whole_in(a, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), whole);
            arg.integer = std::int32_t(whole);
            break;
        case eng::ArgKind::Vec2:
            ok = a.is_null() || vec2_of(a, arg.vec);
            break;
        case eng::ArgKind::Text:
            arg.text = a.is_string() ? a.get<std::string>() : "";
            break;
    }
    // Tested before the call, so an argument that does not fit never reaches the operation.
    if (!ok) {
        error = "the argument of " + s["op"].dump() + " does not fit its type";
        return false;
    }
    op->call(*c, arg);
    return true;
}

bool Driver::set(const eng::Json& s, std::string& error) {
    eng::Object* o =
        s["set"].is_string() ? runtime_.find_key(s["set"].get<std::string>()) : nullptr;
    if (!o || !s.contains("field") || !s["field"].is_string() || !s.contains("value")) {
        error = "no object, or no \"field\" and \"value\"";
        return false;
    }
    auto [cls, name] = split_member(s["field"].get<std::string>());
    eng::Component* c = component_with(*o, cls, name, false);
    if (!c) {
        error = "no component with field " + s["field"].dump();
        return false;
    }
    const eng::FieldInfo* f = c->class_info().field(name);
    // Lets check_value look up the objects, components and templates that a value refers to in the
    // running scene.
    struct Checker : eng::RefChecker {
        eng::Runtime& rt;
        explicit Checker(eng::Runtime& r) : rt(r) {}
        bool object_exists(const std::string& key) const override { return rt.find_key(key); }
        std::vector<const eng::Component*> components_on(const std::string& key) const override {
            std::vector<const eng::Component*> out;
            if (eng::Object* t = rt.find_key(key))
                for (const auto& c : t->components()) out.push_back(c.get());
            return out;
        }
        std::string check_template(const std::string& name) const override {
            std::string e;
            return rt.loader().template_named(name, e) ? std::string() : e;
        }
    } checker(runtime_);
    // The value is checked first and written only if that gave no error. Both calls return an
    // empty string on success, and the assignment clears whatever error held before.
    error = eng::check_value(f->type, s["value"], checker);
    if (error.empty()) error = f->set(*c, s["value"], DriverResolver(runtime_));
    return error.empty();
}

eng::Json Driver::read(const std::string& what, std::string& error) {
    if (what == "scene") return runtime_.scene_name();
    if (what == "time_scale") return runtime_.time_scale();
    if (what == "focus") return hooks_.focus ? hooks_.focus() : eng::Json();
    // Handled before the split at a space, so a stored key may itself contain spaces. A key that
    // is not stored reads as null without an error, which lets a script expect null for it.
    if (what.rfind("store ", 0) == 0) {
        std::string key = what.substr(6);
        return runtime_.store().has(key) ? eng::Json(runtime_.store().get_int(key)) : eng::Json();
    }
    auto space = what.find(' ');
    eng::Object* o = runtime_.find_key(what.substr(0, space));
    if (!o) {
        error = "no object " + what.substr(0, space);
        return {};
    }
    // With no space the whole text was the object's key, and the answer is the entire object.
    if (space == std::string::npos) return eng::dump_object(*o);
    std::string member = what.substr(space + 1);
    // Taken before component fields, so a field of that name can be read only with its class in
    // front.
    if (member == "shown") return o->shown_self();
    auto [cls, name] = split_member(member);
    eng::Component* c = component_with(*o, cls, name, false);
    if (!c) {
        error = "no component with field " + member;
        return {};
    }
    return c->class_info().field(name)->get(*c);
}

bool Driver::expect(const eng::Json& s, std::string& error) {
    for (auto& [what, want] : s.items()) {
        eng::Json got = read(what, error);
        // Null is a valid reading, so failure shows only in error. It must therefore be empty on
        // entry, or the first expectation fails whatever was read.
        if (!error.empty()) return false;
        // The expected value goes second because same() scales its tolerance by that argument.
        if (!same(got, want)) {
            error = "expected " + what + " = " + want.dump() + ", got " + got.dump();
            return false;
        }
    }
    return true;
}

}  // namespace app
