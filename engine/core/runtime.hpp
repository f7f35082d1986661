#pragma once
// The runtime: owns the objects of the scene in play and runs the frame.
//
// Per scene load: every creation step, in file order, then every start-up step in the same order.
// Per frame: the physics steps due (each: per-step work, then the systems' step, which simulates
// and delivers contacts), the ordinary and then the late per-frame work, delayed calls that came
// due, destructions, and finally a requested scene load.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_desc.hpp"
#include "engine/core/store.hpp"
#include "engine/core/system.hpp"

namespace eng {

class SceneLoader;

struct RuntimeConfig {
    std::filesystem::path data_dir;
    float fixed_step = 0.02f;
    int max_steps_per_frame = 8;
    std::uint64_t seed = 0x5a17a21;
    // The reference resolution that screen positions are measured in.
    int screen_width = 1280;
    int screen_height = 720;
};

class Runtime {
  public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Services.
    Log& log() { return log_; }
    Random& random() { return random_; }
    Store& store() { return *store_; }
    // The store is owned by the caller and must outlive the runtime; nullptr restores the
    // built-in memory store.
    void set_store(Store* store);
    const std::filesystem::path& data_dir() const { return config_.data_dir; }
    const RuntimeConfig& config() const { return config_; }
    Vec2 screen_size() const { return {float(config_.screen_width), float(config_.screen_height)}; }
    void set_screen_size(int width, int height);

