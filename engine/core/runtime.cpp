/*
 * Builds objects from scene and template descriptions, runs their callbacks frame by frame and
 * takes them apart again. A description goes through build, which creates objects, fills in
 * component fields and awakens the components; awaken queues them for run_pending_starts.
 * Destruction has two stages: finish_destroy marks objects dead and unlinks them, and compact
 * later frees the memory. Between the two, raw pointers in the component lists stay valid, so code
 * running inside a frame must not cause compact to run. Delayed calls and timed destructions are
 * both measured against scaled_time_, which scene loads do not reset.
 */
#include "engine/core/runtime.hpp"

#include <algorithm>

#include "engine/core/scene_loader.hpp"

namespace eng {

namespace {

// Scaled time adds up float frame times, which fall a little short (0.02f < 0.02): something due
// at 5 s must not slip to the next frame for a tenth of a microsecond.
constexpr double kDueSlack = 1e-4;

// Resolves references against the ids of one build only, so two copies of a template never see
// each other's objects. It holds references to the caller's map and loader and must not outlive
// them.
class BuildResolver : public RefResolver {
  public:
    BuildResolver(const std::map<std::string, Object*>& ids, SceneLoader& loader)
        : ids_(ids), loader_(loader) {}
    Object* object(const std::string& key) const override {
        auto it = ids_.find(key);
        return it == ids_.end() ? nullptr : it->second;
    }
    TemplateRef template_named(const std::string& name) const override {
        std::string error;
        return loader_.template_named(name, error);
    }

  private:
    const std::map<std::string, Object*>& ids_;
    SceneLoader& loader_;
};

// Appends the parent before its children and does not clear out first. finish_destroy inherits
// this order, so on_destroy reaches a parent's components before those of its children.
void subtree(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Object* c : o->children()) subtree(c, out);
}

}  // namespace

// config_ is declared before random_ and loader_ in the class, so it is already filled when they
// read from it.
Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      loader_(std::make_unique<SceneLoader>(config_.data_dir)) {}

// Components still get on_destroy here, and systems still get object_destroyed, so a system must
// outlive the runtime or be removed first.
Runtime::~Runtime() {
    for (Object* root : roots()) finish_destroy(root);
    // Objects destroyed earlier but not yet freed go with objects_.
}

void Runtime::set_store(Store* store) {
    store_ = store ? store : &memory_store_;
}

void Runtime::set_screen_size(int width, int height) {
    config_.screen_width = width;
    config_.screen_height = height;
}

