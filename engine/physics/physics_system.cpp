/*
 * Runs a Box2D world beside the scene's objects. Components register through track(), and later
 * changes mostly mark records, which wait in touched lists. physics_step makes waiting bodies,
 * gathers the runtime's object changes, syncs the touched records, steps the world, writes poses
 * back to the objects and tests the trigger pairings Box2D leaves out. Contacts are stored as
 * events along the way and delivered at the end. bodies_ and colliders_ own the records;
 * components, Box2D user data and the working lists hold plain pointers to them, so removing a
 * record means clearing those first.
 */
#include "engine/physics/physics_system.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/limits.hpp"
#include "engine/physics/geometry.hpp"
#include "engine/physics/records.hpp"

namespace eng {

namespace {

// A body field set past what Box2D takes: logged and brought back in, so play goes on.
float kept_within(float value, float lo, float hi, const char* name, const Object& o, Log& log) {
    // NaN fails both comparisons and becomes `lo`; an infinity is clamped to the nearer bound.
    if (value >= lo && value <= hi) return value;
    float kept = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    log.error("RigidBody on '" + o.path() + "': " + name + " " + std::to_string(value) +
              " out of range; using " + std::to_string(kept));
    return kept;
}

// Goes through the setter so that the component's own field shows the value in use. `kept ==
// value` is false for NaN, which therefore gets written over as well.
template <class Get, class Set>
void keep_within(RigidBody& rb, Get get, Set set, float lo, float hi, const char* name, Log& log) {
    float value = (rb.*get)();
    float kept = kept_within(value, lo, hi, name, rb.object(), log);
    if (!(kept == value)) (rb.*set)(kept);
}

void keep_body_fields_within(RigidBody& rb, Log& log) {
    keep_within(rb, &RigidBody::gravity_scale, &RigidBody::set_gravity_scale, -limits::kFactor,
                limits::kFactor, "gravity_scale", log);
    keep_within(rb, &RigidBody::linear_damping, &RigidBody::set_linear_damping, 0.0f,
                limits::kFactor, "linear_damping", log);
    keep_within(rb, &RigidBody::angular_damping, &RigidBody::set_angular_damping, 0.0f,
                limits::kFactor, "angular_damping", log);
}

// Where an object out of physics' reach is put (or left), logged.
bool placeable(Vec2 position, float degrees, const Object& o, Log& log) {
    if (limits::within(position, limits::kCoordinate) && limits::within(degrees, limits::kDegrees))
        return true;
    log.error("'" + o.path() + "': position or rotation out of physics' range");
    return false;
}

// Box2D's mass would overflow past the bound; no density (or NaN) is none.
float usable_density(float density) {
    // The comparison is false for NaN, which gives 0; std::min caps an infinite density.
    return density > 0.0f ? std::min(density, limits::kMass) : 0.0f;
}

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 to_b2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 from_b2(b2Vec2 v) {
    return {v.x, v.y};
}

b2BodyType to_b2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            break;
    }
    return b2_staticBody;
}

bool parse_type(const std::string& text, BodyType& out) {
    for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
        if (text == to_string(t)) {
            out = t;
            return true;
        }
    return false;
}

// The pointer was stored by create_fixture. It holds as long as the fixture does, since records
// live in unique_ptrs and do not move when the vector grows.
ColliderRecord* record_of(b2Fixture* f) {
    return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
}

b2AABB aabb_of(const b2Fixture* f) {
    // Not GetAABB: inside SetEnabled(false) the proxies are already gone.
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    return box;
}

// The middle of the two boxes' overlap (or of the gap between them).
Vec2 middle_of(const b2Fixture* a, const b2Fixture* b) {
    // Boxes spanning 0 to 2 and 1 to 3 give lo 1, hi 2 and a middle of 1.5; spans 0 to 1 and 3 to
    // 4 give lo 3, hi 1 and 2, halfway across the gap.
    b2AABB ba = aabb_of(a), bb = aabb_of(b);
    b2Vec2 lo = b2Max(ba.lowerBound, bb.lowerBound);
    b2Vec2 hi = b2Min(ba.upperBound, bb.upperBound);
    return from_b2(0.5f * (lo + hi));
}

// Tells whether the fields that shape the fixture still match the copy taken at the last check, so
// that an unchanged collider is spared a new validity test.
bool same_inputs(const Collider& c, const ShapeInputs& in) {
    if (!(c.offset() == in.offset)) return false;
    switch (c.shape_kind()) {
        case ShapeKind::Circle:
            return static_cast<const CircleCollider&>(c).radius() == in.radius;
        case ShapeKind::Box:
            return static_cast<const BoxCollider&>(c).size() == in.size;
        case ShapeKind::Polygon:
            return static_cast<const PolygonCollider&>(c).points() == in.points;
        case ShapeKind::None:
            break;
    }
    return true;
}

// Most steps change no material: one look before the out-of-line sync.
bool same_material(const Collider& c, const ColliderRecord& rec) {
    return c.trigger() == rec.trigger && c.friction() == rec.friction &&
           c.bounciness() == rec.bounciness && c.density() == rec.density;
}

ShapeInputs read_inputs(const Collider& c) {
    ShapeInputs in;
    in.offset = c.offset();
    if (c.shape_kind() == ShapeKind::Circle)
        in.radius = static_cast<const CircleCollider&>(c).radius();
    if (c.shape_kind() == ShapeKind::Box) in.size = static_cast<const BoxCollider&>(c).size();
    if (c.shape_kind() == ShapeKind::Polygon)
        in.points = static_cast<const PolygonCollider&>(c).points();
    return in;
}

const char* shape_problem(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Circle:
            return "the radius must be above zero";
        case ShapeKind::Box:
            return "the size must be above zero both ways";
        case ShapeKind::Polygon:
            return "the points must make a convex shape of 3 to 8 distinct corners with some area";
        case ShapeKind::None:
            break;
    }
    return "no shape";
}

}  // namespace

const char* to_string(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return "dynamic";
        case BodyType::Kinematic:
            return "kinematic";
        case BodyType::Static:
            break;
    }
    return "static";
}

// ---- contact recording -------------------------------------------------------------------

