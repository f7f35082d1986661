// Collisions between solid colliders: who hears what, when, and with which figures.
#include <cmath>

#include "physics_fixture.hpp"

namespace test {
namespace {

using namespace eng;

TEST_F(PhysicsTest, BallLandingIsHeardByBothAfterTheStepWithTheImpactVelocity) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    Object& b = ball("Ball", {0, 3});
    // Stopping here guarantees that first("begin") finds an entry for the ball below. The pointers
    // it returns lead into the logs' vectors, so they are read before frames(50) can append
    // entries and move the storage.
    ASSERT_TRUE(run_until([&] { return log_of(b).count("begin") > 0; }));

    const Heard* on_ball = log_of(b).first("begin");
    const Heard* on_ground = log_of(ground).first("begin");
    ASSERT_NE(on_ground, nullptr);
    EXPECT_EQ(on_ball->step, on_ground->step);
    EXPECT_EQ(on_ball->other_name, "Ground");
    EXPECT_EQ(on_ball->other_tag, "Floor");
    EXPECT_EQ(on_ball->other, &ground);
    EXPECT_EQ(on_ball->self_collider, b.get<CircleCollider>());
    EXPECT_EQ(on_ball->other_collider, ground.get<BoxCollider>());
    EXPECT_EQ(on_ground->other_name, "Ball");
    EXPECT_EQ(on_ground->other_tag, "Player");
    EXPECT_EQ(on_ground->other, &b);

    // Dropped 2 m: about sqrt(2 g h) = 6.26 m/s downwards, seen from each side.
    float expected = std::sqrt(2.0f * 9.81f * 2.0f);
    EXPECT_NEAR(on_ball->relative_velocity.y, -expected, 0.1f * expected);
    EXPECT_NEAR(on_ball->relative_velocity.x, 0.0f, 1e-4f);
    // The velocity is the listener's own minus the other's: the falling ball reads about -6.26 and
    // the resting ground +6.26 for the same impact.
    EXPECT_FLOAT_EQ(on_ground->relative_velocity.y, -on_ball->relative_velocity.y);
    EXPECT_NEAR(on_ball->point.y, 0.5f, 0.05f);
    EXPECT_NEAR(on_ball->point.x, 0.0f, 0.05f);

    // A whole second of rest must neither repeat the begin nor report an end. The ball settles
    // with its centre at 1.0, the ground's top at 0.5 plus its radius of 0.5.
    frames(50);
    EXPECT_EQ(log_of(b).count("begin"), 1);
    EXPECT_EQ(log_of(b).count("end"), 0);
    EXPECT_NEAR(b.position().y, 1.0f, 0.02f);
    EXPECT_NEAR(b.get<RigidBody>()->position().y, b.position().y, 1e-6f);
}

TEST_F(PhysicsTest, LeavingTheGroundEndsTheCollisionForBoth) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    // The ball's lowest point starts at 0.6, only 0.1 above the ground's top, so it lands softly
    // within a few frames.
    Object& b = ball("Ball", {0, 1.1f});
    ASSERT_TRUE(run_until([&] { return log_of(b).count("begin") > 0; }));
    // At 10 m/s upwards the ball rises about 0.2 per frame, so it parts from the ground well
    // inside the 20 frames allowed below.
    b.get<RigidBody>()->set_velocity({0, 10});
    ASSERT_TRUE(run_until([&] { return log_of(b).count("end") > 0; }, 20));
    EXPECT_EQ(log_of(ground).count("end"), 1);
    EXPECT_EQ(log_of(ground).first("end")->other_name, "Ball");
    EXPECT_EQ(log_of(b).first("end")->other, &ground);
}

TEST_F(PhysicsTest, ColliderOnAChildBelongsToTheParentsBodyAndBothHear) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    Object& cart = make("Cart", {0, 3});
    RigidBody& rb = body(cart, BodyType::Dynamic);
    rb.set_mass(3.0f);
    add<ContactLog>(cart);
    // make places the wheel in world coordinates even under a parent, so {1, 3} below a cart at
    // {0, 3} gives the local x of 1 checked at the end.
    Object& wheel = make("Wheel", {1, 3}, &cart);
    auto& circle = add<CircleCollider>(wheel);
    circle.set_radius(0.5f);
    add<ContactLog>(wheel);

    ASSERT_TRUE(run_until([&] { return log_of(wheel).count("begin") > 0; }));
    EXPECT_EQ(physics.body_count(), 2u);  // the cart's and the ground's own
    EXPECT_TRUE(circle.attached());
    // The mass set on the body must survive the attaching of the wheel's circle, whose area of
    // about 0.785 would otherwise suggest another figure.
    EXPECT_FLOAT_EQ(rb.get_mass(), 3.0f);
    EXPECT_EQ(log_of(cart).count("begin"), 1);
    // The cart has no collider of its own, so it hears through the body and is told which child
    // collider was hit. The ground in turn is told of the wheel, the object that holds the
    // collider, and not of the cart that owns the body.
    EXPECT_EQ(log_of(cart).first("begin")->self_collider, &circle);
    EXPECT_EQ(log_of(ground).first("begin")->other, &wheel);
    // The wheel rides along: the cart's object moved, the wheel stayed where the cart put it.
    EXPECT_LT(cart.position().y, 3.0f);
    EXPECT_NEAR(wheel.local_position().x, 1.0f, 1e-6f);
}

