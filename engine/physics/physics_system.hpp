#pragma once
// The bridge to Box2D: owns the world, makes bodies and fixtures for the RigidBody and Collider
// components, keeps objects and bodies in step and delivers contacts after each step.
//
// Set up after the Runtime and before any scene load:
//     eng::PhysicsSystem physics(runtime);
//     runtime.add_system(&physics);
//     runtime.provide<eng::PhysicsSystem>(&physics);
// Bodies and fixtures are made at the first step after their component's creation step.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

class b2World;
class b2Fixture;
class b2Contact;
class b2Shape;

namespace eng {

class ContactRecorder;

// Registers RigidBody, Collider, CircleCollider, BoxCollider and PolygonCollider.
void register_physics_components();

// A collider's shape in world space, for drawing an overlay.
struct ColliderShape {
    const Collider* collider = nullptr;
    bool trigger = false;
    bool on = false;  // switched on, shown and its body enabled
    bool circle = false;
    Vec2 center;               // circles
    float radius = 0.0f;       // circles
    std::vector<Vec2> points;  // polygons and boxes, counter-clockwise
};

class PhysicsSystem : public System {
  public:
    explicit PhysicsSystem(Runtime& runtime);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    Vec2 gravity() const;
    void set_gravity(Vec2 gravity);

    void physics_step(float dt) override;
    void object_destroyed(Object& object) override;
    void scene_unloading() override;
    void scene_loaded() override;

    std::vector<ColliderShape> collider_shapes() const;
    std::size_t body_count() const;
    // For benchmarks and tests that compare with raw Box2D.
    b2World& world() { return *world_; }

  private:
    friend class RigidBody;
    friend class Collider;
    friend class ContactRecorder;
    struct Party;
    struct Event;
    struct Pair;
    struct Candidates;

    // Called from the components.
    void track(RigidBody& rb);
    void track(Collider& c);
    void apply_type(RigidBody& rb);
    void collider_changed(ColliderRecord& rec);
    void body_changed(RigidBody& rb);

    // Change notices: only what was told of a change, or hangs on a changed object, is synced.
    void touch(ColliderRecord& rec);
    void touch_body(BodyRecord& rec);
    void touch_pose(BodyRecord& rec);
    void touch_mass(BodyRecord& rec);
    template <class Record>
    void forget(const Object* object, const Record* rec);
    // True when it met any record.
    bool visit(Object& object, const Object* carrier);
    void take_notices();
    void sync_touched(float dt);

    // Before the step.
    void create_pending_bodies();
    BodyRecord* make_body(RigidBody* rb, Object& object, BodyType type);
    void destroy_body(BodyRecord& rec);
    void sync_body_fields(BodyRecord& rec);
    void apply_mass(BodyRecord& rec);
    void sync_body_pose(BodyRecord& rec, float dt);
    void sync_collider(ColliderRecord& rec);
    void resolve_owner(ColliderRecord& rec);
    void detach(ColliderRecord& rec);
    Affine2 to_body(const ColliderRecord& rec) const;
    void rebuild_shape(ColliderRecord& rec);
    void create_fixture(ColliderRecord& rec, const b2Shape& shape);
    void sync_material(ColliderRecord& rec);
    void apply_filter(ColliderRecord& rec);
    void remove_collider(ColliderRecord& rec);
    void mark_moved(BodyRecord& rec);
    void mark_query(ColliderRecord& rec);
    void refresh_lists();

    // After the step.
    void write_back();
    void refresh_listeners();
    void test_static_triggers();
    void drop_pairs_of(const ColliderRecord& rec);
    void dispatch();
    void deliver(const Party& self, const Party& other, const Event& e);
    void notify(Object& o, Contact& c, const Party& self, const Party& other, const Event& e);

    // Contact recording (from Box2D's callbacks: records only).
    void record(b2Contact* contact, bool begin);
    void record_pair(const ColliderRecord& a, const ColliderRecord& b, bool begin);
    Party party_of(const ColliderRecord& rec) const;

    Runtime& runtime_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder> recorder_;
    std::unique_ptr<Candidates> candidates_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    // The records each object carries, to find what a change notice concerns.
    struct Attached {
        std::vector<BodyRecord*> bodies;
        std::vector<ColliderRecord*> colliders;
    };
    std::unordered_map<const Object*, Attached> attached_;
    std::vector<Runtime::ObjectChange> changed_;  // scratch of the notices taken
    // Objects found with nothing attached on or below them, as of which layout_.
    std::unordered_map<const Object*, std::uint64_t> bare_;
    std::uint64_t layout_ = 0;  // bumped when records are attached or objects reparented
    std::vector<ColliderRecord*> touched_colliders_;
    std::vector<BodyRecord*> touched_bodies_;
    std::vector<BodyRecord*> carried_;  // moved by the step, with objects hung below
    std::vector<Ref<Component>> pending_bodies_;
    std::vector<Event> events_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::unique_ptr<Pair>> pairs_;
    std::uint64_t serial_ = 0;
    std::uint64_t generation_ = 0;
    bool muted_ = false;
    // Bodies that are not static, in creation order; rebuilt when types change.
    std::vector<BodyRecord*> non_static_;
    bool lists_dirty_ = false;
    // Set this step: bodies placed or switched by code, colliders changed; their trigger
    // pairings are tested after the step.
    std::vector<BodyRecord*> moved_;
    std::vector<ColliderRecord*> queried_;
    // Colliders whose objects hear trigger pairings, as of the runtime's last structure change.
    std::vector<ColliderRecord*> listeners_;
    std::uint64_t listeners_seen_ = UINT64_MAX;
    std::uint64_t listeners_generation_ = UINT64_MAX;
    // Receivers being called; a reaction may deliver again (nested), so each call keeps its part.
    std::vector<Component*> targets_scratch_;
    // Scratch of the trigger pass, kept to reuse its memory.
    std::vector<ColliderRecord*> sources_;
    std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, Pair>> found_;
};

}  // namespace eng
