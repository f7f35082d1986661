/*
 * Each object stores only its local placement, and world position, rotation and scale are worked
 * out by recursing up through the parents. Changes of placement, shown flag or parent list the
 * object once for the runtime through note_change. Shown and parent changes also raise a shared
 * counter, against which each object checks its cached visibility.
 */
#include "engine/core/object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"

namespace eng {

Object::Object(Runtime& runtime, std::string name)
    : runtime_(&runtime),
      hierarchy_changes_(&runtime.hierarchy_changes_),
      changed_objects_(&runtime.changed_objects_),
      name_(std::move(name)) {}

Object::~Object() {
    // Refs made by ref() share this Life block, so they read as none from here on even when they
    // outlive the object.
    life_->alive = false;
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void Object::set_tag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    runtime_->note_structure_change();
}

void Object::set_shown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    // Raising the counter makes every cached shown() stale at once, so descendants need no visit.
    ++runtime_->hierarchy_changes_;
    note_change(true);
}

void Object::refresh_shown() const {
    shown_in_tree_ = shown_ && (!parent_ || parent_->shown());
    shown_seen_ = *hierarchy_changes_;
}

bool Object::is_descendant_of(const Object* ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void Object::set_parent(Object* parent, bool keep_world) {
    // A parent from the object's own subtree would close a loop, and the upward recursions would
    // never end.
    if (parent == parent_ || parent == this || (parent && parent->is_descendant_of(this))) return;
    // World values are computed through parent_, so they must be read before it changes.
    Vec3 world = position();
    float world_rot = rotation();
    Vec2 world_sc = world_scale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++runtime_->hierarchy_changes_;
    note_change(true);
    if (keep_world) {
        set_position(world);
        set_rotation(world_rot);
        // World scale 2 under a parent of scale 4 is stored as 0.5; a parent scale of zero cannot
        // be divided out, so the world value is stored as is.
        Vec2 ps = parent_ ? parent_->world_scale() : Vec2{1, 1};
        scale_.x = ps.x != 0.0f ? world_sc.x / ps.x : world_sc.x;
        scale_.y = ps.y != 0.0f ? world_sc.y / ps.y : world_sc.y;
    }
}

Affine2 Object::world_matrix() const {
    Affine2 local = Affine2::trs(position_.xy(), rotation_, {scale_.x, scale_.y});
    return parent_ ? parent_->world_matrix() * local : local;
}

Vec3 Object::position() const {
    if (!parent_) return position_;
    Vec2 p = parent_->world_matrix().apply(position_.xy());
    return {p.x, p.y, parent_->position().z + position_.z};
}

void Object::set_position(Vec3 world) {
    note_change();
    if (!parent_) {
        position_ = world;
        return;
    }
    // The matrix covers x and y only; z is a plain offset, so world z 7 under a parent at 5 stores
    // 2.
    Vec2 p = parent_->world_matrix().inverse().apply(world.xy());
    position_ = {p.x, p.y, world.z - parent_->position().z};
}

float Object::rotation() const {
    return parent_ ? parent_->rotation() + rotation_ : rotation_;
}

void Object::set_rotation(float degrees) {
    note_change();
    rotation_ = parent_ ? degrees - parent_->rotation() : degrees;
}

Vec2 Object::world_scale() const {
    Vec2 s{scale_.x, scale_.y};
    if (parent_) {
        Vec2 ps = parent_->world_scale();
        s = {s.x * ps.x, s.y * ps.y};
    }
    return s;
}

void Object::translate(Vec3 delta) {
    // With the object turned by 90 degrees, a delta of (1, 0) becomes a world step of (0, 1).
    float r = rotation() * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    Vec3 world = position();
    world.x += cs * delta.x - sn * delta.y;
    world.y += sn * delta.x + cs * delta.y;
    world.z += delta.z;
    set_position(world);
}

Component& Object::add_component(const ClassInfo& info) {
    std::unique_ptr<Component> c = info.create();
    c->object_ = this;
    c->class_ = &info;
    // Taken before the move empties c; the component stays put on the heap when components_ grows.
    Component& ref = *c;
    components_.push_back(std::move(c));
    runtime_->enlist(ref);
    return ref;
}

Component* Object::get_by_class(std::string_view class_name) const {
    for (const auto& c : components_)
        if (c->alive() && c->class_info().name == class_name) return c.get();
    return nullptr;
}

void Component::invoke(std::string_view method, float delay) {
    runtime().invoke(*this, method, delay);
}

}  // namespace eng