struct PhysicsSystem::Party {
    // Name, tag, position and velocity are copied at the moment of contact, while the refs go
    // empty if their target is destroyed before delivery.
    Ref<Component> collider;
    Ref<Object> object;
    Ref<Object> body_object;
    std::string name;
    std::string tag;
    Vec3 position;
    Vec2 velocity;
};

struct PhysicsSystem::Event {
    bool trigger = false;
    bool begin = false;
    Party a;
    Party b;
    Vec2 point;
};

// `a` is the record with the lower serial, so one pairing has one key whichever side was met
// first.
struct PhysicsSystem::Pair {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
};

struct PhysicsSystem::Candidates : public b2QueryCallback {
    std::vector<ColliderRecord*> found;
    bool ReportFixture(b2Fixture* f) override {
        if (ColliderRecord* r = record_of(f)) found.push_back(r);
        return true;
    }
};

// Box2D's callbacks only write down what happened; game code hears it after the step.
class ContactRecorder : public b2ContactListener {
  public:
    explicit ContactRecorder(PhysicsSystem& system) : system_(system) {}
    void BeginContact(b2Contact* contact) override { system_.record(contact, true); }
    void EndContact(b2Contact* contact) override { system_.record(contact, false); }

  private:
    PhysicsSystem& system_;
};

PhysicsSystem::Party PhysicsSystem::party_of(const ColliderRecord& rec) const {
    Party p;
    Object& o = rec.collider->object();
    p.collider = ref_of<Component>(rec.collider);
    p.object = o.ref();
    // With no rigid body above, this is the collider's own object, and deliver() then skips its
    // second round.
    p.body_object = rec.owner ? rec.owner->object->ref() : o.ref();
    p.name = o.name();
    p.tag = o.tag();
    p.position = o.position();
    return p;
}

