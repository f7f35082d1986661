// What game code does from inside a contact reaction, and objects hidden or destroyed.
#include "physics_fixture.hpp"

namespace test {
namespace {

using namespace eng;

TEST_F(PhysicsTest, TurningStaticFromAReactionTakesEffectAtOnce) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    Object& b = ball("Ball", {0, 3});
    RigidBody& rb = *b.get<RigidBody>();
    log_of(b).react = [&](ContactLog&, const Heard& h) {
        if (h.kind == "begin") rb.set_type(BodyType::Static);
    };
    ASSERT_TRUE(run_until([&] { return log_of(b).count("begin") > 0; }));
    EXPECT_EQ(rb.type(), BodyType::Static);
    EXPECT_EQ(rb.body(), "static");
    EXPECT_EQ(rb.velocity(), Vec2{});
    Vec3 at = b.position();
    frames(20);
    EXPECT_EQ(b.position(), at);
    // The contact ended when the ball became static, and both heard that.
    EXPECT_EQ(log_of(b).count("end"), 1);
    EXPECT_EQ(log_of(ground).count("end"), 1);
    EXPECT_EQ(log_of(b).count("begin"), 1);
}

TEST_F(PhysicsTest, SwitchingTheColliderOffFromAReactionLetsTheBallFallThrough) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    Object& b = ball("Ball", {0, 3});
    log_of(b).react = [&](ContactLog&, const Heard& h) {
        if (h.kind == "begin") b.get<CircleCollider>()->set_enabled(false);
    };
    ASSERT_TRUE(run_until([&] { return log_of(b).count("begin") > 0; }));
    std::uint64_t begun = log_of(b).first("begin")->step;
    frames(1);
    ASSERT_EQ(log_of(b).count("end"), 1);
    EXPECT_EQ(log_of(b).first("end")->step, begun + 1) << "the end comes in the next step";
    EXPECT_EQ(log_of(ground).count("end"), 1);
    frames(40);
    EXPECT_LT(b.position().y, -1.0f);
    EXPECT_EQ(log_of(b).count("begin"), 1);

    // On again, it collides again.
    b.get<CircleCollider>()->set_enabled(true);
    b.set_position({0, 3, 0});
    log_of(b).react = nullptr;
    ASSERT_TRUE(run_until([&] { return log_of(b).count("begin") == 2; }));
}

TEST_F(PhysicsTest, DestroyedObjectHearsNothingMoreAndItsBodyGoes) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    // Two balls landing in the same step; the first one heard destroys both.
    Object& a = ball("A", {-2, 3});
    Object& b = ball("B", {2, 3});
    int reactions = 0;
    auto destroy_both = [&](ContactLog&, const Heard&) {
        ++reactions;
        runtime.destroy(&a);
        runtime.destroy(&b);
    };
    log_of(a).react = destroy_both;
    log_of(b).react = destroy_both;
    ASSERT_TRUE(run_until([&] { return reactions > 0; }));
    EXPECT_EQ(reactions, 1) << "the other ball, being destroyed, heard nothing";
    EXPECT_EQ(log_of(ground).count("begin"), 2) << "the ground still hears both landings";
    EXPECT_EQ(physics.body_count(), 1u);

    frames(1);
    // The ground, surviving, hears the ends, with the names copied before the bodies went.
    EXPECT_EQ(log_of(ground).count("end"), 2);
    for (const auto& h : log_of(ground).heard)
        if (h.kind == "end") {
            EXPECT_EQ(h.other, nullptr);
            EXPECT_EQ(h.other_collider, nullptr);
            EXPECT_TRUE(h.other_name == "A" || h.other_name == "B");
        }
}

TEST_F(PhysicsTest, DestroyNowFromAReactionIsSafe) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    Object& b = ball("Ball", {0, 3});
    log_of(ground).react = [&](ContactLog&, const Heard& h) {
        if (h.kind == "begin") runtime.destroy_now(&b);
    };
    ASSERT_TRUE(run_until([&] { return log_of(ground).count("begin") > 0; }));
    EXPECT_EQ(log_of(ground).count("end"), 1) << "ended in the same dispatch";
    EXPECT_EQ(log_of(ground).first("end")->other_name, "Ball");
    EXPECT_EQ(physics.body_count(), 1u);
    frames(5);
}

// Two receivers on one object: the first destroys the other party at once, so for the second it
// reads as none (its name and tag, copied when the contact began, still tell who it was).
TEST_F(PhysicsTest, APartyDestroyedByAnEarlierReceiverReadsAsNone) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    auto& second = add<ContactLog>(ground);
    Object& b = ball("Ball", {0, 3});
    log_of(ground).react = [&](ContactLog&, const Heard& h) {
        if (h.kind == "begin") runtime.destroy_now(h.other);
    };
    ASSERT_TRUE(run_until([&] { return log_of(ground).count("begin") > 0; }));
    ASSERT_EQ(second.count("begin"), 1);
    const Heard& late = *second.first("begin");
    EXPECT_EQ(late.other, nullptr);
    EXPECT_EQ(late.other_collider, nullptr);
    EXPECT_NE(late.self_collider, nullptr);
    EXPECT_EQ(late.other_name, "Ball");
    EXPECT_EQ(log_of(ground).first("begin")->other, &b) << "the first receiver saw it whole";
    frames(2);
}

TEST_F(PhysicsTest, HiddenObjectsNeitherCollideNorHear) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    ground.set_shown(false);
    Object& b = ball("Ball", {0, 3});
    frames(60);
    EXPECT_LT(b.position().y, -1.0f) << "fell through the hidden ground";
    EXPECT_TRUE(log_of(b).heard.empty());
    EXPECT_TRUE(log_of(ground).heard.empty());

    // A hidden ball stays put and is heard by nobody; shown, it lands.
    ground.set_shown(true);
    b.set_shown(false);
    b.set_position({0, 3, 0});
    b.get<RigidBody>()->set_velocity({0, 0});
    frames(30);
    EXPECT_FLOAT_EQ(b.position().y, 3.0f);
    b.set_shown(true);
    ASSERT_TRUE(run_until([&] { return log_of(b).count("begin") == 1; }));
    EXPECT_EQ(log_of(ground).count("begin"), 1);

    // Hidden while touching: the ground hears the end, the hidden ball nothing.
    b.set_shown(false);
    frames(2);
    EXPECT_EQ(log_of(ground).count("end"), 1);
    EXPECT_EQ(log_of(b).count("end"), 0);
}

TEST_F(PhysicsTest, HiddenChildColliderIsOffWhileItsBodyGoesOn) {
    Object& ground = box("Ground", {0, 0}, {10, 1});
    Object& cart = make("Cart", {0, 3});
    body(cart, BodyType::Dynamic);
    Object& wheel = make("Wheel", {0, 0}, &cart);
    add<CircleCollider>(wheel);
    add<ContactLog>(wheel);
    wheel.set_shown(false);
    frames(60);
    EXPECT_LT(cart.position().y, -1.0f);
    EXPECT_TRUE(log_of(ground).heard.empty());
}

}  // namespace
}  // namespace test