    // Any module can offer a service by type, owned elsewhere.
    template <class S>
    void provide(S* service) {
        services_[std::type_index(typeid(S))] = service;
    }
    template <class S>
    S* service() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second);
    }
    // Systems take part in the frame in the order they were added; owned elsewhere.
    void add_system(System* system) { systems_.push_back(system); }
    void remove_system(System* system);

    // Time.
    float time_scale() const { return time_scale_; }
    // Negative or not a number stops time.
    void set_time_scale(float scale) { time_scale_ = scale > 0.0f ? scale : 0.0f; }
    float delta_time() const { return delta_time_; }
    // This frame's time whatever the time scale: for what must move while the game is paused.
    float unscaled_delta_time() const { return unscaled_delta_time_; }
    float fixed_delta_time() const { return config_.fixed_step; }
    double time() const { return scaled_time_; }
    std::uint64_t frame_count() const { return frame_count_; }
    std::uint64_t physics_step_count() const { return step_count_; }
    void set_max_steps_per_frame(int steps) { config_.max_steps_per_frame = steps; }
    // True while the systems' physics step runs.
    bool in_physics_step() const { return in_step_; }

    // Objects.
    Object& create_object(std::string name, Object* parent = nullptr);
    // Runs the creation step of a component added outside a scene load or template copy.
    void awaken(Component& component);
    // A copy of a template at a position, with no rotation; creation steps run now, start-up
    // before the next per-step or per-frame work.
    Object* instantiate(const Template& tmpl, Vec3 position);
    Object* instantiate(const TemplateRef& tmpl, Vec3 position) {
        return tmpl ? instantiate(*tmpl, position) : nullptr;
    }
    // Destroys at the end of the frame, or after `delay` seconds of scaled time.
    void destroy(Object* object, float delay = 0.0f);
    // Destroys now: no further callbacks, every reference reads as none.
    void destroy_now(Object* object);
    void keep_across_loads(Object* object);
    // Destroys every object, kept ones too (the end of a run).
    void destroy_all();

    std::vector<Object*> roots() const;
    void for_each_object(const std::function<void(Object&)>& fn) const;
    Object* find(std::string_view name) const;
    Object* find_by_id(std::string_view id) const;
    // "@id", an id, or a path of names from a root ("Canvas/TopPanel/Moves").
    Object* find_key(std::string_view key) const;
    Object* find_with_tag(std::string_view tag) const;
    // The answer of `find`, kept until a component is added or destroyed or a tag changes. For
    // lookups made every frame (the main camera): `key` names the question, one per lookup.
    template <class T, class Find>
    T* remembered(const void* key, Find&& find) const {
        Memo& m = memos_[key];
        if (m.seen != structure_changes_) {
            m.found = find();
            m.seen = structure_changes_;
        }
        return static_cast<T*>(m.found);
    }
    // Objects whose placement, scale, shown flag or parent changed since the last take, each
    // once, in no set order; the physics takes them every step instead of looking at all.
    struct ObjectChange {
        Object* object;
        bool reshaped;  // scale, shown flag or parent, not only the placement
    };
    void take_changed_objects(std::vector<ObjectChange>& out);

    // Bumped by every change that can alter which components a lookup finds.
    void note_structure_change() { ++structure_changes_; }
    std::uint64_t structure_changes() const { return structure_changes_; }

    template <class T>
    T* find_component() const {
        for (Component* c : order_)
            if (c->alive() && !c->object().destroying())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_components() const {
        std::vector<T*> out;
        for (Component* c : order_)
            if (c->alive() && !c->object().destroying())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // Scenes.
    const std::string& scene_name() const { return scene_name_; }
    static bool valid_scene_name(std::string_view name);
    bool scene_exists(std::string_view name) const;
    // Asks for a load at the end of the frame. Names must be letters, digits and underscores.
    void load_scene(std::string_view name);
    const std::string& requested_scene() const { return requested_scene_; }
    // Loads at once; on any error the current scene stays, the error is logged, false returned.
    bool load_scene_now(std::string_view name);
    bool load_scene_desc(const SceneDesc& scene);
    SceneLoader& loader() { return *loader_; }
    // Called with the name of every scene loaded.
    void on_scene_loaded(std::function<void(const std::string&)> fn) {
        scene_listeners_.push_back(std::move(fn));
    }

    // Delayed calls.
    void invoke(Component& target, std::string_view method, float delay);
    std::size_t pending_calls() const { return calls_.size(); }

    // Runs one frame of `real_dt` seconds of unscaled time.
    void frame(float real_dt);
    // Runs the start-up step of components created since the last one.
    void run_pending_starts();

    // Calls fn for every component that gets callbacks now, in creation order; components added
    // meanwhile wait for the next pass.
    void for_each_active(const std::function<void(Component&)>& fn);

  private:
    friend class Object;
    struct Memo {
        void* found = nullptr;
        std::uint64_t seen = UINT64_MAX;
    };
    struct DelayedCall {
        Ref<Component> target;
        const OpInfo* op;
        double due;
        std::uint64_t seq;
    };
    struct TimedDestroy {
        Ref<Object> target;
        double due;
    };

    std::vector<Object*> build(const std::vector<ObjectDesc>& descs, Object* parent,
                               const std::string& id_prefix);
    void build_tree(const ObjectDesc& desc, Object* parent, const std::string& id_prefix,
                    std::vector<std::pair<Component*, const ComponentDesc*>>& pending,
                    std::map<std::string, Object*>& ids, std::vector<Object*>& created);
    void finish_destroy(Object* object);
    void run_physics_steps();
    void run_delayed_calls();
    void run_destructions();
    void unload_scene();
    void compact();
    void enlist(Component& component);
    template <class Fn>
    void for_each_active_in(const std::vector<Component*>& list, Fn&& fn);

    RuntimeConfig config_;
    Log log_;
    Random random_;
    MemoryStore memory_store_;
    Store* store_ = &memory_store_;
    std::map<std::type_index, void*> services_;
    std::vector<System*> systems_;
    std::unique_ptr<SceneLoader> loader_;

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> order_;
    // Components whose class has that callback, in creation order.
    std::vector<Component*> fixed_updates_;
    std::vector<Component*> updates_;
    std::vector<Component*> late_updates_;
    std::uint64_t hierarchy_changes_ = 0;
    std::uint64_t structure_changes_ = 0;
    std::vector<Object*> changed_objects_;
    mutable std::map<const void*, Memo> memos_;
    std::vector<Component*> to_start_;
    std::vector<Ref<Object>> end_of_frame_;
    std::vector<TimedDestroy> timed_destroys_;
    std::vector<DelayedCall> calls_;
    std::uint64_t call_seq_ = 0;
    std::map<std::string, Object*, std::less<>> ids_;
    std::vector<std::function<void(const std::string&)>> scene_listeners_;

    std::string scene_name_;
    std::string requested_scene_;
    float time_scale_ = 1.0f;
    float delta_time_ = 0.0f;
    float unscaled_delta_time_ = 0.0f;
    double scaled_time_ = 0.0;
    double step_accumulator_ = 0.0;
    std::uint64_t frame_count_ = 0;
    std::uint64_t step_count_ = 0;
    bool in_step_ = false;
    bool in_frame_ = false;
    bool dirty_ = false;
    int instance_counter_ = 0;
};

}  // namespace eng