void PhysicsSystem::record(b2Contact* contact, bool begin) {
    // Set while a scene unloads and while this system is destroyed, when fixtures going away are
    // not to be heard as contacts ending.
    if (muted_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderRecord* ra = record_of(fa);
    ColliderRecord* rb = record_of(fb);
    if (!ra || !rb) return;
    Event e;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.begin = begin;
    int32 count = contact->GetManifold()->pointCount;
    // A sensor's contact has no manifold points, and one that ends by separating has lost them;
    // both fall back on the middle of the two bounding boxes. Two points at (0, 0) and (1, 0)
    // average to (0.5, 0).
    if (!e.trigger && count > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 sum(0.0f, 0.0f);
        for (int32 i = 0; i < count; ++i) sum += wm.points[i];
        e.point = from_b2((1.0f / float(count)) * sum);
    } else {
        e.point = middle_of(fa, fb);
    }
    e.a = party_of(*ra);
    e.b = party_of(*rb);
    // The bodies' own velocities, not the velocity at the point: a spinning ball is no harder hit.
    e.a.velocity = from_b2(fa->GetBody()->GetLinearVelocity());
    e.b.velocity = from_b2(fb->GetBody()->GetLinearVelocity());
    events_.push_back(std::move(e));
}

// The counterpart of record() for pairings found by test_static_triggers, where no b2Contact
// exists. Both fixtures must still be alive, as their boxes and bodies are read here.
void PhysicsSystem::record_pair(const ColliderRecord& a, const ColliderRecord& b, bool begin) {
    if (muted_) return;
    Event e;
    e.trigger = true;
    e.begin = begin;
    e.point = middle_of(a.fixture, b.fixture);
    e.a = party_of(a);
    e.b = party_of(b);
    e.a.velocity = from_b2(a.fixture->GetBody()->GetLinearVelocity());
    e.b.velocity = from_b2(b.fixture->GetBody()->GetLinearVelocity());
    events_.push_back(std::move(e));
}

// ---- construction ------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Runtime& runtime)
    : runtime_(runtime),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      recorder_(std::make_unique<ContactRecorder>(*this)),
      candidates_(std::make_unique<Candidates>()) {
    world_->SetContactListener(recorder_.get());
}

PhysicsSystem::~PhysicsSystem() {
    // Muted first and the listener taken off, so that tearing down the world reports nothing.
    muted_ = true;
    world_->SetContactListener(nullptr);
    runtime_.remove_system(this);
    if (runtime_.service<PhysicsSystem>() == this) runtime_.provide<PhysicsSystem>(nullptr);
    // Components may outlive the system; with these pointers cleared, their setters work on stored
    // fields alone.
    for (auto& b : bodies_)
        if (b->rigid) {
            b->rigid->record_ = nullptr;
            b->rigid->system_ = nullptr;
        }
    for (auto& c : colliders_) {
        c->collider->record_ = nullptr;
        c->collider->system_ = nullptr;
    }
    // Bodies still waiting have no record yet, but they point here too.
    for (auto& r : pending_bodies_)
        if (auto* rb = static_cast<RigidBody*>(r.get())) rb->system_ = nullptr;
}

Vec2 PhysicsSystem::gravity() const {
    return from_b2(world_->GetGravity());
}

void PhysicsSystem::set_gravity(Vec2 gravity) {
    if (!limits::within(gravity, limits::kSpeed)) {
        runtime_.log().error("gravity out of range; kept as it was");
        return;
    }
    world_->SetGravity(to_b2(gravity));
}

std::size_t PhysicsSystem::body_count() const {
    return std::size_t(world_->GetBodyCount());
}

void PhysicsSystem::track(RigidBody& rb) {
    // system_ doubles as the mark of being registered, so a second call adds nothing. The body is
    // made at the next step, when fields set after awake are in place too.
    if (rb.system_) return;
    rb.system_ = this;
    pending_bodies_.push_back(ref_of<Component>(&rb));
}

void PhysicsSystem::track(Collider& c) {
    // Unlike a rigid body, a collider gets its record at once, marked dirty; its owner and fixture
    // are settled by sync_collider in the next step.
    if (c.system_ || c.shape_kind() == ShapeKind::None) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->serial = ++serial_;
    rec->collider = &c;
    c.system_ = this;
    c.record_ = rec.get();
    attached_[&c.object()].colliders.push_back(rec.get());
    // Something now hangs on this object, so take_notices must stop skipping objects it had found
    // bare.
    ++layout_;
    touch(*rec);
    colliders_.push_back(std::move(rec));
}

// ---- bodies ------------------------------------------------------------------------------

BodyRecord* PhysicsSystem::make_body(RigidBody* rb, Object& object, BodyType type) {
    auto rec = std::make_unique<BodyRecord>();
    rec->serial = ++serial_;
    rec->rigid = rb;
    rec->object = &object;
    rec->type = type;
    Vec3 p = object.position();
    float rot = object.rotation();
    // Out of range, the body starts at the origin without rotation.
    if (!placeable(p.xy(), rot, object, runtime_.log())) {
        p = {};
        rot = 0.0f;
    }
    // The placement last agreed between object and body; sync_body_pose compares against it to
    // tell a move by game code from the step's own write-back.
    rec->pose_position = p.xy();
    rec->pose_rotation = rot;
    rec->enabled = object.shown();

    b2BodyDef def;
    def.type = to_b2(type);
    def.position = {p.x, p.y};
    def.angle = rot * kDegToRad;
    def.enabled = rec->enabled;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    if (rb) {
        // Runs before the definition copies the fields, or a value out of range would reach Box2D.
        keep_body_fields_within(*rb, runtime_.log());
        def.linearVelocity = to_b2(rb->pending_velocity_);
        def.angularVelocity = rb->pending_angular_ * kDegToRad;
        def.linearDamping = rec->linear_damping = rb->linear_damping_;
        def.angularDamping = rec->angular_damping = rb->angular_damping_;
        def.gravityScale = rec->gravity_scale = rb->gravity_scale_;
        def.fixedRotation = rec->fixed_rotation = rb->fixed_rotation_;
        // Also false for NaN. The 1 is written back to the component, so that field and record
        // agree and later syncs see no change.
        if (rb->mass_ > 0.0f) {
            rec->mass = rb->mass_;
        } else {
            runtime_.log().error("RigidBody on '" + object.path() +
                                 "': mass must be above zero; using 1");
            rb->mass_ = rec->mass = 1.0f;
        }
    }
    rec->body = world_->CreateBody(&def);
    if (rb && !(rb->pending_force_ == Vec2{}))
        rec->body->ApplyForceToCenter(to_b2(rb->pending_force_), true);
    // A new rigid body's fields are looked at in its first step, like any written since.
    rec->fields_dirty = rb != nullptr;
    bodies_.push_back(std::move(rec));
    BodyRecord& made = *bodies_.back();
    attached_[&object].bodies.push_back(&made);
    ++layout_;
    touch_mass(made);
    lists_dirty_ = true;
    // Counts as moved so that test_static_triggers looks at a body that appears on top of a
    // trigger.
    mark_moved(made);
    return &made;
}

void PhysicsSystem::create_pending_bodies() {
    if (pending_bodies_.empty()) return;
    std::vector<Ref<Component>> pending;
    pending.swap(pending_bodies_);
    for (auto& r : pending) {
        auto* rb = static_cast<RigidBody*>(r.get());
        // Since awake the ref may have gone empty, or its object may be on the way out.
        if (!rb || rb->object().destroying() || rb->record_) continue;
        BodyType type = BodyType::Dynamic;
        if (!parse_type(rb->body_, type)) {
            runtime_.log().error("RigidBody on '" + rb->object().path() + "': unknown body '" +
                                 rb->body_ + "'; using dynamic");
            rb->body_ = to_string(type);
        }
        BodyRecord* rec = make_body(rb, rb->object(), type);
        rb->record_ = rec;
        rb->pending_velocity_ = {};
        rb->pending_angular_ = 0.0f;
        rb->pending_force_ = {};
        // A new rigid body can become the owner of colliders below it, which changes who hears
        // their triggers, so refresh_listeners must run again.
        ++generation_;
        // Colliders on it and below may belong to it now.
        visit(rb->object(), nullptr);
    }
}

void PhysicsSystem::destroy_body(BodyRecord& rec) {
    // Collected before anything is destroyed, since the steps below need `owner` intact and then
    // clear it.
    std::vector<ColliderRecord*> owned;
    for (auto& c : colliders_)
        if (c->owner == &rec) owned.push_back(c.get());
    // Pairings end while the fixtures still exist, as record_pair reads their boxes and
    // velocities.
    for (ColliderRecord* c : owned)
        if (c->fixture) drop_pairs_of(*c);
    // End contacts come synchronously from here, while the records are still whole.
    world_->DestroyBody(rec.body);
    for (ColliderRecord* c : owned) {
        c->fixture = nullptr;
        c->owner = nullptr;
        // Left without a body: another is found (or made) before the next step.
        touch(*c);
    }
    if (rec.rigid) {
        rec.rigid->record_ = nullptr;
        ++generation_;
    }
    // These lists hold plain pointers, which would dangle once bodies_ lets the record go;
    // non_static_ is rebuilt through lists_dirty_ at the next step.
    std::erase(moved_, &rec);
    std::erase(touched_bodies_, &rec);
    forget(rec.object, &rec);
    lists_dirty_ = true;
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [&](const std::unique_ptr<BodyRecord>& b) { return b.get() == &rec; });
    if (it != bodies_.end()) bodies_.erase(it);
}

void PhysicsSystem::apply_type(RigidBody& rb) {
    if (rb.record_ && !world_->IsLocked()) sync_body_fields(*rb.record_);
}

