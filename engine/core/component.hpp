#pragma once
// Components: the behaviour on objects, created by class name from the registry and called by
// the runtime at creation, start-up, every physics step, every frame and on contacts.
#include <memory>
#include <string_view>

#include "engine/core/contact.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"

namespace eng {

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Runtime& runtime() const { return object_->runtime(); }
    const ClassInfo& class_info() const { return *class_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        enabled_changed();
    }
    // Gets callbacks: enabled, started, its object shown and not being destroyed.
    bool active() const {
        return enabled_ && started_ && life_->alive && !object_->destroying() && object_->shown();
    }
    bool alive() const { return life_->alive; }
    bool started() const { return started_; }
    const std::shared_ptr<Life>& life() const { return life_; }

    // Runs the class's operation `method` after `delay` seconds of scaled time; dropped if this
    // component is destroyed first.
    void invoke(std::string_view method, float delay);

    // Engine callbacks.
    virtual void awake() {}
    virtual void start() {}
    virtual void fixed_update(float /*dt*/) {}
    virtual void update(float /*dt*/) {}
    virtual void late_update(float /*dt*/) {}
    virtual void on_collision_begin(const Contact&) {}
    virtual void on_collision_end(const Contact&) {}
    virtual void on_trigger_enter(const Contact&) {}
    virtual void on_trigger_exit(const Contact&) {}
    virtual void on_destroy() {}

  protected:
    // After set_enabled changed the flag: for systems that follow it by notice.
    virtual void enabled_changed() {}

  private:
    friend class Object;
    friend class Runtime;
    Object* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

template <class T>
Ref<T> ref_of(T* target) {
    return target ? Ref<T>(target, target->life()) : Ref<T>();
}

template <class T>
T& Object::add() {
    const ClassInfo* info = Registry::instance().find<T>();
    return static_cast<T&>(add_component(*info));
}

template <class T>
T* Object::get() const {
    for (const auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* Object::get_in_children() const {
    if (T* t = get<T>()) return t;
    for (Object* child : children_)
        if (!child->destroying())
            if (T* t = child->get_in_children<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::get_all() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class C>
Json ValueTraits<Ref<C>>::to_json(const Ref<C>& r) {
    return ref_json(r ? &r->object() : nullptr);
}

template <class C>
Ref<C> ValueTraits<Ref<C>>::from_json(const Json& j, const RefResolver& r, std::string& error) {
    if (j.is_null()) return {};
    std::string key = ref_key(j);
    Object* o = r.object(key);
    if (!o) {
        error = "no object '" + key + "'";
        return {};
    }
    C* c = o->get<C>();
    if (!c) error = "object '" + key + "' has no " + type().ref_class;
    return ref_of(c);
}

}  // namespace eng
