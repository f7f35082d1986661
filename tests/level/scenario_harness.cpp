/*
 * Drives a game session from test code: the constructor builds the session over a recording store,
 * both load paths boot it first, and frames() or steps() then move it on by hand. Lookups by id go
 * through object(), which throws on an unknown id, so a mistyped one ends the test instead of
 * passing quietly. Operations and fields are found by name through the class information of the
 * object's components. Triggers and errors are filtered out of records the session keeps, so a
 * test reads them after the frames that caused them.
 */
#include "tests/level/scenario_harness.hpp"

#include <stdexcept>

#include "engine/anim/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/level/level_components.hpp"
#include "game/registration.hpp"

namespace scenario {

Harness::Harness(std::filesystem::path data_dir, float fixed_step) {
    eng::RuntimeConfig config;
    config.data_dir = std::move(data_dir);
    config.fixed_step = fixed_step;
    // The session is given a pointer to store_, which is declared before session_ in the class and
    // so is destroyed after it. Keep that order.
    session_ = std::make_unique<game::Session>(config, &store_);
    runtime_ = &session_->runtime();
}

Harness::~Harness() = default;

void Harness::boot() {
    if (booted_) return;
    // Set before the objects are created, so a failed creation is reported once and not tried
    // again by the next load.
    booted_ = true;
    EXPECT_TRUE(game::create_run_objects(*runtime_));
}

bool Harness::load(std::string_view scene) {
    boot();
    return runtime_->load_scene_now(scene);
}

bool Harness::load_text(const std::string& name, std::string_view json) {
    boot();
    std::string error;
    auto desc = runtime_->loader().scene_from_text(json, "fixture " + name, error);
    // Text that cannot be read fails the test with the parser's reason, whereas load() leaves a
    // false result for the caller to check.
    if (!desc) {
        ADD_FAILURE() << error;
        return false;
    }
    desc->name = name;
    return runtime_->load_scene_desc(*desc);
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->frame(kDt);
}

void Harness::steps(int count) {
    for (int i = 0; i < count; ++i) runtime_->frame(runtime_->fixed_delta_time());
}

eng::Object& Harness::object(std::string_view id) {
    eng::Object* o = runtime_->find_key(id);
    if (!o) throw std::runtime_error("no object " + std::string(id));
    return *o;
}

std::string Harness::text(std::string_view id) {
    return get<eng::Text>(id).text;
}

bool Harness::press(std::string_view id) {
    eng::Object& o = object(id);
    eng::Button* b = o.get<eng::Button>();
    // A tap reaches only a button that is on screen.
    if (!b || !o.shown() || !b->interactable) return false;
    return b->press();
}

// Walks the components in order, skips those no longer alive and returns the first whose class has
// the operation (op true) or the field (op false). It throws when there is none, which is why
// call() and field() use their own second lookup without a null check.
eng::Component* Harness::with_member(std::string_view id, std::string_view member, bool op) {
    for (const auto& c : object(id).components()) {
        if (!c->alive()) continue;
        if (op ? c->class_info().op(member) != nullptr : c->class_info().field(member) != nullptr)
            return c.get();
    }
    throw std::runtime_error("no component of " + std::string(id) + " has " + std::string(member));
}

void Harness::call(std::string_view id, std::string_view op, const eng::OpArg& arg) {
    eng::Component* c = with_member(id, op, true);
    c->class_info().op(op)->call(*c, arg);
}

eng::Json Harness::field(std::string_view id, std::string_view name) {
    eng::Component* c = with_member(id, name, false);
    return c->class_info().field(name)->get(*c);
}

std::vector<std::string> Harness::triggers(std::string_view id) {
    // Fired triggers name their object by its reference string, so the id is resolved to the
    // object and turned into that same form before comparing.
    std::string key = eng::ref_json(&object(id)).get<std::string>();
    std::vector<std::string> out;
    for (const auto& f : session_->animations().fired())
        if (f.object == key) out.push_back(f.trigger);
    return out;
}

std::vector<std::string> Harness::log_errors() const {
    std::vector<std::string> out;
    for (const auto& e : runtime_->log().entries())
        if (e.level == eng::LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace scenario