void PhysicsSystem::sync_body_fields(BodyRecord& rec) {
    RigidBody& rb = *rec.rigid;
    b2Body* b = rec.body;
    rec.fields_dirty = false;
    // The record keeps what Box2D was last given, so a field that differs from it is one to pass
    // on.
    if (rb.body_ != to_string(rec.type)) {
        BodyType type;
        if (!parse_type(rb.body_, type)) {
            runtime_.log().error("RigidBody on '" + rb.object().path() + "': unknown body '" +
                                 rb.body_ + "'; kept " + to_string(rec.type));
            rb.body_ = to_string(rec.type);
        } else {
            rec.type = type;
            rec.moving = false;
            // SetType makes Box2D work the mass out anew from densities, hence touch_mass; the
            // list of non-static bodies and the trigger pairings depend on the type as well.
            b->SetType(to_b2(type));
            touch_mass(rec);
            lists_dirty_ = true;
            mark_moved(rec);
        }
    }
    if (rb.mass_ != rec.mass) {
        if (rb.mass_ > 0.0f) {
            rec.mass = rb.mass_;
            touch_mass(rec);
        } else {
            runtime_.log().error("RigidBody on '" + rb.object().path() +
                                 "': mass must be above zero; kept " + std::to_string(rec.mass));
            rb.mass_ = rec.mass;
        }
    }
    keep_body_fields_within(rb, runtime_.log());
    if (rb.gravity_scale_ != rec.gravity_scale)
        b->SetGravityScale(rec.gravity_scale = rb.gravity_scale_);
    if (rb.linear_damping_ != rec.linear_damping)
        b->SetLinearDamping(rec.linear_damping = rb.linear_damping_);
    if (rb.angular_damping_ != rec.angular_damping)
        b->SetAngularDamping(rec.angular_damping = rb.angular_damping_);
    if (rb.fixed_rotation_ != rec.fixed_rotation) {
        // Box2D recomputes the mass from density here, wiping the scene's mass until apply_mass
        // runs.
        b->SetFixedRotation(rec.fixed_rotation = rb.fixed_rotation_);
        touch_mass(rec);
    }
    // Done here and not left to sync_touched, because apply_type can call this between steps.
    if (rec.mass_dirty) apply_mass(rec);
}

// The scene's mass wins over the one Box2D derives from density; the inertia keeps its shape.
void PhysicsSystem::apply_mass(BodyRecord& rec) {
    rec.mass_dirty = false;
    // Other types have no mass in Box2D, and the bodies made without a RigidBody are static.
    if (rec.type != BodyType::Dynamic || !rec.rigid) return;
    b2Body* b = rec.body;
    // Starts from Box2D's own figures, so the scaling does not pile up over repeated calls.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // md.I is taken about the body's origin, so the centre's share, mass times squared distance,
    // comes off before scaling and goes back on with the new mass. With mass 2, centre (1, 0),
    // inertia 5 and a scene mass of 6, k is 3, central is (5 - 2) * 3 = 9 and the new inertia is 9
    // + 6 = 15.
    float d = b2Dot(md.center, md.center);
    float k = md.mass > 0.0f ? rec.mass / md.mass : 1.0f;
    float central = (md.I - md.mass * d) * k;
    md.mass = rec.mass;
    if (central > 0.0f) {
        // Far from the origin a small inertia would vanish in rounding; Box2D aborts on that.
        central = std::max(central, 1e-4f * md.mass * d);
        md.I = central + md.mass * d;
    } else {
        // No inertia of its own, as with fixed rotation: zero has Box2D keep the body from
        // turning.
        md.I = 0.0f;
    }
    b->SetMassData(&md);
}

void PhysicsSystem::sync_body_pose(BodyRecord& rec, float dt) {
    rec.pose_dirty = false;
    Object& o = *rec.object;
    bool shown = o.shown();
    // Hiding the object switches the body off, and Box2D ends its contacts inside this call;
    // mark_moved has its trigger pairings looked at again.
    if (shown != rec.enabled) {
        rec.enabled = shown;
        rec.body->SetEnabled(shown);
        mark_moved(rec);
    }
    Vec2 pos = o.position().xy();
    float rot = o.rotation();
    // Equal to what write_back stored: nothing else moved the object, and the body keeps its own
    // position, untouched by conversion.
    if (pos == rec.pose_position && rot == rec.pose_rotation) return;
    // Left where it was; the object is put back with the next write-back.
    if (!placeable(pos, rot, o, runtime_.log())) return;
    rec.pose_position = pos;
    rec.pose_rotation = rot;
    b2Body* b = rec.body;
    b2Vec2 target = to_b2(pos);
    float angle = rot * kDegToRad;
    if (rec.type == BodyType::Kinematic && rec.enabled && dt > 0.0f) {
        // Carried there by velocity so the step sees the motion: it pushes and reports its speed.
        rec.moving = true;
        rec.target = target;
        rec.target_angle = angle;
        // The velocities the game gave the body; physics_step puts them back after the step.
        rec.saved_velocity = b->GetLinearVelocity();
        rec.saved_angular = b->GetAngularVelocity();
        // The shorter way round: from 350 to 10 degrees, the difference of -340 becomes +20.
        float turn = std::remainder(angle - b->GetAngle(), 2.0f * b2_pi);
        // Covers the distance within this one step: 0.1 units with a dt of 0.02 is a speed of 5.
        b->SetLinearVelocity((1.0f / dt) * (target - b->GetPosition()));
        b->SetAngularVelocity(turn / dt);
        b->SetAwake(true);
        return;
    }
    // Other bodies jump there. A dynamic one is woken, or it could hang asleep where it was put.
    b->SetTransform(target, angle);
    if (rec.type == BodyType::Dynamic) b->SetAwake(true);
    mark_moved(rec);
}

// ---- colliders ---------------------------------------------------------------------------

void PhysicsSystem::sync_collider(ColliderRecord& rec) {
    rec.dirty = false;
    Collider& c = *rec.collider;
    Object& o = c.object();
    // Owner first: the shape is made in the owner's frame and depends on how far up it sits.
    resolve_owner(rec);
    rec.shown = o.shown();
    bool inputs_changed = !rec.checked || !same_inputs(c, rec.inputs);
    if (inputs_changed) {
        rec.checked = true;
        rec.inputs = read_inputs(c);
        BodyShape probe;
        // Tried unscaled, to tell wrong fields from an object scaled to nothing, which
        // rebuild_shape treats as a passing state. `reported` keeps a run of wrong values to one
        // log entry: a radius of 0 and then -1 is logged once, and again only after a good value
        // came between.
        rec.inputs_valid = make_shape(c.shape_kind(), rec.inputs, Affine2{}, 1.0f, probe);
        if (!rec.inputs_valid && !rec.reported)
            runtime_.log().error(c.class_info().name + " on '" + o.path() +
                                 "': " + shape_problem(c.shape_kind()) + "; it has no collider");
        rec.reported = !rec.inputs_valid;
    }
    rebuild_shape(rec);
    if (!rec.fixture) return;
    if (!same_material(c, rec)) sync_material(rec);
    // A fixture that is disabled, hidden or scaled to nothing stays on its body with its filter
    // shut, so coming back needs no new one.
    bool on = c.enabled() && rec.shown && !rec.degenerate;
    if (on != rec.on) {
        rec.on = on;
        apply_filter(rec);
    }
}

