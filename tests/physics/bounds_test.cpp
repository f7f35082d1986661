// Numbers Box2D would abort on: refused at load with the place, refused or brought back in at
// run time with a logged error while play goes on.
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/limits.hpp"
#include "engine/core/scene_loader.hpp"
#include "physics_fixture.hpp"

namespace test {
namespace {

using namespace eng;

// Each case holds pieces of JSON that are pasted into one scene text, so the commas matter: object
// ends with one and body begins with one. The place is the path the error has to name.
struct BadNumber {
    const char* name;
    const char* object;  // the object's keys besides its components
    const char* body;    // the RigidBody's fields
    const char* shape;   // the collider's type and fields
    const char* place;
};

// GoogleTest uses this to print a failing case by its name instead of its contents.
void PrintTo(const BadNumber& b, std::ostream* os) {
    *os << b.name;
}

class LoadBounds : public PhysicsTest, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(LoadBounds, RefusedWithThePlace) {
    const BadNumber& b = GetParam();
    // The RigidBody is always component 0 and the collider component 1, which is where the numbers
    // in the expected places come from.
    std::string text = std::string(R"({"objects": [{"id": "b", )") + b.object +
                       R"("components": [{"type": "RigidBody")" + b.body + "}, {" + b.shape +
                       "}]}]}";
    std::string error;
    EXPECT_FALSE(runtime.loader().scene_from_text(text, "bounds.json", error)) << text;
    // The file name in front and the colon behind pin the whole path, so an error that named only
    // the object or the component would not pass.
    EXPECT_NE(error.find(std::string("bounds.json: ") + b.place + ": "), std::string::npos)
        << error;
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
}

// A collider with nothing wrong in it, for the cases whose bad number is elsewhere.
constexpr const char* kCircle = R"("type": "CircleCollider")";

// The numbers fail for different reasons. 1e39 is beyond the largest float, about 3.4e38, and
// would turn infinite if narrowed unchecked; 2e6 fits a float easily but is further out than
// physics accepts; a damping of -1 is small but has the wrong sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadBounds,
    ::testing::Values(
        BadNumber{"Position", R"("position": [1e39, 0], )", "", kCircle, "/objects/0/position"},
        BadNumber{"PositionPastPhysics", R"("position": [0, 2e6], )", "", kCircle,
                  "/objects/0/position"},
        BadNumber{"Rotation", R"("rotation": 1e39, )", "", kCircle, "/objects/0/rotation"},
        BadNumber{"Scale", R"("scale": [1e30, 1], )", "", kCircle, "/objects/0/scale"},
        BadNumber{"NegativeDamping", "", R"(, "linear_damping": -1)", kCircle,
                  "/objects/0/components/0/linear_damping"},
        BadNumber{"HugeDamping", "", R"(, "angular_damping": 1e39)", kCircle,
                  "/objects/0/components/0/angular_damping"},
        BadNumber{"GravityScale", "", R"(, "gravity_scale": 1e30)", kCircle,
                  "/objects/0/components/0/gravity_scale"},
        BadNumber{"HugeMass", "", R"(, "mass": 1e30)", kCircle, "/objects/0/components/0/mass"},
        BadNumber{"Radius", "", "", R"("type": "CircleCollider", "radius": 1e20)",
                  "/objects/0/components/1/radius"},
        BadNumber{"Density", "", "", R"("type": "CircleCollider", "density": 1e38)",
                  "/objects/0/components/1/density"},
        BadNumber{"BoxSize", "", "", R"("type": "BoxCollider", "size": [1, 1e30])",
                  "/objects/0/components/1/size"},
        BadNumber{"PolygonPoint", "", "",
                  R"("type": "PolygonCollider", "points": [[0, 0], [1, 0], [0, 1e30]])",
                  "/objects/0/components/1/points"}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad values passed to setters that act at once are refused and the old value stays. Bad values
// left in fields are corrected at the next step, and a shape or position out of range is dealt
// with there too. Each case logs an error, and the simulation keeps running.
TEST_F(PhysicsTest, RunTimeSettersRefuseWhatBox2DCannotTake) {
    Object& o = ball("Ball", {0.0f, 0.0f});
    RigidBody& rb = *o.get<RigidBody>();
    // Builds the body first, so that the calls below act on a live one.
    frames(2);
    // A good value to fall back on: it must be accepted without an entry in the log and outlast
    // the bad ones.
    rb.set_velocity({1.0f, 2.0f});
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 3e38 is still a finite float, so a test for infinity or NaN alone would let it through.
    rb.set_velocity({3e38f, 1.0f});
    rb.set_velocity({nan, 1.0f});
    rb.add_impulse({inf, 0.0f});
    rb.add_force({0.0f, -3e38f});
    rb.set_angular_velocity(inf);
    const Vec2 gravity = physics.gravity();
    physics.set_gravity({0.0f, nan});
    // One entry for each refused call: two velocities, an impulse, a force, an angular velocity
    // and a gravity.
    EXPECT_EQ(runtime.log().entries().size(), 6u);
    EXPECT_TRUE(runtime.log().contains("gravity out of range", LogLevel::Error));
    EXPECT_EQ(physics.gravity().y, gravity.y);
    EXPECT_TRUE(runtime.log().contains("velocity out of range", LogLevel::Error));
    EXPECT_TRUE(runtime.log().contains("impulse out of range", LogLevel::Error));
    EXPECT_TRUE(runtime.log().contains("force out of range", LogLevel::Error));
    EXPECT_TRUE(runtime.log().contains("angular velocity out of range", LogLevel::Error));
    EXPECT_FLOAT_EQ(rb.velocity().x, 1.0f) << "the bad values were ignored";

    // Fields set by code are brought back in once, with one error each.
    rb.set_linear_damping(-5.0f);
    rb.set_angular_damping(nan);
    rb.set_gravity_scale(1e30f);
    // Cleared after the setters, so the entries counted next come from the frames. Three frames
    // give three entries and not nine, which shows that the corrected values are written back to
    // the fields.
    runtime.log().clear();
    frames(3);
    EXPECT_EQ(runtime.log().entries().size(), 3u);
    // The negative damping comes back to the bottom of its range, NaN becomes 0, and the huge
    // gravity scale is cut to the largest factor allowed.
    EXPECT_FLOAT_EQ(rb.linear_damping(), 0.0f);
    EXPECT_FLOAT_EQ(rb.angular_damping(), 0.0f);
    EXPECT_FLOAT_EQ(rb.gravity_scale(), limits::kFactor);

    // A shape grown past what physics can hold goes off, and the object out of reach stays put.
    o.set_local_scale({1e6f, 1e6f, 1.0f});
    runtime.log().clear();
    frames(2);
    EXPECT_TRUE(runtime.log().contains("too big for physics", LogLevel::Error));
    for (const auto& s : physics.collider_shapes())
        if (s.collider == o.get<Collider>()) {
            // Holds when the shape is off or small enough; what must not happen is an oversized
            // shape still taking part.
            EXPECT_FALSE(s.on && s.radius > limits::kBodyExtent);
        }
    // Finite but far outside the coordinate limit. The body must not follow the object there, so
    // its own position has to remain finite and within reach.
    o.set_position({3e38f, 0.0f, 0.0f});
    frames(2);
    EXPECT_TRUE(runtime.log().contains("out of physics' range", LogLevel::Error));
    EXPECT_TRUE(std::isfinite(rb.position().x));
    EXPECT_LT(std::fabs(rb.position().x), limits::kCoordinate);
}

}  // namespace
}  // namespace test
