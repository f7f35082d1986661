#pragma once
// Objects: named, tagged, shown or hidden, arranged in a hierarchy, placed by a local transform,
// carrying components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/affine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace eng {

class Runtime;
class Component;
struct ClassInfo;

class Object {
  public:
    Object(Runtime& runtime, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Runtime& runtime() const { return *runtime_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool has_tag(std::string_view tag) const { return tag_ == tag; }
    // The id the scene file gave it ("" if none); ids of template copies are prefixed.
    const std::string& id() const { return id_; }
    void set_id(std::string id) { id_ = std::move(id); }
    // "Root/Child/Grandchild" by names.
    std::string path() const;

    // Shown by itself; shown() also needs every ancestor shown.
    bool shown_self() const { return shown_; }
    // Cached until anything that can change it happens: a shown flag or a parent changes.
    bool shown() const {
        if (shown_seen_ != *hierarchy_changes_) refresh_shown();
        return shown_in_tree_;
    }
    void set_shown(bool shown);

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Object* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    // Moves under a new parent (nullptr: a root), keeping the world placement when asked.
    void set_parent(Object* parent, bool keep_world = true);
    void detach() { set_parent(nullptr, true); }
    bool is_descendant_of(const Object* ancestor) const;

    Vec3 local_position() const { return position_; }
    void set_local_position(Vec3 p) {
        position_ = p;
        note_change();
    }
    float local_rotation() const { return rotation_; }
    void set_local_rotation(float degrees) {
        rotation_ = degrees;
        note_change();
    }
    Vec3 local_scale() const { return scale_; }
    void set_local_scale(Vec3 s) {
        scale_ = s;
        note_change(true);
    }

    Vec3 position() const;
    void set_position(Vec3 world);
    float rotation() const;
    void set_rotation(float degrees);
    Vec2 world_scale() const;
    Affine2 world_matrix() const;

    // Moves along the object's own axes: turned with its rotation, not scaled.
    void translate(Vec3 delta);
    void rotate(float degrees) {
        rotation_ += degrees;
        note_change();
    }

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& add_component(const ClassInfo& info);
    template <class T>
    T& add();
    template <class T>
    T* get() const;
    template <class T>
    T* get_in_children() const;
    template <class T>
    std::vector<T*> get_all() const;
    Component* get_by_class(std::string_view class_name) const;

    // Lifetime.
    bool alive() const { return life_->alive; }
    // True from the moment its destruction is asked for: it gets no more callbacks.
    bool destroying() const { return destroying_ || !life_->alive; }
    Ref<Object> ref() { return Ref<Object>(this, life_); }
    const std::shared_ptr<Life>& life() const { return life_; }
    bool kept_across_loads() const { return keep_; }

  private:
    friend class Runtime;
    void refresh_shown() const;
    // Placement (or with `reshaped` its scale, shown flag or parent) changed: listed once for
    // the runtime's systems.
    void note_change(bool reshaped = false) {
        reshaped_ |= reshaped;
        if (change_noted_) return;
        change_noted_ = true;
        changed_objects_->push_back(this);
    }

    Runtime* runtime_;
    const std::uint64_t* hierarchy_changes_;
    std::vector<Object*>* changed_objects_;
    bool change_noted_ = false;
    bool reshaped_ = false;
    mutable std::uint64_t shown_seen_ = UINT64_MAX;
    mutable bool shown_in_tree_ = true;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string id_;
    bool shown_ = true;
    bool keep_ = false;
    bool destroying_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 position_;
    float rotation_ = 0.0f;
    Vec3 scale_{1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace eng