void PhysicsSystem::resolve_owner(ColliderRecord& rec) {
    Object& o = rec.collider->object();
    BodyRecord* owner = nullptr;
    std::size_t depth = 0;
    // Climbs to the nearest rigid body that has a Box2D body. One still waiting in pending_bodies_
    // is passed over, and the colliders below it are touched again when it is made. On the object
    // itself depth is 0, on its grandparent 2.
    for (Object* p = &o; p; p = p->parent(), ++depth) {
        RigidBody* rb = p->get<RigidBody>();
        if (rb && rb->record_) {
            owner = rb->record_;
            break;
        }
    }
    if (!owner) {
        depth = 0;
        if (rec.owner && rec.owner->own_of == rec.collider) owner = rec.owner;
    }
    if (owner == rec.owner && rec.owner) {
        // The same owner may sit at another depth once an object was put in between, and to_body
        // walks by depth.
        rec.owner_depth = depth;
        return;
    }
    // Comes before the new owner is set, since detach() works on the old one and may destroy it.
    detach(rec);
    if (!owner) {
        owner = make_body(nullptr, o, BodyType::Static);
        owner->own_of = rec.collider;
    }
    rec.owner = owner;
    rec.owner_depth = depth;
}

void PhysicsSystem::detach(ColliderRecord& rec) {
    BodyRecord* owner = rec.owner;
    if (!owner) return;
    if (rec.fixture) {
        drop_pairs_of(rec);
        owner->body->DestroyFixture(rec.fixture);
        rec.fixture = nullptr;
        touch_mass(*owner);
    }
    // Cleared before destroy_body, which would otherwise count this collider among the owned and
    // touch it again.
    rec.owner = nullptr;
    if (owner->own_of == rec.collider) destroy_body(*owner);
}

// The collider object's local space mapped into its body's frame.
Affine2 PhysicsSystem::to_body(const ColliderRecord& rec) const {
    // Folds in the placement of each object from the collider's up to, but not including, the
    // body's. The body's own position and rotation are left out because Box2D applies them; its
    // scale is unknown to Box2D and goes on last. A collider one level down at (1, 0), under a
    // body scaled by 2, lands at (2, 0).
    Affine2 m;
    const Object* p = &rec.collider->object();
    for (std::size_t i = 0; i < rec.owner_depth && p; ++i, p = p->parent()) {
        Vec3 s = p->local_scale();
        m = Affine2::trs(p->local_position().xy(), p->local_rotation(), {s.x, s.y}) * m;
    }
    Vec2 s = p ? p->world_scale() : Vec2{1.0f, 1.0f};
    Affine2 scale{s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f};
    return scale * m;
}

void PhysicsSystem::rebuild_shape(ColliderRecord& rec) {
    if (!rec.inputs_valid || !rec.owner) return;
    Collider& c = *rec.collider;
    Vec2 ws = c.object().world_scale();
    // A circle cannot be stretched, so the larger axis counts: a scale of (2, -3) gives 3.
    float radius_scale = std::max(std::fabs(ws.x), std::fabs(ws.y));
    BodyShape shape;
    if (!make_shape(c.shape_kind(), rec.inputs, to_body(rec), radius_scale, shape)) {
        if (shape.oversized && !rec.degenerate)
            runtime_.log().error("collider on '" + c.object().path() +
                                 "': too big for physics; off until it shrinks");
        // Scaled down to nothing, or too big: off until it has a size physics can take.
        rec.degenerate = true;
        return;
    }
    rec.degenerate = false;
    if (!rec.fixture) {
        create_fixture(rec, shape.shape());
        return;
    }
    b2Shape* current = rec.fixture->GetShape();
    if (same_shape(*current, shape.shape())) return;
    // In place, so contacts going on carry on rather than begin again.
    if (shape.circle)
        *static_cast<b2CircleShape*>(current) = shape.circle_shape;
    else
        *static_cast<b2PolygonShape*>(current) = shape.polygon_shape;
    b2Body* b = rec.owner->body;
    // Setting the same transform again makes Box2D refresh the fixture's bounds in its broad
    // phase, which changing the shape alone does not.
    b->SetTransform(b->GetPosition(), b->GetAngle());
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    touch_mass(*rec.owner);
    mark_query(rec);
}

void PhysicsSystem::create_fixture(ColliderRecord& rec, const b2Shape& shape) {
    Collider& c = *rec.collider;
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = rec.friction = c.friction();
    def.restitution = rec.bounciness = c.bounciness();
    rec.density = c.density();
    def.density = usable_density(c.density());
    def.isSensor = rec.trigger = c.trigger();
    rec.on = c.enabled() && rec.shown;
    // A mask of 0 collides with nothing; later switches go through apply_filter.
    if (!rec.on) def.filter.maskBits = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    rec.fixture = rec.owner->body->CreateFixture(&def);
    touch_mass(*rec.owner);
    mark_query(rec);
}

void PhysicsSystem::sync_material(ColliderRecord& rec) {
    Collider& c = *rec.collider;
    b2Fixture* f = rec.fixture;
    if (c.trigger() != rec.trigger) {
        f->SetSensor(rec.trigger = c.trigger());
        mark_query(rec);
    }
    if (c.friction() != rec.friction || c.bounciness() != rec.bounciness) {
        f->SetFriction(rec.friction = c.friction());
        f->SetRestitution(rec.bounciness = c.bounciness());
        // Friction and restitution were mixed into existing contacts when those were made, so they
        // must be reset there to take effect now.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
                e->contact->ResetFriction();
                e->contact->ResetRestitution();
            }
    }
    if (c.density() != rec.density) {
        rec.density = c.density();
        // SetDensity alone leaves the body's mass as it was; apply_mass brings the new density in.
        f->SetDensity(usable_density(c.density()));
        touch_mass(*rec.owner);
    }
}

