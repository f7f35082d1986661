// Placement through the hierarchy: world positions through turned and scaled parents, keeping
// the world placement when re-parenting, moving along local axes, and showing/hiding.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"

namespace {

using eng::Object;
using eng::Vec3;

// Compares float placements with hand-worked ones, mostly in small trees built in a fresh runtime.
// The allowance is needed because turning goes through sines and cosines, which leave a small
// remainder where the exact result would be 0.
constexpr float kTol = 1e-4f;

void expect_near(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// A child's local position is scaled by its parent, then turned in degrees about z, then moved.
// For "turned and scaled", (1, 1) becomes (2, 1) by the scale, (-1, 2) by the quarter turn and (9,
// 2) after adding (10, 0).
struct Placement {
    const char* what;
    Vec3 parent_position;
    float parent_rotation;
    Vec3 parent_scale;
    Vec3 child_local;
    Vec3 child_world;
};

// GoogleTest finds this through the type's namespace and prints the case's name in a failure
// instead of raw bytes.
void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.what;
}

class WorldPosition : public ::testing::TestWithParam<Placement> {};

TEST_P(WorldPosition, ChildFollowsParentTransform) {
    const Placement& c = GetParam();
    eng::Runtime rt;
    Object& parent = rt.create_object("Parent");
    parent.set_local_position(c.parent_position);
    parent.set_local_rotation(c.parent_rotation);
    parent.set_local_scale(c.parent_scale);
    Object& child = rt.create_object("Child", &parent);
    child.set_local_position(c.child_local);
    expect_near(child.position(), c.child_world);

    // Writing the world position back gives the same local position.
    child.set_local_position({0, 0, 0});
    // The local position was zeroed first, so a setter that did nothing would fail. Going back
    // undoes the steps in reverse: for "scaled", (3, 4) less (1, 1) is (2, 3), which divided by
    // (2, 3) gives (1, 1).
    child.set_position(c.child_world);
    expect_near(child.local_position(), c.child_local);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldPosition,
    ::testing::Values(
        Placement{"moved", {3, 4, 1}, 0, {1, 1, 1}, {1, 2, 2}, {4, 6, 3}},
        Placement{"turned 90", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        Placement{"scaled", {1, 1, 0}, 0, {2, 3, 1}, {1, 1, 0}, {3, 4, 0}},
        Placement{"turned and scaled", {10, 0, 0}, 90, {2, 1, 1}, {1, 1, 0}, {9, 2, 0}},
        Placement{"turned 180, mirrored", {0, 0, 0}, 180, {-1, 1, 1}, {1, 1, 0}, {1, -1, 0}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a case name, so "turned 180,
        // mirrored" becomes "turned_180__mirrored". Two cases must not end up with the same name.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Hierarchy, GrandchildThroughTwoTurnedParents) {
    eng::Runtime rt;
    Object& a = rt.create_object("A");
    a.set_local_position({5, 0, 0});
    a.set_local_rotation(90);
    Object& b = rt.create_object("B", &a);
    b.set_local_position({2, 0, 0});  // world (5, 2)
    b.set_local_rotation(90);         // world rotation 180
    b.set_local_scale({2, 2, 1});
    Object& c = rt.create_object("C", &b);
    c.set_local_position({1, 0, 0});
    // C's (1, 0) is doubled by B's scale and turned by 180 to (-2, 0), then added to B's world
    // position (5, 2).
    expect_near(c.position(), {3, 2, 0});
    EXPECT_NEAR(c.rotation(), 180.0f, kTol);
    EXPECT_EQ(c.path(), "A/B/C");
}

TEST(Hierarchy, DetachAndReparentKeepWorldPlacement) {
    eng::Runtime rt;
    Object& parent = rt.create_object("Parent");
    parent.set_local_position({10, 5, 2});
    parent.set_local_rotation(30);
    parent.set_local_scale({2, 2, 1});
    Object& child = rt.create_object("Child", &parent);
    child.set_local_position({1, 2, 3});
    child.set_local_rotation(15);
    // The numbers here are about (9.73, 9.46, 5) with a rotation of 45, the sum of 30 and 15.
    Vec3 world = child.position();
    float rotation = child.rotation();

    child.detach();
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(parent.child_count(), 0u);
    expect_near(child.position(), world);
    EXPECT_NEAR(child.rotation(), rotation, kTol);
    // With no parent left to supply the factor of 2, the child's own scale has to take it over.
    EXPECT_NEAR(child.world_scale().x, 2.0f, kTol);

    Object& other = rt.create_object("Other");
    other.set_local_position({-3, 1, 0});
    other.set_local_rotation(-60);
    // Keeping the world placement is the default. The new parent is turned by -60, so the child's
    // local rotation must become 105 to stay at 45 in the world.
    child.set_parent(&other);
    expect_near(child.position(), world);
    EXPECT_NEAR(child.rotation(), rotation, kTol);
    ASSERT_EQ(other.child_count(), 1u);
    EXPECT_EQ(other.child(0), &child);

    // Without keeping, the local placement stays and the world one moves.
    Vec3 local = child.local_position();
    child.set_parent(&parent, false);
    expect_near(child.local_position(), local);
}

TEST(Hierarchy, ReparentingUnderOwnDescendantIsRefused) {
    eng::Runtime rt;
    Object& a = rt.create_object("A");
    Object& b = rt.create_object("B", &a);
    // Accepting this would close a loop of parents, with no root to end a walk upwards. The
    // refusal leaves both links as they were.
    a.set_parent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Hierarchy, ChildrenKeepTheirOrder) {
    eng::Runtime rt;
    Object& p = rt.create_object("P");
    Object& x = rt.create_object("X", &p);
    Object& y = rt.create_object("Y", &p);
    Object& z = rt.create_object("Z", &p);
    y.detach();
    // A child that comes back is put at the end rather than in its old place, which gives X, Z, Y.
    y.set_parent(&p);
    ASSERT_EQ(p.child_count(), 3u);
    EXPECT_EQ(p.child(0), &x);
    EXPECT_EQ(p.child(1), &z);
    EXPECT_EQ(p.child(2), &y);
    // An index past the last child gives null.
    EXPECT_EQ(p.child(3), nullptr);
}

// delta is given along the object's own axes, and expected is the world position after starting
// from (1, 1, 0).
struct Move {
    const char* what;
    float rotation;
    Vec3 scale;
    Vec3 delta;
    Vec3 expected;
};

void PrintTo(const Move& m, std::ostream* os) {
    *os << m.what;
}

class Translate : public ::testing::TestWithParam<Move> {};

// Moving along the object's own axes turns the step with its rotation but never scales it.
TEST_P(Translate, AlongOwnAxesTurnedNotScaled) {
    const Move& m = GetParam();
    eng::Runtime rt;
    Object& o = rt.create_object("O");
    o.set_local_position({1, 1, 0});
    o.set_local_rotation(m.rotation);
    o.set_local_scale(m.scale);
    o.translate(m.delta);
    expect_near(o.position(), m.expected);
}

// In "both", the step (0, 1, 4) turned by -90 becomes (1, 0, 4), so the object ends at (2, 1, 4);
// its scale of 3 and 2 plays no part.
INSTANTIATE_TEST_SUITE_P(Cases, Translate,
                         ::testing::Values(Move{"plain", 0, {1, 1, 1}, {2, 0, 0}, {3, 1, 0}},
                                           Move{"turned", 90, {1, 1, 1}, {2, 0, 0}, {1, 3, 0}},
                                           Move{"scaled", 0, {5, 5, 1}, {2, 0, 0}, {3, 1, 0}},
                                           Move{"both", -90, {3, 2, 1}, {0, 1, 4}, {2, 1, 4}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Hierarchy, TranslateChildOfScaledTurnedParentMovesWorldUnits) {
    eng::Runtime rt;
    Object& parent = rt.create_object("Parent");
    parent.set_local_rotation(90);
    parent.set_local_scale({4, 4, 1});
    Object& child = rt.create_object("Child", &parent);
    child.set_local_position({1, 0, 0});
    Vec3 before = child.position();
    child.translate({1, 0, 0});  // the child faces +y in the world
    // The child moves from (0, 4) to (0, 5). The parent's scale of 4 must be divided out, so the
    // local x grows by just 0.25.
    expect_near(child.position(), before + Vec3{0, 1, 0});
}

TEST(Hierarchy, HidingAParentHidesItsChildren) {
    eng::Runtime rt;
    Object& root = rt.create_object("Root");
    Object& mid = rt.create_object("Mid", &root);
    Object& leaf = rt.create_object("Leaf", &mid);
    EXPECT_TRUE(leaf.shown());
    root.set_shown(false);
    EXPECT_FALSE(mid.shown());
    EXPECT_FALSE(leaf.shown());
    // shown_self is the object's own flag, which hiding an ancestor leaves alone; shown also
    // depends on the ancestors.
    EXPECT_TRUE(leaf.shown_self());
    root.set_shown(true);
    // Hiding in the middle of the chain affects what is below it and not the root above.
    mid.set_shown(false);
    EXPECT_TRUE(root.shown());
    EXPECT_FALSE(leaf.shown());
    mid.set_shown(true);
    EXPECT_TRUE(leaf.shown());
}

}  // namespace