TEST_F(PhysicsTest, BodyAddedLaterTakesOverTheCollidersOwnStaticBody) {
    Object& crate = make("Crate", {0, 5});
    add<BoxCollider>(crate);
    frames(3);
    // With no RigidBody present, the collider gets a static body of its own, which counts here and
    // keeps the crate at 5.
    ASSERT_EQ(physics.body_count(), 1u);
    EXPECT_FLOAT_EQ(crate.position().y, 5.0f) << "static on its own";
    body(crate, BodyType::Dynamic);
    frames(10);
    // Still one body: the collider's own static body has to go when the RigidBody takes the
    // collider over. A count of 2 would mean that it was left behind in the world.
    EXPECT_EQ(physics.body_count(), 1u);
    EXPECT_LT(crate.position().y, 5.0f);
    EXPECT_TRUE(crate.get<BoxCollider>()->attached());
}

TEST_F(PhysicsTest, PolygonColliderLandsLikeAnyOther) {
    box("Ground", {0, 0}, {10, 1});
    Object& wedge = make("Wedge", {0, 2});
    // Rotation is locked so that the wedge lands flat on its lower edge. That edge lies 0.5 below
    // the origin, which gives the resting height of 0.5 + 0.5 = 1.0; a tipped wedge would rest at
    // another height.
    body(wedge, BodyType::Dynamic).set_fixed_rotation(true);
    add<PolygonCollider>(wedge).set_points({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}});
    add<ContactLog>(wedge);
    frames(100);
    EXPECT_EQ(log_of(wedge).count("begin"), 1);
    EXPECT_NEAR(wedge.position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, ColliderShapesAreReportedInWorldSpace) {
    Object& o = make("Crate", {2, 1});
    o.set_rotation(90.0f);
    o.set_local_scale({2, 1, 1});
    auto& bc = add<BoxCollider>(o);
    bc.set_size({1, 1});
    // The offset is scaled and turned along with the object: 0.5 becomes 1 under the x scale of 2,
    // then points up, which puts the box's centre at (2, 2).
    bc.set_offset({0.5f, 0});
    Object& s = make("Zone", {-3, 0});
    auto& cc = add<CircleCollider>(s);
    cc.set_radius(0.25f);
    cc.set_trigger(true);
    s.set_local_scale({1, 3, 1});
    frames(1);

    auto shapes = physics.collider_shapes();
    ASSERT_EQ(shapes.size(), 2u);
    // Shapes are picked by their collider's address, so the test does not depend on the order in
    // which the physics lists them.
    const ColliderShape& crate = shapes[0].collider == &bc ? shapes[0] : shapes[1];
    const ColliderShape& zone = shapes[0].collider == &cc ? shapes[0] : shapes[1];
    EXPECT_FALSE(crate.circle);
    EXPECT_FALSE(crate.trigger);
    ASSERT_EQ(crate.points.size(), 4u);
    // Local x (scaled by 2) points up after the turn: the box spans y in [1, 3], x in [1.5, 2.5].
    float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
    // Only the extremes are compared, so it does not matter at which corner the list starts or
    // which way round it runs.
    for (Vec2 p : crate.points) {
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    }
    EXPECT_NEAR(min_x, 1.5f, 1e-5f);
    EXPECT_NEAR(max_x, 2.5f, 1e-5f);
    EXPECT_NEAR(min_y, 1.0f, 1e-5f);
    EXPECT_NEAR(max_y, 3.0f, 1e-5f);
    EXPECT_TRUE(zone.circle && zone.trigger && zone.on);
    // A circle cannot be stretched along one axis, so the radius takes the larger scale: 0.25 * 3
    // = 0.75, not 0.25 * 1.
    EXPECT_FLOAT_EQ(zone.radius, 0.75f);
    EXPECT_NEAR(zone.center.x, -3.0f, 1e-6f);
}

// The name serves as the trace label, as the name of the object made, and as the text that the
// logged error must contain.
struct BadShape {
    const char* name;
    std::function<void(Object&)> add;
};

TEST_F(PhysicsTest, ShapesBox2DWouldAbortOnAreRefusedWithAnError) {
    std::vector<BadShape> cases = {
        {"zero radius", [this](Object& o) { add<CircleCollider>(o).set_radius(0.0f); }},
        {"negative radius", [this](Object& o) { add<CircleCollider>(o).set_radius(-1.0f); }},
        {"flat box",
         [this](Object& o) {
             add<BoxCollider>(o).set_size({2.0f, 0.0f});
         }},
        {"two points",
         [this](Object& o) {
             add<PolygonCollider>(o).set_points({{0, 0}, {1, 0}});
         }},
        {"collinear",
         [this](Object& o) {
             add<PolygonCollider>(o).set_points({{0, 0}, {1, 0}, {2, 0}});
         }},
        {"repeated point",
         [this](Object& o) {
             // The last two corners lie 0.0001 apart. Box2D welds points that close into one,
             // which would leave two corners and no area.
             add<PolygonCollider>(o).set_points({{0, 0}, {1, 0}, {1, 0.0001f}});
         }},
        {"nine corners",
         [this](Object& o) {
             std::vector<Vec2> points;
             // Steps of 0.698 rad are about 40 degrees, so the nine points go once round the
             // circle without a repeat. The outline is convex and only the number of corners, one
             // above Box2D's limit of 8, makes it unusable.
             for (int i = 0; i < 9; ++i)
                 points.push_back({std::cos(i * 0.698f), std::sin(i * 0.698f)});
             add<PolygonCollider>(o).set_points(points);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to produce its own error, so messages from the cases before it are dropped
        // first.
        runtime.log().clear();
        Object& o = make(c.name, {0, 0});
        body(o, BodyType::Dynamic);
        c.add(o);
        frames(2);
        EXPECT_TRUE(runtime.log().contains(c.name, LogLevel::Error));
        // Refusing means that the component stays on its object but has no shape in the world.
        EXPECT_FALSE(o.get<Collider>()->attached());
        runtime.destroy(&o);
        frames(1);
    }
}

}  // namespace
}  // namespace test