void PhysicsSystem::apply_filter(ColliderRecord& rec) {
    // Box2D has no per-fixture switch; a fixture that accepts nothing is off.
    b2Filter filter;
    if (!rec.on) filter.maskBits = 0;
    // Box2D checks standing contacts again after this and, at the next step, drops those the mask
    // no longer admits.
    rec.fixture->SetFilterData(filter);
    mark_query(rec);
}

void PhysicsSystem::remove_collider(ColliderRecord& rec) {
    // Detached while the record is still whole, as ending pairings and contacts reads it; the list
    // entries go next and the record last.
    detach(rec);
    std::erase(queried_, &rec);
    std::erase(touched_colliders_, &rec);
    forget(&rec.collider->object(), &rec);
    rec.collider->record_ = nullptr;
    auto it =
        std::find_if(colliders_.begin(), colliders_.end(),
                     [&](const std::unique_ptr<ColliderRecord>& c) { return c.get() == &rec; });
    if (it != colliders_.end()) colliders_.erase(it);
}

// ---- change notices ----------------------------------------------------------------------

void PhysicsSystem::touch(ColliderRecord& rec) {
    if (rec.dirty) return;
    // `dirty` means already in the list, which keeps a record from being queued twice.
    rec.dirty = true;
    touched_colliders_.push_back(&rec);
}

void PhysicsSystem::touch_body(BodyRecord& rec) {
    if (rec.touched) return;
    rec.touched = true;
    touched_bodies_.push_back(&rec);
}

void PhysicsSystem::touch_pose(BodyRecord& rec) {
    rec.pose_dirty = true;
    touch_body(rec);
}

void PhysicsSystem::touch_mass(BodyRecord& rec) {
    rec.mass_dirty = true;
    touch_body(rec);
}

void PhysicsSystem::collider_changed(ColliderRecord& rec) {
    touch(rec);
}

void PhysicsSystem::body_changed(RigidBody& rb) {
    // Before the body is made there is nothing to mark: make_body reads the fields itself.
    if (!rb.record_) return;
    rb.record_->fields_dirty = true;
    touch_body(*rb.record_);
}

template <class Record>
void PhysicsSystem::forget(const Object* object, const Record* rec) {
    auto it = attached_.find(object);
    if (it == attached_.end()) return;
    Attached& a = it->second;
    if constexpr (std::is_same_v<Record, BodyRecord>)
        std::erase(a.bodies, rec);
    else
        std::erase(a.colliders, rec);
    // Empty entries are dropped because visit() takes a found entry to mean that something is
    // attached.
    if (a.bodies.empty() && a.colliders.empty()) attached_.erase(it);
}

// What hangs on the object and below it. Below a `carrier` whose placement alone changed, the
// colliders of its bodies ride along unchanged; its bodies are not visited.
bool PhysicsSystem::visit(Object& object, const Object* carrier) {
    bool met = false;
    if (auto it = attached_.find(&object); it != attached_.end()) {
        met = true;
        for (BodyRecord* b : it->second.bodies)
            if (b->object != carrier) touch_pose(*b);
        for (ColliderRecord* c : it->second.colliders)
            if (!carrier || !c->owner || c->owner->object != carrier) touch(*c);
    }
    for (Object* child : object.children()) met |= visit(*child, carrier);
    return met;
}

void PhysicsSystem::take_notices() {
    runtime_.take_changed_objects(changed_);
    for (const Runtime::ObjectChange& change : changed_) {
        Object& o = *change.object;
        if (change.reshaped) {
            // A parent may have changed: what is below which object is known no more.
            ++layout_;
            visit(o, nullptr);
            continue;
        }
        // Moved every frame with nothing of physics below (the camera, the interface): skipped
        // until something is attached or anything is reparented.
        auto bare = bare_.find(&o);
        if (bare != bare_.end() && bare->second == layout_) continue;
        bool met = false;
        // visit() passes over the bodies of its carrier, so those on the moved object itself are
        // marked here.
        if (auto it = attached_.find(&o); it != attached_.end())
            for (BodyRecord* b : it->second.bodies) met = true, touch_pose(*b);
        met |= visit(o, &o);
        // Stamped with layout_, so the entry lapses by itself at the next attachment or
        // reparenting.
        if (!met) bare_[&o] = layout_;
    }
}

// ---- the step ----------------------------------------------------------------------------

void PhysicsSystem::mark_moved(BodyRecord& rec) {
    // The flag mirrors membership of moved_ and is cleared with it near the end of the step.
    if (!rec.moved) moved_.push_back(&rec);
    rec.moved = true;
}

void PhysicsSystem::mark_query(ColliderRecord& rec) {
    if (!rec.query) queried_.push_back(&rec);
    rec.query = true;
}

void PhysicsSystem::refresh_lists() {
    if (!lists_dirty_) return;
    lists_dirty_ = false;
    non_static_.clear();
    for (auto& b : bodies_)
        if (b->type != BodyType::Static) non_static_.push_back(b.get());
}

namespace {

// In creation order, as a walk over every record would meet them.
template <class Record>
void by_creation(std::vector<Record*>& list) {
    // Serials rise with creation, so the order of work, and of the events it raises, does not
    // depend on which change was noticed first.
    std::sort(list.begin(), list.end(),
              [](const Record* a, const Record* b) { return a->serial < b->serial; });
}

}  // namespace

void PhysicsSystem::sync_touched(float dt) {
    // Three passes: body types and fields first, then colliders, which can change owners and
    // fixtures, and masses and poses last, because fixture changes make Box2D recompute mass. The
    // first two walk by index, as a list may grow on the way.
    by_creation(touched_bodies_);
    for (std::size_t i = 0; i < touched_bodies_.size(); ++i) {
        BodyRecord& b = *touched_bodies_[i];
        if (b.fields_dirty && b.rigid) sync_body_fields(b);
    }
    // Syncing may make or drop own static bodies: those join the lists as it goes.
    by_creation(touched_colliders_);
    for (std::size_t i = 0; i < touched_colliders_.size(); ++i)
        sync_collider(*touched_colliders_[i]);
    touched_colliders_.clear();
    by_creation(touched_bodies_);
    for (BodyRecord* b : touched_bodies_) {
        b->touched = false;
        if (b->mass_dirty) apply_mass(*b);
        if (b->pose_dirty) sync_body_pose(*b, dt);
    }
    touched_bodies_.clear();
}