// Must not be called from a system's own callback: the loops over systems_ walk the vector
// directly, and erasing shifts it under them.
void Runtime::remove_system(System* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---- objects -----------------------------------------------------------------------------

Object& Runtime::create_object(std::string name, Object* parent) {
    // Objects are held by pointer, so the returned reference stays valid when the vector grows.
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    if (parent) o.set_parent(parent, false);
    return o;
}

void Runtime::awaken(Component& c) {
    if (c.awoken_ || !c.alive()) return;
    // Set before awake() so that a nested call for the same component returns at once. The
    // component is queued after awake(), so anything it awakens meanwhile starts before it.
    c.awoken_ = true;
    c.awake();
    to_start_.push_back(&c);
}

// Creates one object and its subtree, parent first, leaving component fields unset. pending keeps
// pointers into desc, so the descriptions must live until build has finished with them.
void Runtime::build_tree(const ObjectDesc& desc, Object* parent, const std::string& id_prefix,
                         std::vector<std::pair<Component*, const ComponentDesc*>>& pending,
                         std::map<std::string, Object*>& ids, std::vector<Object*>& created) {
    Object& o = create_object(desc.name, parent);
    o.set_tag(desc.tag);
    o.set_shown(desc.shown);
    o.set_local_position(desc.position);
    o.set_local_rotation(desc.rotation);
    o.set_local_scale(desc.scale);
    if (!desc.id.empty()) {
        ids[desc.id] = &o;
        // Only scene builds pass an empty prefix and register ids runtime-wide. A template copy
        // passes something like "#1", and its ids stay in the local map, where they serve only to
        // resolve its own references.
        if (id_prefix.empty()) {
            o.set_id(desc.id);
            ids_[desc.id] = &o;
        }
    }
    created.push_back(&o);
    for (const auto& cd : desc.components) pending.emplace_back(&o.add_component(*cd.cls), &cd);
    for (const auto& child : desc.children) build_tree(child, &o, id_prefix, pending, ids, created);
    // Done last because it detaches the object from its parent and makes it a root; the children
    // built above go with it.
    if (desc.keep) keep_across_loads(&o);
}

// Works in three passes over the whole batch: create everything, set every field, then awaken. A
// field can therefore refer to an object that comes later in the file, and awake() finds the
// fields of all components in the batch already set.
std::vector<Object*> Runtime::build(const std::vector<ObjectDesc>& descs, Object* parent,
                                    const std::string& id_prefix) {
    std::vector<std::pair<Component*, const ComponentDesc*>> pending;
    std::map<std::string, Object*> ids;
    std::vector<Object*> created;
    for (const auto& d : descs) build_tree(d, parent, id_prefix, pending, ids, created);
    BuildResolver resolver(ids, *loader_);
    for (auto& [component, cd] : pending)
        for (auto& [name, value] : cd->fields.items()) {
            // Field names must already be known to the class, since the result of field() is used
            // directly. A value that is refused is logged with its place, and the remaining fields
            // are still set.
            std::string error =
                component->class_info().field(name)->set(*component, value, resolver);
            if (!error.empty()) log_.error(cd->where + "/" + name + ": " + error);
        }
    for (auto& [component, cd] : pending) awaken(*component);
    return created;
}

Object* Runtime::instantiate(const Template& tmpl, Vec3 position) {
    // Copied so that the new position and rotation do not alter the template; scale and the rest
    // are kept from it.
    ObjectDesc root = tmpl.root;
    root.position = position;
    root.rotation = 0.0f;
    auto created = build({root}, nullptr, "#" + std::to_string(++instance_counter_));
    return created.empty() ? nullptr : created.front();
}

// With a positive delay nothing is marked yet: destroy(o, 2) at scaled time 10 is due at 12, and
// until then find still returns the object. Without one, the whole subtree is marked as destroying
// at once, which hides it from find and from delayed calls, but it stays alive until the end of
// the frame.
void Runtime::destroy(Object* object, float delay) {
    if (!object || !object->alive()) return;
    if (delay > 0.0f) {
        timed_destroys_.push_back({object->ref(), scaled_time_ + delay});
        return;
    }
    std::vector<Object*> all;
    subtree(object, all);
    for (Object* o : all) o->destroying_ = true;
    note_structure_change();
    // Only the top object is queued, since finish_destroy collects the subtree again. Being queued
    // twice does no harm: the reference reads as none the second time.
    end_of_frame_.push_back(object->ref());
}

void Runtime::destroy_now(Object* object) {
    if (object && object->alive()) finish_destroy(object);
}

// The order matters: on_destroy runs for the whole subtree while all of it is still alive, then
// everything is marked dead, then systems are told, and last the top object is unlinked. Nothing
// is freed here.
void Runtime::finish_destroy(Object* object) {
    std::vector<Object*> all;
    subtree(object, all);
    for (Object* o : all) o->destroying_ = true;
    for (Object* o : all)
        for (auto& c : o->components_)
            if (c->alive() && c->awoken_) c->on_destroy();
    for (Object* o : all) {
        for (auto& c : o->components_) c->life_->alive = false;
        o->life_->alive = false;
        if (!o->id_.empty()) {
            auto it = ids_.find(o->id_);
            // The id may since have been taken over by another object, for example in a later
            // scene, and that entry must stay.
            if (it != ids_.end() && it->second == o) ids_.erase(it);
        }
    }
    // Systems hear of it once it has taken effect: every reference already reads as none.
    for (Object* o : all)
        for (System* s : systems_) s->object_destroyed(*o);
    // Only the top object leaves its parent's list; links inside the dead subtree are left alone.
    // Without this a live parent would hold a pointer to memory that compact frees.
    if (Object* p = object->parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
        ++hierarchy_changes_;
    }
    note_structure_change();
    dirty_ = true;
}

// Frees the memory straight away, so a component must not call it from one of its own callbacks.
void Runtime::destroy_all() {
    for (Object* root : roots()) finish_destroy(root);
    compact();
}

void Runtime::keep_across_loads(Object* object) {
    if (!object) return;
    // unload_scene looks at keep_ on roots only, so a kept object has to be a root.
    if (object->parent_) object->set_parent(nullptr, true);
    object->keep_ = true;
}

// Returns a separate list, so callers can destroy objects while walking it. Objects already marked
// as destroying are included.
std::vector<Object*> Runtime::roots() const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (o->alive() && !o->parent_) out.push_back(o.get());
    return out;
}

