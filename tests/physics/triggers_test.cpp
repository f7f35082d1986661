// Trigger areas: the pairings Box2D reports, and those between bodies that are not dynamic,
// which it never reports and the bridge tests itself.
#include "physics_fixture.hpp"

namespace test {
namespace {

using namespace eng;

TEST_F(PhysicsTest, DynamicBallEntersAndLeavesAStaticTrigger) {
    Object& zone = box("Zone", {0, 0}, {4, 1}, true);
    zone.set_tag("Checkpoint");
    Object& b = ball("Ball", {0, 2});
    // The zone's top is at 0.5 and the ball's lowest point starts at 1.5, so they meet after a
    // fall of 1 m, at roughly 4.4 m/s. The check on the velocity below only asks for more than 1
    // m/s downwards.
    ASSERT_TRUE(run_until([&] { return log_of(b).count("enter") > 0; }));
    EXPECT_EQ(log_of(zone).count("enter"), 1);
    EXPECT_EQ(log_of(b).first("enter")->other_tag, "Checkpoint");
    EXPECT_EQ(log_of(zone).first("enter")->other, &b);
    EXPECT_LT(log_of(b).first("enter")->relative_velocity.y, -1.0f);
    EXPECT_EQ(log_of(b).count("begin"), 0);
    // A trigger stops nothing: the ball falls through and leaves.
    ASSERT_TRUE(run_until([&] { return log_of(b).count("exit") > 0; }, 100));
    EXPECT_EQ(log_of(zone).count("exit"), 1);
    // The ball is clear of the zone once its top passes -0.5, which puts its centre below -1.0.
    EXPECT_LT(b.position().y, -1.0f);
}

TEST_F(PhysicsTest, KinematicWeaponMovedByPositionEntersStaticTriggerAndPushesBall) {
    // Without gravity the ball stays at y = 0, in the path of the weapon, until it is pushed.
    physics.set_gravity({0, 0});
    Object& weapon = make("Saw", {-4, 0});
    weapon.set_tag("Weapon");
    body(weapon, BodyType::Kinematic);
    add<CircleCollider>(weapon).set_radius(0.5f);
    add<ContactLog>(weapon);
    Object& enemy = box("Enemy", {0, 0}, {1, 1}, true);
    Object& b = ball("Ball", {3, 0});

    // Moved by writes of its position, 0.1 per frame: 5 m/s.
    std::vector<float> written;
    // The weapon goes from -4 to about 4. It overlaps the enemy while its centre is between about
    // -1 and 1, and reaches the ball at about 2, so the loop covers the enter, the exit and the
    // push.
    for (int i = 0; i < 80; ++i) {
        Vec3 p = weapon.position();
        p.x += 0.1f;
        weapon.set_position(p);
        written.push_back(p.x);
        frames(1);
        // The comparison is exact on purpose. The position is read back and added to in every
        // frame, so any rounding left by the physics would build up over the 80 frames.
        ASSERT_EQ(weapon.position().x, written.back()) << "the weapon ends exactly where written";
    }
    ASSERT_EQ(log_of(weapon).count("enter"), 1);
    ASSERT_EQ(log_of(enemy).count("enter"), 1);
    EXPECT_EQ(log_of(enemy).first("enter")->other_name, "Saw");
    EXPECT_EQ(log_of(enemy).first("enter")->other_tag, "Weapon");
    EXPECT_EQ(log_of(weapon).first("enter")->other, &enemy);
    // No velocity was ever set on the weapon. The 5 m/s follows from its position writes, 0.1 per
    // 0.02 s.
    EXPECT_NEAR(log_of(weapon).first("enter")->relative_velocity.x, 5.0f, 0.01f);
    EXPECT_EQ(log_of(weapon).count("exit"), 1);
    EXPECT_EQ(log_of(enemy).count("exit"), 1);

    ASSERT_EQ(log_of(b).count("begin"), 1);
    EXPECT_EQ(log_of(b).first("begin")->other_name, "Saw");
    // Seen from the ball at rest, its own velocity minus the weapon's is 0 - 5 = -5.
    EXPECT_NEAR(log_of(b).first("begin")->relative_velocity.x, -5.0f, 0.01f);
    // Two radii of 0.5 keep the centres 1.0 apart when they just touch; 0.9 leaves room for a
    // slight overlap during the push.
    EXPECT_GT(b.position().x, weapon.position().x + 0.9f) << "pushed ahead of the weapon";
    EXPECT_GT(b.get<RigidBody>()->velocity().x, 4.0f);
}

struct NonDynamicPair {
    const char* name;
    BodyType mover;
    bool mover_trigger;
    BodyType target;
    bool target_trigger;
    // GoogleTest finds this function through the argument's type and prints the name in its
    // reports in place of the raw bytes.
    friend void PrintTo(const NonDynamicPair& p, std::ostream* os) { *os << p.name; }
};

class NonDynamicTriggers : public PhysicsTest,
                           public ::testing::WithParamInterface<NonDynamicPair> {};

TEST_P(NonDynamicTriggers, EnterAndExitAreHeardByBoth) {
    const NonDynamicPair& c = GetParam();
    Object& mover = make("Mover", {-3, 0});
    body(mover, c.mover);
    auto& mc = add<BoxCollider>(mover);
    mc.set_trigger(c.mover_trigger);
    add<ContactLog>(mover);
    Object& target = make("Target", {0, 0});
    body(target, c.target);
    add<CircleCollider>(target).set_trigger(c.target_trigger);
    add<ContactLog>(target);

    for (int i = 0; i < 60; ++i) {
        // The mover is shifted by its object's position, not by a velocity, because some of the
        // pairs move a static body, which Box2D does not move by velocity.
        mover.translate({0.1f, 0, 0});
        frames(1);
        // After 26 moves of 0.1 the mover's centre is at -0.4, over the target: the enter must
        // have come and the exit must not.
        if (i == 25) {
            EXPECT_EQ(log_of(mover).count("enter"), 1);
            EXPECT_EQ(log_of(target).count("enter"), 1);
            EXPECT_EQ(log_of(target).count("exit"), 0);
        }
    }
    // At the end the mover stands at 3, clear of the target. The count is still 1, so the frames
    // spent overlapping did not repeat the enter.
    EXPECT_EQ(log_of(mover).count("enter"), 1);
    EXPECT_EQ(log_of(target).count("enter"), 1);
    EXPECT_EQ(log_of(mover).count("exit"), 1);
    EXPECT_EQ(log_of(target).count("exit"), 1);
    EXPECT_EQ(log_of(target).first("enter")->other, &mover);
    EXPECT_EQ(log_of(mover).first("exit")->other_name, "Target");
    EXPECT_EQ(log_of(mover).count("begin") + log_of(target).count("begin"), 0);
}

// In each pair exactly one side is a trigger and neither body is dynamic. The last two move a
// static body, once as the trigger and once as the solid side. The names may hold only letters and
// digits, since they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Pairs, NonDynamicTriggers,
    ::testing::Values(NonDynamicPair{"KinematicIntoStaticTrigger", BodyType::Kinematic, false,
                                     BodyType::Static, true},
                      NonDynamicPair{"KinematicTriggerOverStatic", BodyType::Kinematic, true,
                                     BodyType::Static, false},
                      NonDynamicPair{"KinematicIntoKinematicTrigger", BodyType::Kinematic, false,
                                     BodyType::Kinematic, true},
                      NonDynamicPair{"StaticTriggerMovedOverKinematic", BodyType::Static, true,
                                     BodyType::Kinematic, false},
                      NonDynamicPair{"StaticMovedIntoStaticTrigger", BodyType::Static, false,
                                     BodyType::Static, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SwitchedOffTriggerEndsItsNonDynamicPairing) {
    Object& weapon = make("Weapon", {0, 0});
    body(weapon, BodyType::Kinematic);
    add<BoxCollider>(weapon);
    add<ContactLog>(weapon);
    // The zone spans x from 0 to 1 and the weapon stands at 0, so they overlap from the start and
    // the enter comes without movement.
    Object& zone = box("Zone", {0.5f, 0}, {1, 1}, true);
    frames(2);
    ASSERT_EQ(log_of(zone).count("enter"), 1);
    // Nothing moves here either: switching the collider off must by itself end the pairing, for
    // both sides.
    zone.get<BoxCollider>()->set_enabled(false);
    frames(2);
    EXPECT_EQ(log_of(zone).count("exit"), 1);
    EXPECT_EQ(log_of(weapon).count("exit"), 1);
    zone.get<BoxCollider>()->set_enabled(true);
    frames(2);
    // The pairing was forgotten when it ended, so switching the zone on again over the same weapon
    // counts as a new enter.
    EXPECT_EQ(log_of(zone).count("enter"), 2);
}

// Pairings of bodies that are not dynamic are tested only where someone hears them: one side
// hearing is enough, and one that starts hearing while they overlap hears the pairing begin.
struct Hearing {
    const char* name;
    bool mover_hears;
    bool late;  // the target's listener comes once they overlap
};

class HeardPairings : public PhysicsTest, public ::testing::WithParamInterface<Hearing> {};

TEST_P(HeardPairings, TargetHearsEnterAndExit) {
    const Hearing& c = GetParam();
    physics.set_gravity({0, 0});
    Object& mover = make("Mover", {-3, 0});
    // This mover travels by its velocity, where the tests above write positions, so both ways of
    // moving a kinematic body are covered.
    body(mover, BodyType::Kinematic).set_velocity({4, 0});
    add<BoxCollider>(mover);
    if (c.mover_hears) add<ContactLog>(mover);
    Object& target = make("Target", {0, 0});
    auto& area = add<BoxCollider>(target);
    area.set_trigger(true);
    if (!c.late) add<ContactLog>(target);
    if (c.late) {
        frames(45);  // 0.75 s: the mover is well inside the area
        // In the late case neither side has a listener up to this point, so the overlap has begun
        // with nobody there to hear it.
        ASSERT_EQ(target.get<ContactLog>(), nullptr);
        add<ContactLog>(target);
    }
    // A late listener gets only 2 frames: the enter has to come because it started listening, not
    // because of some later movement. The other cases get 200 frames, as the mover still has to
    // cross the gap.
    ASSERT_TRUE(run_until([&] { return log_of(target).count("enter") > 0; }, c.late ? 2 : 200));
    ASSERT_TRUE(run_until([&] { return log_of(target).count("exit") > 0; }, 200));
    EXPECT_EQ(log_of(target).count("enter"), 1);
    EXPECT_EQ(log_of(target).first("enter")->other, &mover);
    // Without this check log_of would dereference a null pointer, as the mover has a log only when
    // it is meant to hear.
    if (c.mover_hears) {
        EXPECT_EQ(log_of(mover).count("enter"), 1);
    }
}

// The case with a late target leaves the mover deaf too; if the mover heard, the pairing would
// already be followed before the target's log arrives.
INSTANTIATE_TEST_SUITE_P(Cases, HeardPairings,
                         ::testing::Values(Hearing{"BothHear", true, false},
                                           Hearing{"OnlyTheTargetHears", false, false},
                                           Hearing{"TargetStartsHearingInside", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
