// Bodies: mass, impulses, placement both ways, scale, and same inputs giving the same run.
#include <cstring>

#include "physics_fixture.hpp"

namespace test {
namespace {

using namespace eng;

// The body's mass and the collider's density are chosen to disagree, so a body weighed by its
// shape would miss the expected speed.
struct ImpulseCase {
    const char* name;
    ShapeKind shape;
    float mass;
    float density;
    Vec2 impulse;
    // GoogleTest finds this through the argument's type and prints the case's name in failure
    // messages instead of its raw bytes.
    friend void PrintTo(const ImpulseCase& c, std::ostream* os) { *os << c.name; }
};

class Impulses : public PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

// An impulse changes velocity by impulse over mass, with the mass taken from the scene whatever
// the shape and density. HeavyDenseBox gets (5, -5) / 10 = (0.5, -0.5).
TEST_P(Impulses, ChangeVelocityByImpulseOverTheScenesMass) {
    const ImpulseCase& c = GetParam();
    // Without gravity the impulse is the only thing that moves the body, which the position check
    // at the end relies on.
    physics.set_gravity({0, 0});
    Object& o = make("Thing", {0, 0});
    RigidBody& rb = body(o, BodyType::Dynamic);
    rb.set_mass(c.mass);
    rb.set_angular_damping(0.0f);
    // Set by whichever branch matches the shape, so a case with a further kind of shape needs a
    // branch of its own before the density is set.
    Collider* col = nullptr;
    if (c.shape == ShapeKind::Circle) col = &add<CircleCollider>(o);
    if (c.shape == ShapeKind::Box) col = &add<BoxCollider>(o);
    if (c.shape == ShapeKind::Polygon) {
        auto& p = add<PolygonCollider>(o);
        // This triangle's centre of mass is at (2/3, 1/3), away from the object's origin. An
        // impulse applied off that centre would turn the body and shift the object's position from
        // the expected line.
        p.set_points({{0, 0}, {2, 0}, {0, 1}});
        col = &p;
    }
    col->set_density(c.density);
    // The first frame builds the body with its collider; the mass read afterwards must still be
    // the one set, not one worked out from density and area.
    frames(1);
    ASSERT_FLOAT_EQ(rb.get_mass(), c.mass);
    rb.add_impulse(c.impulse);
    EXPECT_NEAR(rb.velocity().x, c.impulse.x / c.mass, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, c.impulse.y / c.mass, 1e-5f);
    frames(5);
    // Five frames of 0.02 s: LightCircle moves at 1 / 0.5 = 2 and so covers 0.2.
    EXPECT_NEAR(o.position().x, 5 * 0.02f * c.impulse.x / c.mass, 1e-4f);
}

// WeightlessCircle has density 0, which gives its shape no mass at all, yet it has to behave as a
// body of mass 3.
INSTANTIATE_TEST_SUITE_P(
    MassOverridesDensity, Impulses,
    ::testing::Values(ImpulseCase{"LightCircle", ShapeKind::Circle, 0.5f, 1.0f, {1, 0}},
                      ImpulseCase{"HeavyDenseBox", ShapeKind::Box, 10.0f, 40.0f, {5, -5}},
                      ImpulseCase{"OffCentreTriangle", ShapeKind::Polygon, 2.0f, 3.0f, {4, 2}},
                      ImpulseCase{"WeightlessCircle", ShapeKind::Circle, 3.0f, 0.0f, {3, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ImpulseBeforeTheBodyExistsIsKept) {
    physics.set_gravity({0, 0});
    Object& o = make("Early", {0, 0});
    RigidBody& rb = body(o, BodyType::Dynamic);
    rb.set_mass(2.0f);
    add<CircleCollider>(o);
    // No frame has run yet, so the impulse has to be held until the body is built. The velocity
    // reads 4 / 2 = 2 at once and must still be 2 after the frame, neither lost nor applied twice;
    // that one frame then moves the ball 0.04.
    rb.add_impulse({4, 0});
    EXPECT_FLOAT_EQ(rb.velocity().x, 2.0f);
    frames(1);
    EXPECT_FLOAT_EQ(rb.velocity().x, 2.0f);
    EXPECT_NEAR(o.position().x, 0.04f, 1e-6f);
}

TEST_F(PhysicsTest, CodeMovesDynamicAndStaticBodiesAndBodiesMoveObjectsUnderAParent) {
    Object& level = make("Level", {10, 5});
    // A parent that is both moved and turned makes local and world coordinates differ, so mixing
    // them up shows in the numbers. Local (0, 0) is world (10, 5).
    level.set_rotation(90.0f);
    Object& b = make("Ball", {0, 0}, &level);
    b.set_local_position({0, 0, 0});
    RigidBody& rb = body(b, BodyType::Dynamic);
    rb.set_gravity_scale(0.0f);
    add<CircleCollider>(b);
    frames(1);
    EXPECT_NEAR(rb.position().x, 10.0f, 1e-5f);
    // A jump made by code has to reach the body at the next frame. The z of 3 is there to show
    // that physics, writing x and y back, leaves depth alone.
    b.set_position({20, 20, 3});
    frames(1);
    EXPECT_NEAR(rb.position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(rb.position().y, 20.0f, 1e-4f);
    rb.set_velocity({1, 0});
    // Ten frames at speed 1 cover 0.2, from 20 to 20.2.
    frames(10);
    // World motion along +x is local motion along -y under the turned parent.
    EXPECT_NEAR(b.position().x, 20.2f, 1e-4f);
    EXPECT_NEAR(b.position().y, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(b.position().z, 3.0f);
    // The ball is (10.2, 15) from the parent in the world; turned back by 90 degrees that is (15,
    // -10.2).
    EXPECT_NEAR(b.local_position().y, -10.2f, 1e-4f);

    Object& wall = box("Wall", {0, 0}, {1, 1});
    frames(1);
    wall.set_position({-5, 2, 0});
    frames(1);
    auto shapes = physics.collider_shapes();
    // The wall was made last, so its shape is expected at the end of the list; this check guards
    // the two below.
    ASSERT_EQ(shapes.back().collider, wall.get<Collider>());
    // A corner of the unit box lies 0.5 from its centre on each axis, and the tolerance covers
    // just that.
    EXPECT_NEAR(shapes.back().points[0].y, 2.0f, 0.51f);
    EXPECT_NEAR(shapes.back().points[0].x, -5.0f, 0.51f);
}

TEST_F(PhysicsTest, ScaleChangeResizesTheColliderInPlaceWithoutANewBegin) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    // The ground's top is at 0.5 and the ball's radius is 0.5, so the ball starts at its resting
    // height of 1.
    Object& b = ball("Ball", {0, 1.0f});
    frames(30);
    ASSERT_EQ(log_of(b).count("begin"), 1);
    ASSERT_NEAR(b.position().y, 1.0f, 0.02f);

    b.set_local_scale({2, 2, 1});
    // Doubling the radius to 1 sinks the ball half a unit into the ground, and these frames give
    // the solver time to push it up to 0.5 + 1 = 1.5.
    frames(60);
    EXPECT_NEAR(b.position().y, 1.5f, 0.03f) << "a radius of 1 now rests higher";
    // Starts at 0, so the check also fails when the ball's collider is not in the list.
    float radius = 0;
    for (const auto& s : physics.collider_shapes())
        if (s.collider == b.get<Collider>()) radius = s.radius;
    EXPECT_FLOAT_EQ(radius, 1.0f);
    // The contact has to live through the resize. Rebuilding the shape would end it and begin it
    // again, which game code would take for another landing.
    EXPECT_EQ(log_of(b).count("begin"), 1);
    EXPECT_EQ(log_of(b).count("end"), 0);
    EXPECT_EQ(log_of(ground).count("begin"), 1);

    // The ground widening under it is no new landing either.
    ground.set_local_scale({2, 1, 1});
    frames(10);
    EXPECT_EQ(log_of(ground).count("begin"), 1);
    EXPECT_EQ(log_of(ground).count("end"), 0);

    // Scaled to nothing it is off, and back it is on again.
    b.set_local_scale({0, 0, 1});
    ASSERT_TRUE(run_until([&] { return log_of(b).count("end") == 1; }, 5));
    b.set_local_scale({1, 1, 1});
    // Lifted clear of the ground so that the second begin comes from a real fall.
    b.set_position({0, 2, 0});
    ASSERT_TRUE(run_until([&] { return log_of(b).count("begin") == 2; }, 100));
}

// Fields looked up by name must show the live body's state, whether it was changed through the
// setters or through the fields themselves.
TEST_F(PhysicsTest, TypeFieldsAndLiveValuesAreReachableByName) {
    physics.set_gravity({0, 0});
    Object& o = make("Crate", {1, 2});
    RigidBody& rb = body(o, BodyType::Dynamic);
    add<BoxCollider>(o);
    frames(1);
    const ClassInfo& info = rb.class_info();
    for (const char* f : {"body", "mass", "gravity_scale", "linear_damping", "angular_damping",
                          "fixed_rotation", "velocity", "angular_velocity", "position"})
        EXPECT_NE(info.field(f), nullptr) << f;
    EXPECT_EQ(info.field("body")->get(rb), "dynamic");
    rb.set_type(BodyType::Kinematic);
    EXPECT_EQ(info.field("body")->get(rb), "kinematic");
    EXPECT_EQ(rb.type(), BodyType::Kinematic);
    rb.set_velocity({2, 0});
    EXPECT_EQ(info.field("velocity")->get(rb), Json::array({2.0f, 0.0f}));
    frames(1);
    Json pos = info.field("position")->get(rb);
    // One frame at speed 2 adds 0.04 to the starting x of 1.
    EXPECT_FLOAT_EQ(pos[0].get<float>(), 1.04f);
    EXPECT_FLOAT_EQ(pos[1].get<float>(), 2.0f);

    // Writing the type field by name (as the driver does) takes effect at the next step.
    struct NoRefs : RefResolver {
        // Setting a field needs a resolver for references, but a body type refers to no object or
        // template, so finding nothing is enough.
        Object* object(const std::string&) const override { return nullptr; }
        TemplateRef template_named(const std::string&) const override { return nullptr; }
    } none;
    info.field("body")->set(rb, "static", none);
    frames(1);
    EXPECT_EQ(rb.type(), BodyType::Static);
    EXPECT_FLOAT_EQ(rb.velocity().x, 0.0f);
    // An unknown name is reported at the next step and the body keeps its previous type, so the
    // field reads static again.
    info.field("body")->set(rb, "floating", none);
    frames(1);
    EXPECT_TRUE(runtime.log().contains("unknown body 'floating'", LogLevel::Error));
    EXPECT_EQ(rb.body(), "static");

    const ClassInfo* circle = Registry::instance().find("CircleCollider");
    for (const char* f : {"offset", "trigger", "friction", "bounciness", "density", "radius"})
        EXPECT_NE(circle->field(f), nullptr) << f;
    EXPECT_NE(Registry::instance().find("BoxCollider")->field("size"), nullptr);
    EXPECT_NE(Registry::instance().find("PolygonCollider")->field("points"), nullptr);
}

// A small busy level: balls bouncing among boxes, a kinematic sweeper, a trigger.
std::vector<float> play_level() {
    // The determinism test is a plain TEST without a fixture, so each call registers the
    // components and builds its own runtime and physics. Nothing but the registry is carried from
    // one run to the next.
    register_physics_components();
    Runtime runtime{RuntimeConfig{.data_dir = SALTARIN_TEST_DIR "/physics/data"}};
    PhysicsSystem physics(runtime);
    runtime.add_system(&physics);
    runtime.provide<PhysicsSystem>(&physics);
    // Called once an object's fields are set, so that its components awaken with their final
    // values.
    auto awaken_all = [&](Object& o) {
        for (auto& c : o.components()) runtime.awaken(*c);
    };
    std::vector<Object*> balls;
    // Every starting value comes from the index, with no clock or random source, so both runs
    // begin alike. The rising heights make the balls land at different times.
    for (int i = 0; i < 12; ++i) {
        Object& o = runtime.create_object("Ball" + std::to_string(i));
        o.set_position({-3.0f + 0.55f * i, 4.0f + 0.3f * i, 0});
        o.add<RigidBody>();
        auto& c = o.add<CircleCollider>();
        c.set_radius(0.25f);
        c.set_bounciness(0.5f);
        awaken_all(o);
        balls.push_back(&o);
    }
    for (int i = 0; i < 6; ++i) {
        // The boxes alternate between heights 0 and 1 and tilt from 0 to 50 degrees, which sends
        // the balls sideways into one another.
        Object& o = runtime.create_object("Box" + std::to_string(i));
        o.set_position({-4.0f + 1.6f * i, float(i % 2), 0});
        o.set_rotation(10.0f * i);
        o.add<BoxCollider>().set_size({1.2f, 0.4f});
        awaken_all(o);
    }
    Object& sweeper = runtime.create_object("Sweeper");
    sweeper.set_position({-5, -1, 0});
    sweeper.add<RigidBody>().set_body("kinematic");
    sweeper.add<BoxCollider>().set_size({0.5f, 3.0f});
    awaken_all(sweeper);
    std::vector<float> out;
    // The fixed 0.02 s step keeps real time out of the result. Over 300 frames the sweeper moves 9
    // units, from x = -5 to 4, passing under the whole row of boxes.
    for (int f = 0; f < 300; ++f) {
        sweeper.translate({0.03f, 0, 0});
        runtime.frame(0.02f);
    }
    for (Object* b : balls) {
        out.push_back(b->position().x);
        out.push_back(b->position().y);
        out.push_back(b->rotation());
    }
    return out;
}

// Compares bytes and not values within a tolerance, so a difference in the last bit fails. The
// sizes are checked first because memcmp reads the first run's length from both.
TEST(PhysicsDeterminism, TwoRunsGiveBitIdenticalPositions) {
    std::vector<float> first = play_level();
    std::vector<float> second = play_level();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace test