// fn must not create objects: that can move the storage this loop is walking.
void Runtime::for_each_object(const std::function<void(Object&)>& fn) const {
    for (const auto& o : objects_)
        if (o->alive()) fn(*o);
}

// Returns the first match in creation order.
Object* Runtime::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->alive() && !o->destroying() && o->name() == name) return o.get();
    return nullptr;
}

// Unlike find, this also returns an object that is marked as destroying but still alive.
Object* Runtime::find_by_id(std::string_view id) const {
    auto it = ids_.find(id);
    return it != ids_.end() && it->second->alive() ? it->second : nullptr;
}

Object* Runtime::find_with_tag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->alive() && !o->destroying() && o->tag() == tag) return o.get();
    return nullptr;
}

// Tries the whole key as an id first and then as a path. The path search does not back up: if two
// roots are called "Canvas", only the first is searched, even when just the second has the wanted
// child.
Object* Runtime::find_key(std::string_view key) const {
    if (!key.empty() && key[0] == '@') key.remove_prefix(1);
    if (Object* o = find_by_id(key)) return o;
    std::vector<std::string_view> parts;
    // For "A/BC" the first pass finds the slash at 1 and stores "A", the second starts at 2 and
    // stores "BC". At least one part is always stored, so parts[0] exists even for an empty key.
    for (std::size_t start = 0;;) {
        std::size_t slash = key.find('/', start);
        parts.push_back(key.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    Object* current = nullptr;
    for (Object* r : roots())
        if (r->name() == parts[0]) {
            current = r;
            break;
        }
    for (std::size_t i = 1; current && i < parts.size(); ++i) {
        Object* next = nullptr;
        for (Object* c : current->children())
            if (c->alive() && c->name() == parts[i]) {
                next = c;
                break;
            }
        current = next;
    }
    return current;
}

// ---- scenes ------------------------------------------------------------------------------

bool Runtime::valid_scene_name(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return plain_name(name);
}

bool Runtime::scene_exists(std::string_view name) const {
    std::error_code ec;
    // The name is checked before a path is made from it. With ec, a file system error reads as
    // "does not exist" instead of throwing.
    return valid_scene_name(name) && std::filesystem::exists(loader_->scene_path(name), ec);
}

void Runtime::load_scene(std::string_view name) {
    if (!valid_scene_name(name)) {
        log_.error("refused to load scene '" + std::string(name) +
                   "': names are letters, digits and underscores");
        return;
    }
    // Only the latest request is kept: a second call before the end of the frame replaces the
    // first.
    requested_scene_ = std::string(name);
}

bool Runtime::load_scene_now(std::string_view name) {
    if (!valid_scene_name(name)) {
        log_.error("refused to load scene '" + std::string(name) +
                   "': names are letters, digits and underscores");
        return false;
    }
    std::string error;
    auto desc = loader_->cached_scene(name, error);
    if (!desc) {
        log_.error("scene '" + std::string(name) + "' not loaded: " + error);
        return false;
    }
    return load_scene_desc(*desc);
}

// Systems are told first, while the old objects are still alive. Kept roots survive with their
// timers and delayed calls; entries whose target has died are dropped.
void Runtime::unload_scene() {
    for (System* s : systems_) s->scene_unloading();
    // Destructions already asked for still happen, kept objects included.
    std::vector<Ref<Object>> asked;
    // Swapped out so that a destroy() made from on_destroy does not change the list being walked.
    asked.swap(end_of_frame_);
    for (auto& r : asked)
        if (Object* o = r.get()) finish_destroy(o);
    for (Object* root : roots())
        if (!root->keep_) finish_destroy(root);
    timed_destroys_.erase(std::remove_if(timed_destroys_.begin(), timed_destroys_.end(),
                                         [](const TimedDestroy& t) { return !t.target; }),
                          timed_destroys_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const DelayedCall& c) { return !c.target; }),
                 calls_.end());
}