void PhysicsSystem::physics_step(float dt) {
    // Bodies come before notices and syncing, so that colliders find their owners in this same
    // step.
    create_pending_bodies();
    take_notices();
    sync_touched(dt);
    refresh_lists();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    // Before the trigger test, which needs carried bodies at their exact targets.
    write_back();
    test_static_triggers();
    // Comes after the trigger test, which reads `moving`; the body then gets back the velocity it
    // had before being carried.
    for (BodyRecord* b : non_static_)
        if (b->moving) {
            b->moving = false;
            b->body->SetLinearVelocity(b->saved_velocity);
            b->body->SetAngularVelocity(b->saved_angular);
        }
    for (BodyRecord* b : moved_) b->moved = false;
    moved_.clear();
    for (ColliderRecord* c : queried_) c->query = false;
    queried_.clear();
    // Last, since handlers may move, retype or destroy things: their marks belong to the next step
    // and must not be wiped by the clearing above.
    dispatch();
}

void PhysicsSystem::write_back() {
    carried_.clear();
    for (BodyRecord* rec : non_static_) {
        b2Body* b = rec->body;
        if (rec->moving) {
            // Settles the rounding left from travelling by velocity; the object is already there.
            b->SetTransform(rec->target, rec->target_angle);
            continue;
        }
        if (rec->type == BodyType::Static || !rec->enabled || !b->IsAwake()) continue;
        Object& o = *rec->object;
        b2Vec2 p = b->GetPosition();
        float degrees = b->GetAngle() * kRadToDeg;
        if (o.parent()) {
            o.set_position({p.x, p.y, o.position().z});
            o.set_rotation(degrees);
            // Read back through the parent's matrices, not copied from the body: rounding would
            // otherwise look like a move by the game at the next step.
            rec->pose_position = o.position().xy();
            rec->pose_rotation = o.rotation();
        } else {
            // A root's world placement is its local one: no matrices.
            o.set_local_position({p.x, p.y, o.local_position().z});
            o.set_local_rotation(degrees);
            rec->pose_position = {p.x, p.y};
            rec->pose_rotation = degrees;
        }
        if (!o.children().empty()) carried_.push_back(rec);
    }
    // The notices of these writes are the step's own: only what hangs below on other bodies
    // has to follow.
    runtime_.take_changed_objects(changed_);
    for (BodyRecord* rec : carried_)
        for (Object* child : rec->object->children()) visit(*child, rec->object);
}

// ---- trigger pairings Box2D does not report ----------------------------------------------

namespace {

bool testable(const ColliderRecord& r) {
    // Pairs with a dynamic body make Box2D contacts and arrive through record(); testing them here
    // would report them twice.
    return r.fixture && r.on && r.owner && r.owner->enabled && r.owner->type != BodyType::Dynamic;
}

bool overlapping(const ColliderRecord& a, const ColliderRecord& b) {
    return b2TestOverlap(a.fixture->GetShape(), 0, b.fixture->GetShape(), 0,
                         a.owner->body->GetTransform(), b.owner->body->GetTransform());
}

// Neither moved nor changed this step: its pairings hold as they were. Every change that can
// end one (switched off, hidden, reshaped, retyped, moved) marks the collider or its body.
bool still(const ColliderRecord& r) {
    const BodyRecord* b = r.owner;
    // `query` covers a change to the collider, `moved` and `moving` one to its body; an awake
    // kinematic body may be travelling by its own velocity.
    return !r.query && b && !b->moved && !b->moving &&
           !(b->type == BodyType::Kinematic && b->body->IsAwake());
}

bool pairable(const ColliderRecord& a, const ColliderRecord& b) {
    return testable(a) && testable(b) && a.owner != b.owner && (a.trigger || b.trigger);
}

}  // namespace

namespace {

bool hears_triggers(const Object& o) {
    for (const auto& c : o.components())
        if (c->alive() && (c->class_info().callbacks & (kTriggerEnter | kTriggerExit))) return true;
    return false;
}

}  // namespace

// Who hears trigger pairings changes only with components added or destroyed, or a collider
// moving to another body.
void PhysicsSystem::refresh_listeners() {
    if (listeners_seen_ == runtime_.structure_changes() && listeners_generation_ == generation_)
        return;
    listeners_seen_ = runtime_.structure_changes();
    listeners_generation_ = generation_;
    listeners_.clear();
    for (auto& c : colliders_) {
        ColliderRecord& r = *c;
        const Object& o = r.collider->object();
        const Object* body = r.owner ? r.owner->object : nullptr;
        // deliver() also tells the body's object, so a component there that handles triggers makes
        // the body's colliders listen.
        bool listens = hears_triggers(o) || (body && body != &o && hears_triggers(*body));
        // One that starts hearing while already overlapping hears the pairing begin.
        if (listens && !r.listens) mark_query(r);
        r.listens = listens;
        if (listens) listeners_.push_back(&r);
    }
}

