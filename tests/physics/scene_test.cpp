// Bodies and colliders described in scene files.
#include "physics_fixture.hpp"

namespace test {
namespace {

using namespace eng;

TEST_F(PhysicsTest, SceneFieldsReachTheBodiesAndColliders) {
    // The later lookups return null if the load failed, so the test stops here in that case.
    ASSERT_TRUE(runtime.load_scene_now("drop"));
    Object* ball = runtime.find("Ball");
    Object* cart = runtime.find("Cart");
    ASSERT_TRUE(ball && cart);
    RigidBody& rb = *ball->get<RigidBody>();
    EXPECT_FLOAT_EQ(rb.mass(), 2.0f);
    EXPECT_TRUE(rb.fixed_rotation());
    EXPECT_FLOAT_EQ(ball->get<CircleCollider>()->radius(), 0.25f);
    EXPECT_FLOAT_EQ(ball->get<CircleCollider>()->bounciness(), 0.3f);
    frames(10);
    EXPECT_FLOAT_EQ(rb.get_mass(), 2.0f);
    // Ten steps of 0.02 s at half of 9.81 give -0.981 m/s, which holds only while the ball is
    // still in free fall.
    EXPECT_NEAR(rb.velocity().y, -10 * 0.02f * 0.5f * 9.81f, 1e-4f) << "half gravity";

    // The cart's collider was listed before its body and still rides on it, with the flag.
    EXPECT_EQ(physics.body_count(), 3u);
    EXPECT_EQ(cart->get<RigidBody>()->type(), BodyType::Kinematic);
    EXPECT_NEAR(cart->position().x, 3.2f, 1e-4f) << "moving at the scene's velocity";
    Object* flag = runtime.find("Flag");
    EXPECT_TRUE(flag->get<PolygonCollider>()->attached());
    for (const auto& s : physics.collider_shapes())
        if (s.collider == flag->get<Collider>()) {
            EXPECT_TRUE(s.trigger);
            EXPECT_NEAR(s.points[0].y, 4.0f, 1e-4f);
        }
    // log_of dereferences the component unchecked, so the scene has to give the ball a ContactLog.
    // A scene can name that class because the fixture's constructor registered it.
    ASSERT_TRUE(run_until([&] { return log_of(*ball).count("begin") > 0; }));
    EXPECT_EQ(log_of(*ball).first("begin")->other_name, "Ground");
}

TEST_F(PhysicsTest, UnknownBodyTypeRefusesTheScene) {
    EXPECT_FALSE(runtime.load_scene_now("bad_body"));
    EXPECT_TRUE(runtime.log().contains("floating", LogLevel::Error));
    // One bad value refuses the scene as a whole, so no object from it may exist afterwards.
    EXPECT_EQ(runtime.find("Ball"), nullptr);
}

TEST_F(PhysicsTest, SceneLoadClearsTheOldBodies) {
    ASSERT_TRUE(runtime.load_scene_now("drop"));
    frames(5);
    // Loading the same scene twice shows that the first set of bodies goes: if they stayed, the
    // count would be 6 and not 3.
    ASSERT_TRUE(runtime.load_scene_now("drop"));
    frames(5);
    EXPECT_EQ(physics.body_count(), 3u);
}

}  // namespace
}  // namespace test