bool Runtime::load_scene_desc(const SceneDesc& scene) {
    // What earlier loads left dead goes now, so loads back to back do not pile it up. The scene
    // unloaded here is freed at the end of the frame (or the next load): whoever asked for this
    // load may be one of its components. Inside a frame's walks the lists stay as they are.
    if (!in_frame_) compact();
    unload_scene();
    // Kept objects lose their entry too, so after a load find_by_id knows only objects of the new
    // scene.
    ids_.clear();
    scene_name_ = scene.name;
    build(scene.roots, nullptr, "");
    // Start-up steps finish before systems and listeners hear that the scene is loaded.
    run_pending_starts();
    for (System* s : systems_) s->scene_loaded();
    for (auto& fn : scene_listeners_) fn(scene_name_);
    return true;
}

// ---- delayed calls -----------------------------------------------------------------------

void Runtime::invoke(Component& target, std::string_view method, float delay) {
    // Looked up now, so a wrong name is logged at the call and not when the delay has passed.
    const OpInfo* op = target.class_info().op(method);
    if (!op || op->arg != ArgKind::None) {
        log_.error(target.class_info().name + " has no operation '" + std::string(method) +
                   "' without arguments to call later");
        return;
    }
    calls_.push_back({ref_of(&target), op, scaled_time_ + double(delay), call_seq_++});
}

// Due calls are taken out of calls_ before the first one runs, because a call may itself use
// invoke. What it adds waits for the next frame even with a delay of 0, so a call that repeats
// itself cannot loop here.
void Runtime::run_delayed_calls() {
    std::vector<DelayedCall> due;
    // A call due at 5.0 already runs at 4.99995, since the slack raises the limit to 5.00005.
    auto is_due = [this](const DelayedCall& c) { return c.due <= scaled_time_ + kDueSlack; };
    for (const auto& c : calls_)
        if (is_due(c)) due.push_back(c);
    if (due.empty()) return;
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), is_due), calls_.end());
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        // Calls due at the same time run in the order they were asked for: (3.0, seq 7), (2.5, seq
        // 9), (3.0, seq 4) run as 9, 4, 7.
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const auto& c : due)
        if (Component* t = c.target.get())
            if (!t->object().destroying()) c.op->call(*t, OpArg{});
}

// ---- frame -------------------------------------------------------------------------------

void Runtime::run_pending_starts() {
    // start() may create more components, which land in the emptied to_start_ and are run by the
    // next round. A component skipped because its object is being destroyed is not queued again.
    while (!to_start_.empty()) {
        std::vector<Component*> batch;
        batch.swap(to_start_);
        for (Component* c : batch)
            if (c->alive() && !c->started_ && !c->object().destroying()) {
                c->started_ = true;
                c->start();
            }
    }
}

void Runtime::enlist(Component& c) {
    order_.push_back(&c);
    // order_ holds every enlisted component, while the other lists spare the frame a walk over
    // classes without that callback. One component can be in several.
    unsigned callbacks = c.class_info().callbacks;
    if (callbacks & kFixedUpdate) fixed_updates_.push_back(&c);
    if (callbacks & kUpdate) updates_.push_back(&c);
    if (callbacks & kLateUpdate) late_updates_.push_back(&c);
    note_structure_change();
}

template <class Fn>
void Runtime::for_each_active_in(const std::vector<Component*>& list, Fn&& fn) {
    // By index and up to the size at the start: components added meanwhile wait for the next pass.
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read from the list each time, as fn may add components and move its storage. Whether it
        // is active is tested just before its turn, so changes made earlier in the pass count.
        Component* c = list[i];
        if (c->active()) fn(*c);
    }
}

void Runtime::for_each_active(const std::function<void(Component&)>& fn) {
    for_each_active_in(order_, fn);
}