void PhysicsSystem::test_static_triggers() {
    // Comes first because a collider that starts to listen is added to queried_, which is copied
    // below.
    refresh_listeners();
    // A pairing nobody hears needs no test.
    if (listeners_.empty() && pairs_.empty()) return;
    // Sources are the colliders changed in this step plus those of non-dynamic bodies that moved
    // or may be moving; a new pairing needs one side among them. A collider may be listed twice.
    sources_ = queried_;
    auto add_fixtures = [&](const BodyRecord& b) {
        for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext())
            if (ColliderRecord* r = record_of(f)) sources_.push_back(r);
    };
    for (const BodyRecord* b : non_static_)
        if (b->type == BodyType::Kinematic && (b->moving || b->body->IsAwake())) add_fixtures(*b);
    for (const BodyRecord* b : moved_)
        if (b->type != BodyType::Dynamic) add_fixtures(*b);

    found_.clear();
    auto consider = [&](ColliderRecord& r, ColliderRecord& other) {
        if (&other == &r || !(r.listens || other.listens) || !pairable(r, other) ||
            !overlapping(r, other))
            return;
        // Serials 7 and 3 give the key (3, 7) from either side, so a pairing met twice is caught
        // by pairs_.count below.
        bool low = r.serial < other.serial;
        Pair p{low ? &r : &other, low ? &other : &r};
        found_.push_back({{p.a->serial, p.b->serial}, p});
    };
    for (ColliderRecord* rp : sources_) {
        ColliderRecord& r = *rp;
        if (!testable(r)) continue;
        if (!r.listens) {
            // Its pairings count only with those that hear them: few, so each is tried.
            for (ColliderRecord* l : listeners_) consider(r, *l);
            continue;
        }
        candidates_->found.clear();
        world_->QueryAABB(candidates_.get(), aabb_of(r.fixture));
        for (ColliderRecord* other : candidates_->found) consider(r, *other);
    }
    // Ends come before begins. A pairing between two colliders that stayed still is kept without a
    // geometry test; the others are tested afresh, and an end is recorded while both fixtures
    // exist.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = *it->second;
        if ((still(*p.a) && still(*p.b)) || (pairable(*p.a, *p.b) && overlapping(*p.a, *p.b))) {
            ++it;
            continue;
        }
        record_pair(*p.a, *p.b, false);
        it = pairs_.erase(it);
    }
    // The broad phase reports in no set order; sorting by serials makes the begins come in a
    // repeatable one.
    std::sort(found_.begin(), found_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, p] : found_) {
        if (pairs_.count(key)) continue;
        pairs_.emplace(key, std::make_unique<Pair>(p));
        record_pair(*p.a, *p.b, true);
    }
}

void PhysicsSystem::drop_pairs_of(const ColliderRecord& rec) {
    // Must run before the fixture is destroyed, so that pairs_ keeps no collider without one and
    // the exit can still be recorded.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = *it->second;
        if (p.a != &rec && p.b != &rec) {
            ++it;
            continue;
        }
        record_pair(*p.a, *p.b, false);
        it = pairs_.erase(it);
    }
}

// ---- delivery ----------------------------------------------------------------------------

// Each receiver reads the parties afresh: one destroyed by an earlier receiver reads as none.
void PhysicsSystem::notify(Object& o, Contact& c, const Party& self, const Party& other,
                           const Event& e) {
    // The scratch list works as a stack: this call uses the part from `from` up and trims it at
    // the end, so a call made from within a handler can add its own above.
    std::vector<Component*>& targets = targets_scratch_;
    std::size_t from = targets.size();
    for (const auto& comp : o.components())
        if (comp->active()) targets.push_back(comp.get());
    for (std::size_t i = from; i < targets.size(); ++i) {
        Component* t = targets[i];
        // An earlier handler may have switched this one off.
        if (!t->active()) continue;
        c.other = other.object.get();
        c.other_collider = other.collider.get();
        c.self_collider = self.collider.get();
        if (e.trigger)
            e.begin ? t->on_trigger_enter(c) : t->on_trigger_exit(c);
        else
            e.begin ? t->on_collision_begin(c) : t->on_collision_end(c);
    }
    targets.resize(from);
}

void PhysicsSystem::deliver(const Party& self, const Party& other, const Event& e) {
    Object* obj = self.object.get();
    if (!obj || obj->destroying()) return;
    Contact c;
    c.other_name = other.name;
    c.other_tag = other.tag;
    c.other_position = other.position;
    c.point = e.point;
    // Seen from the receiver: (3, 0) against (-1, 0) gives (4, 0), and the other side hears (-4,
    // 0).
    c.relative_velocity = self.velocity - other.velocity;
    notify(*obj, c, self, other, e);
    Object* body_obj = self.body_object.get();
    // A collider on a child tells the child first, then the body's object; on the body's own
    // object one round is enough.
    if (body_obj && body_obj != obj && !body_obj->destroying())
        notify(*body_obj, c, self, other, e);
}

void PhysicsSystem::dispatch() {
    // Reactions may add events (a type change ends contacts at once); they come in turn.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // Copied, because a handler that adds an event can make the vector reallocate under a
        // reference.
        Event e = events_[i];
        deliver(e.a, e.b, e);
        deliver(e.b, e.a, e);
    }
    events_.clear();
}

// ---- lifetime ----------------------------------------------------------------------------

void PhysicsSystem::object_destroyed(Object& object) {
    // Colliders go first: destroy_body would otherwise touch them and set them waiting for a new
    // body just before their removal.
    for (const auto& comp : object.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (c && c->record_ && c->system_ == this) remove_collider(*c->record_);
    }
    for (const auto& comp : object.components()) {
        auto* rb = dynamic_cast<RigidBody*>(comp.get());
        if (rb && rb->record_ && rb->system_ == this) destroy_body(*rb->record_);
    }
}

void PhysicsSystem::scene_unloading() {
    // Stays on until scene_loaded, so fixtures removed in between raise no exit events.
    muted_ = true;
}

void PhysicsSystem::scene_loaded() {
    muted_ = false;
    // Objects of the old scene are gone; their addresses may come back.
    bare_.clear();
    events_.clear();
    // Loads with no step between them leave bodies of the old scene waiting to be made.
    std::erase_if(pending_bodies_, [](const Ref<Component>& r) { return !r; });
}

// ---- overlay -----------------------------------------------------------------------------

std::vector<ColliderShape> PhysicsSystem::collider_shapes() const {
    std::vector<ColliderShape> out;
    for (const auto& rec : colliders_) {
        if (!rec->fixture) continue;
        const b2Transform& xf = rec->owner->body->GetTransform();
        ColliderShape s;
        s.collider = rec->collider;
        s.trigger = rec->fixture->IsSensor();
        s.on = rec->on && rec->owner->enabled;
        const b2Shape* shape = rec->fixture->GetShape();
        if (shape->m_type == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            s.circle = true;
            // Shapes are stored in the body's frame; b2Mul brings them into the world.
            s.center = from_b2(b2Mul(xf, circle->m_p));
            s.radius = circle->m_radius;
        } else {
            const auto* poly = static_cast<const b2PolygonShape*>(shape);
            for (int32 i = 0; i < poly->m_count; ++i)
                s.points.push_back(from_b2(b2Mul(xf, poly->m_vertices[i])));
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace eng
