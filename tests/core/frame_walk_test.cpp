// The frame visits only components whose class has per-frame work, sees shown flags through the
// hierarchy without stale answers, and remembered lookups follow every change that alters them.
#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

using eng::Component;
using eng::Object;

// Gives the registry classes with different sets of overrides, so that the tests can compare the
// callbacks it worked out with the ones written here. The frame tests then put the same classes on
// objects and check through the trace who was visited, and in what order.
class NoWork : public Component {};
class LateOnly : public Component {
  public:
    void late_update(float) override { trace().push_back(object().name() + ".late"); }
};
class Ticker : public Component {
  public:
    void update(float) override { trace().push_back(object().name() + ".update"); }
};
// Inherits its work: the base's override counts.
class TickerChild : public Ticker {};
// The registry cannot see a private override, so it assumes work for that callback.
class Hidden : public Component {
  private:
    void update(float) override { trace().push_back(object().name() + ".update"); }
};

// Runs again for each test that needs it, on the one registry of the process, so adding the same
// class under the same name more than once has to be accepted.
void register_walk_classes() {
    auto& r = eng::Registry::instance();
    r.add<NoWork>("WalkNoWork");
    r.add<LateOnly>("WalkLateOnly");
    r.add<Ticker>("WalkTicker");
    r.add<TickerChild>("WalkTickerChild");
    r.add<Hidden>("WalkHidden");
}

// callbacks is the exact set of bits expected, where 0 means the frame has no reason to visit the
// class.
struct CallbackCase {
    const char* cls;
    unsigned callbacks;
};

class CallbackBits : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(CallbackBits, ClassKnowsWhichCallbacksItHas) {
    // This suite does not use CoreTest, so it registers both groups of classes itself; without
    // them the lookup by name would find nothing.
    register_walk_classes();
    register_test_classes();
    const eng::ClassInfo* info = eng::Registry::instance().find(GetParam().cls);
    // Stops the test here on a missing class, since the next line follows the pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->callbacks, GetParam().callbacks);
}

INSTANTIATE_TEST_SUITE_P(Classes, CallbackBits,
                         ::testing::Values(CallbackCase{"WalkNoWork", 0u},
                                           CallbackCase{"WalkLateOnly", eng::kLateUpdate},
                                           CallbackCase{"WalkTicker", eng::kUpdate},
                                           CallbackCase{"WalkTickerChild", eng::kUpdate},
                                           CallbackCase{"WalkHidden", eng::kUpdate},
                                           CallbackCase{"Probe", eng::kFrameCallbacks}),
                         [](const auto& info) { return std::string(info.param.cls); });

class FrameWalk : public CoreTest {
  protected:
    // Registers before the test body runs, so the classes are known by the time the first
    // component is added.
    FrameWalk() { register_walk_classes(); }
    template <class T>
    T& add(Object& o) {
        T& c = o.add<T>();
        // Adding from code is followed by an explicit awaken; the start comes later, with the next
        // frame.
        rt.awaken(c);
        return c;
    }
};

TEST_F(FrameWalk, EachPassVisitsItsClassesInCreationOrder) {
    Object& a = rt.create_object("A");
    Object& b = rt.create_object("B");
    add<LateOnly>(a);
    add<NoWork>(a);
    add<TickerChild>(b);
    add<Hidden>(a);
    add<Ticker>(b);
    rt.frame(0.01f);
    // The order is that of the components, not of the objects: B's TickerChild was added before
    // A's Hidden, and B's Ticker after it. The late pass comes after the whole update pass, and
    // NoWork leaves no line.
    EXPECT_EQ(trace(), (std::vector<std::string>{"B.update", "A.update", "B.update", "A.late"}));
}

TEST_F(FrameWalk, MovingUnderAHiddenParentStopsCallbacksAndBackStartsThem) {
    Object& hidden = rt.create_object("Hidden");
    hidden.set_shown(false);
    Object& shown = rt.create_object("Shown");
    Object& leaf = rt.create_object("Leaf", &shown);
    add<Ticker>(leaf);
    // Runs one frame and counts its lines. Ticker on the leaf is the sole component, so the count
    // is 1 when it was visited and 0 when not.
    auto updates = [&] {
        trace().clear();
        rt.frame(0.01f);
        return trace().size();
    };
    EXPECT_EQ(updates(), 1u);
    leaf.set_parent(&hidden);
    EXPECT_FALSE(leaf.shown());
    EXPECT_EQ(updates(), 0u);
    hidden.set_shown(true);
    EXPECT_EQ(updates(), 1u);
    hidden.set_shown(false);
    // Once detached, the leaf no longer depends on the hidden parent and is shown by its own flag.
    leaf.detach();
    EXPECT_TRUE(leaf.shown());
    EXPECT_EQ(updates(), 1u);
}

// The first Probe on an object tagged "Main", else the first Probe: remembered between changes.
Probe* main_probe(const eng::Runtime& rt) {
    // The address serves as the key, not the value. Being static, it is the same on each call and
    // differs from the key of any other lookup made this way.
    static const char key = 0;
    return rt.remembered<Probe>(&key, [&rt]() -> Probe* {
        Probe* first = nullptr;
        for (Probe* p : rt.find_components<Probe>()) {
            // A tagged Probe ends the search at once; the first one met is kept as the fallback.
            if (p->object().has_tag("Main")) return p;
            if (!first) first = p;
        }
        return first;
    });
}

TEST_F(FrameWalk, RememberedLookupFollowsAddsTagsAndDestructions) {
    // Finding nothing must not stick: the Probe added next has to turn up.
    EXPECT_EQ(main_probe(rt), nullptr);
    Object& one = rt.create_object("One");
    Probe& first = add<Probe>(one);
    EXPECT_EQ(main_probe(rt), &first);
    Object& two = rt.create_object("Two");
    Probe& second = add<Probe>(two);
    EXPECT_EQ(main_probe(rt), &first);
    // No component is added or removed here, so the tag change alone must make the lookup run
    // again.
    two.set_tag("Main");
    EXPECT_EQ(main_probe(rt), &second);
    rt.destroy(&two);
    EXPECT_EQ(main_probe(rt), &first) << "one being destroyed is not found any more";
    // Two is really destroyed in this frame; the answer must hold both while it is marked and
    // after it has gone.
    rt.frame(0.01f);
    EXPECT_EQ(main_probe(rt), &first);
    rt.destroy_now(&one);
    EXPECT_EQ(main_probe(rt), nullptr);
}

}  // namespace
}  // namespace coretest
