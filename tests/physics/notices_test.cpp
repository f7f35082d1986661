// The physics looks again only at what it was told of: every way a collider's world shape can
// change has to reach it, also from an ancestor, a field written by name, or a step's own move.
#include "physics_fixture.hpp"

namespace test {
namespace {

using namespace eng;

struct World {
    Object* root;      // no body: a plain holder
    Object* holder;    // under root, holds the collider
    BoxCollider* box;  // a 1x1 box, with no body of its own to begin with
};

struct NoticeCase {
    const char* name;
    std::function<void(World&)> change;
    bool on;
    Vec2 center;  // of the box's shape in the world
    float width;  // of the box's shape in the world
};

class Notices : public PhysicsTest {
  protected:
    ColliderShape shape_of(const Collider* c) {
        for (const ColliderShape& s : physics.collider_shapes())
            if (s.collider == c) return s;
        return {};
    }
};

Vec2 middle(const ColliderShape& s) {
    Vec2 sum;
    for (Vec2 p : s.points) sum += p;
    return s.points.empty() ? sum : sum / float(s.points.size());
}

float width(const ColliderShape& s) {
    float lo = 1e9f, hi = -1e9f;
    for (Vec2 p : s.points) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    return hi - lo;
}

TEST_F(Notices, EveryKindOfChangeReachesTheCollider) {
    physics.set_gravity({0, 0});
    const ClassInfo& box_info = *Registry::instance().find("BoxCollider");
    const ClassInfo& body_info = *Registry::instance().find("RigidBody");
    struct NoRefs : RefResolver {
        Object* object(const std::string&) const override { return nullptr; }
        TemplateRef template_named(const std::string&) const override { return nullptr; }
    } none;
    const NoticeCase cases[] = {
        {"nothing", [](World&) {}, true, {2, 1}, 1},
        {"root moved",
         [](World& w) {
             w.root->set_position({5, 5, 0});
         },
         true,
         {7, 6},
         1},
        {"root turned", [](World& w) { w.root->rotate(90); }, true, {-1, 2}, 1},
        {"root scaled",
         [](World& w) {
             w.root->set_local_scale({2, 2, 1});
         },
         true,
         {4, 2},
         2},
        {"holder moved locally",
         [](World& w) {
             w.holder->set_local_position({3, 0, 0});
         },
         true,
         {3, 0},
         1},
        {"root hidden", [](World& w) { w.root->set_shown(false); }, false, {2, 1}, 1},
        {"switched off", [](World& w) { w.box->set_enabled(false); }, false, {2, 1}, 1},
        {"offset",
         [](World& w) {
             w.box->set_offset({1, 0});
         },
         true,
         {3, 1},
         1},
        {"size written by name",
         [&](World& w) {
             box_info.field("size")->set(*w.box, {3, 1}, none);
         },
         true,
         {2, 1},
         3},
        {"holder detached to the top",
         [](World& w) {
             w.root->set_position({5, 0, 0});
             w.holder->set_parent(nullptr, false);
         },
         true,
         {2, 1},
         1},
        {"a body added on the root, then the root moved",
         [&](World& w) {
             auto& rb = add<RigidBody>(*w.root);
             body_info.field("body")->set(rb, "kinematic", none);
             frames(1);
             w.root->set_position({0, 4, 0});
         },
         true,
         {2, 5},
         1},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.destroy_all();
        World w;
        w.root = &make("Root", {0, 0});
        w.holder = &make("Holder", {2, 1}, w.root);
        w.box = &add<BoxCollider>(*w.holder);
        frames(1);
        c.change(w);
        frames(2);
        ColliderShape s = shape_of(w.box);
        ASSERT_FALSE(s.points.empty());
        EXPECT_EQ(s.on, c.on);
        EXPECT_NEAR(middle(s).x, c.center.x, 1e-4f);
        EXPECT_NEAR(middle(s).y, c.center.y, 1e-4f);
        EXPECT_NEAR(width(s), c.width, 1e-4f);
    }
}

// A body the step moves carries what hangs below: its own colliders ride along, another body
// below follows it (carried by velocity, so it trails behind).
TEST_F(Notices, ObjectsBelowAMovingBodyFollowIt) {
    Object& ball = make("Ball", {0, 10});
    body(ball, BodyType::Dynamic);
    add<CircleCollider>(ball).set_radius(0.5f);
    Object& arm = make("Arm", {0, 0}, &ball);
    arm.set_local_position({2, 0, 0});
    add<BoxCollider>(arm);
    Object& rider = make("Rider", {0, 0}, &ball);
    rider.set_local_position({-2, 0, 0});
    body(rider, BodyType::Kinematic);
    auto& rider_box = add<BoxCollider>(rider);
    frames(30);
    float y = ball.position().y;
    ASSERT_LT(y, 9.0f);
    EXPECT_NEAR(middle(shape_of(arm.get<BoxCollider>())).y, y, 1e-3f);
    EXPECT_LT(middle(shape_of(&rider_box)).y, 9.6f);
    EXPECT_NEAR(middle(shape_of(&rider_box)).x, -2.0f, 1e-3f);
}

// A change made from a contact reaction, after the step, is taken at the next one.
TEST_F(Notices, ChangesFromAReactionAreTakenAtTheNextStep) {
    Object& floor = box("Floor", {0, 0}, {10, 1});
    Object& b = ball("Ball", {0, 2});
    log_of(b).react = [&](ContactLog&, const Heard& h) {
        if (h.kind == "begin") floor.get<BoxCollider>()->set_enabled(false);
    };
    ASSERT_TRUE(run_until([&] { return log_of(b).count("begin") > 0; }));
    frames(2);
    EXPECT_FALSE(shape_of(floor.get<BoxCollider>()).on);
    EXPECT_EQ(log_of(b).count("end"), 1);
    frames(30);
    EXPECT_LT(b.position().y, 0.0f);
}

}  // namespace
}  // namespace test