// Turns frame time into whole steps and carries the rest over. With a step of 0.02, a frame of
// 0.05 runs two steps and leaves 0.01. With at most 8 steps, a frame of 0.2 runs 0.16 worth and
// drops the remaining 0.04. The 1e-9 keeps rounding from delaying a step that is just due.
void Runtime::run_physics_steps() {
    step_accumulator_ += delta_time_;
    const double step = config_.fixed_step;
    int steps = 0;
    while (step_accumulator_ + 1e-9 >= step && steps < config_.max_steps_per_frame) {
        for_each_active_in(fixed_updates_, [&](Component& c) { c.fixed_update(float(step)); });
        in_step_ = true;
        for (System* s : systems_) s->physics_step(float(step));
        in_step_ = false;
        // Components created during this step are started before the next step's fixed_update.
        run_pending_starts();
        step_accumulator_ -= step;
        ++steps;
        ++step_count_;
    }
    // Too slow a frame drops the steps it could not run rather than spiralling.
    if (step_accumulator_ + 1e-9 >= step) step_accumulator_ = 0.0;
}

void Runtime::run_destructions() {
    std::vector<TimedDestroy> timed;
    // Entries not yet due are put back into the emptied list; those whose target is gone are
    // dropped.
    timed.swap(timed_destroys_);
    for (auto& t : timed) {
        if (!t.target) continue;
        if (t.due <= scaled_time_ + kDueSlack)
            end_of_frame_.push_back(t.target);
        else
            timed_destroys_.push_back(t);
    }
    std::vector<Ref<Object>> now;
    // A destroy() made from on_destroy goes into the fresh list and is carried out next frame, or
    // by a scene unload before that.
    now.swap(end_of_frame_);
    for (auto& r : now)
        if (Object* o = r.get()) finish_destroy(o);
}

void Runtime::take_changed_objects(std::vector<ObjectChange>& out) {
    out.clear();
    for (Object* o : changed_objects_) {
        // Destroyed since: nothing of theirs is left to follow.
        if (o->alive()) out.push_back({o, o->reshaped_});
        // Reset together with the list, for dead objects too, so the next take reports only later
        // changes.
        o->change_noted_ = false;
        o->reshaped_ = false;
    }
    changed_objects_.clear();
}

// Clears raw pointers to dead objects and components out of the lists before objects_ lets go of
// the memory. The queues for destruction and delayed calls need no such pass, as they hold
// references that read as none.
void Runtime::compact() {
    if (!dirty_) return;
    dirty_ = false;
    // Before the dead are freed.
    std::erase_if(changed_objects_, [](const Object* o) { return !o->alive(); });
    auto dead = [](Component* c) { return !c->alive(); };
    for (auto* list : {&order_, &fixed_updates_, &updates_, &late_updates_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    to_start_.erase(std::remove_if(to_start_.begin(), to_start_.end(),
                                   [](Component* c) { return !c->alive(); }),
                    to_start_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<Object>& o) { return !o->alive(); }),
                   objects_.end());
}

void Runtime::frame(float real_dt) {
    in_frame_ = true;
    ++frame_count_;
    for (System* s : systems_) s->begin_frame(real_dt);
    // Runs before the times below are updated, so start() still sees the previous frame's
    // delta_time().
    run_pending_starts();
    unscaled_delta_time_ = real_dt;
    // At time scale 0 this is 0: update and late_update still run, but no physics time is added
    // and delayed calls come no closer.
    delta_time_ = real_dt * time_scale_;
    scaled_time_ += delta_time_;
    run_physics_steps();
    run_pending_starts();
    for_each_active_in(updates_, [&](Component& c) { c.update(delta_time_); });
    for_each_active_in(late_updates_, [&](Component& c) { c.late_update(delta_time_); });
    run_delayed_calls();
    // Comes before the destructions, so systems can still reach objects that are about to go.
    for (System* s : systems_) s->end_frame(delta_time_);
    run_destructions();
    // Cleared before the load so that load_scene_desc may compact first.
    in_frame_ = false;
    if (!requested_scene_.empty()) {
        std::string name;
        // Emptied before loading, so a load_scene made while the new scene starts up is kept for
        // the next frame.
        name.swap(requested_scene_);
        load_scene_now(name);
    }
    compact();
}

}  // namespace eng
