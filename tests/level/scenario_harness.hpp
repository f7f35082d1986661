#pragma once
// Plays real scenes headless the way the game boots (a game::Session): components registered,
// physics in the frame, the run objects placed once, then a scene loaded. Frames are of a fixed
// time; buttons are pressed and operations called by object id; fields are read by name.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/store.hpp"
#include "game/session.hpp"

namespace scenario {

// A memory store that remembers every key written, and its value, in order.
class RecordingStore final : public eng::Store {
  public:
    void set_int(std::string_view key, std::int32_t value) override {
        written.emplace_back(key);
        values.push_back(value);
        inner_.set_int(key, value);
    }
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const override {
        return inner_.get_int(key, fallback);
    }
    using Store::get_int;
    bool has(std::string_view key) const override { return inner_.has(key); }
    std::vector<std::pair<std::string, std::int32_t>> entries() const override {
        return inner_.entries();
    }

    std::vector<std::string> written;
    std::vector<std::int32_t> values;  // beside `written`

  private:
    eng::MemoryStore inner_;
};

class Harness {
  public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit Harness(std::filesystem::path data_dir = SALTARIN_DATA_DIR,
                     float fixed_step = eng::RuntimeConfig{}.fixed_step);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    eng::Runtime& rt() { return *runtime_; }
    RecordingStore& store() { return store_; }
    // The simulated ads SDK of the run; its settings may be changed between steps.
    eng::SimulatedAds& ads() { return session_->ads(); }

    // Boots (once) and loads a scene from data/scenes; false when it is refused.
    bool load(std::string_view scene);
    // Boots (once) and loads a fixture scene given as JSON text under the name `name`.
    bool load_text(const std::string& name, std::string_view json);

    void frames(int count);
    // Frames of exactly one physics step each.
    void steps(int count);
    // As many frames as cover `seconds` of unscaled time.
    void wait(float seconds) { frames(int(std::ceil(seconds / kDt - 1e-4f))); }

    eng::Object& object(std::string_view id);
    bool exists(std::string_view id) { return runtime_->find_key(id) != nullptr; }
    bool shown(std::string_view id) { return object(id).shown_self(); }
    // The text of the label on the object.
    std::string text(std::string_view id);
    // Presses the button on the object, as a tap would; false when nothing was called.
    bool press(std::string_view id);
    // Calls an operation by name on the first component of the object that has it.
    void call(std::string_view id, std::string_view op, const eng::OpArg& arg = {});
    eng::Json field(std::string_view id, std::string_view name);
    // Every trigger fired on the object's animation controller so far, in order.
    std::vector<std::string> triggers(std::string_view id);
    std::vector<std::string> log_errors() const;

    template <class T>
    T& get(std::string_view id) {
        T* c = object(id).get<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(id));
        return *c;
    }

  private:
    void boot();
    eng::Component* with_member(std::string_view id, std::string_view member, bool op);

    RecordingStore store_;
    std::unique_ptr<game::Session> session_;
    eng::Runtime* runtime_ = nullptr;
    bool booted_ = false;
};

// A template of one object carrying one component of the registered class `class_name`, to
// stand in for an effect and see when it is created.
inline eng::TemplateRef component_template(const char* class_name) {
    auto t = std::make_shared<eng::Template>();
    t->name = class_name;
    t->root.name = class_name;
    eng::ComponentDesc desc;
    desc.cls = eng::Registry::instance().find(class_name);
    t->root.components.push_back(desc);
    return t;
}

}  // namespace scenario
