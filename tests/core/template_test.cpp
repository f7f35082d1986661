// Templates: copies made at run time and placements in scene files with overrides.
#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

using Lines = std::vector<std::string>;

class Templates : public CoreTest {
  protected:
    // Uses EXPECT because ASSERT cannot return from a function with a result. After a failed load
    // the caller gets an empty reference, for which instantiate returns null.
    eng::TemplateRef bullet() {
        std::string error;
        eng::TemplateRef t = rt.loader().template_named("Bullet", error);
        EXPECT_TRUE(t) << error;
        return t;
    }
};

TEST_F(Templates, CopyAtAPositionWithNoRotationAwakeNowStartBeforeNextUpdate) {
    load("lifecycle");
    trace().clear();
    eng::Object* copy = rt.instantiate(bullet(), {3, 4, 1});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Bullet");
    EXPECT_EQ(copy->position(), (eng::Vec3{3, 4, 1}));
    EXPECT_EQ(copy->rotation(), 0.0f);
    ASSERT_EQ(copy->child_count(), 1u);
    // The tip lies one unit to the right of the root, so its world x is 3 + 1 = 4 and y stays 4.
    EXPECT_NEAR(copy->child(0)->position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(copy->child(0)->position().y, 4.0f, 1e-5f);
    // Awake has already run when instantiate returns, parent before child, while start is left to
    // the next frame.
    EXPECT_EQ(trace(), (Lines{"Bullet.awake", "Tip.awake"}));
    EXPECT_FALSE(copy->get<Probe>()->started());

    trace().clear();
    rt.frame(0.02f);
    // The scene's own probes write to the same trace, so keep just the copy's lines, in their
    // order. Each phase finishes for root and tip before the next begins.
    Lines mine;
    for (const auto& line : trace())
        if (line.rfind("Bullet.", 0) == 0 || line.rfind("Tip.", 0) == 0) mine.push_back(line);
    EXPECT_EQ(mine, (Lines{"Bullet.start", "Tip.start", "Bullet.fixed", "Tip.fixed",
                           "Bullet.update", "Tip.update", "Bullet.late", "Tip.late"}));
}

TEST_F(Templates, CopyMadeDuringAnUpdateStartsBeforeTheNextUpdate) {
    load("lifecycle");
    eng::TemplateRef t = bullet();
    // The hook removes itself after one run; otherwise each later update of A would add another
    // copy and change the expected trace.
    probe("A").on_update = [&](Probe& a) {
        a.runtime().instantiate(t, {0, 0, 0});
        a.on_update = nullptr;
    };
    trace().clear();
    rt.frame(0.02f);
    // The copy wakes in the middle of A's update, before B has its turn, but neither starts nor
    // updates in this frame.
    EXPECT_EQ(events({"awake", "start", "update"}),
              (Lines{"A.update", "Bullet.awake", "Tip.awake", "B.update", "C.update"}));
    trace().clear();
    rt.frame(0.02f);
    // Start now runs ahead of all updates, and the copy updates after the objects that were
    // already in the scene.
    EXPECT_EQ(events({"start", "update"}),
              (Lines{"Bullet.start", "Tip.start", "A.update", "B.update", "C.update",
                     "Bullet.update", "Tip.update"}));
}

TEST_F(Templates, CopiesReferToTheirOwnObjects) {
    load("lifecycle");
    eng::Object* one = rt.instantiate(bullet(), {0, 0, 0});
    eng::Object* two = rt.instantiate(bullet(), {10, 0, 0});
    ASSERT_TRUE(one && two);
    // Checking both copies catches references that still point into the template or into the other
    // copy. The tip refers back to its root, so links must work upwards as well as downwards.
    for (eng::Object* copy : {one, two}) {
        eng::Object* tip = copy->child(0);
        Probe* root_probe = copy->get<Probe>();
        Probe* tip_probe = tip->get<Probe>();
        EXPECT_EQ(root_probe->target.get(), tip);
        EXPECT_EQ(root_probe->partner.get(), tip_probe);
        EXPECT_EQ(root_probe->label, "bullet");
        EXPECT_EQ(tip_probe->target.get(), copy);
        ASSERT_EQ(tip_probe->targets.size(), 2u);
        EXPECT_EQ(tip_probe->targets[0].get(), copy);
        EXPECT_EQ(tip_probe->targets[1].get(), tip);
    }
    // Copies do not take ids in the scene.
    EXPECT_EQ(rt.find_by_id("tip"), nullptr);
    EXPECT_EQ(rt.find_by_id("root"), nullptr);

    // If the second copy shared the first one's tip, its target would read null once the first is
    // destroyed.
    rt.destroy_now(one);
    EXPECT_FALSE(two->get<Probe>()->target.get() == nullptr);
}

TEST_F(Templates, TemplateFieldInASceneGivesTheTemplate) {
    load("fields");
    Probe& all = probe("All");
    ASSERT_TRUE(all.spawn);
    EXPECT_EQ(all.spawn->name, "Bullet");
    eng::Object* copy = rt.instantiate(all.spawn, {1, 1, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Bullet");
    // An empty template reference yields null, so callers can test the result.
    EXPECT_EQ(rt.instantiate(eng::TemplateRef(), {0, 0, 0}), nullptr);
}

TEST_F(Templates, MissingOrBadlyNamedTemplateIsAnError) {
    std::string error;
    EXPECT_FALSE(rt.loader().template_named("Nowhere", error));
    EXPECT_NE(error.find("Nowhere.json: no such template"), std::string::npos) << error;
    error.clear();
    // A name with path characters is refused for its spelling, even though it points at a scene
    // the other tests load.
    EXPECT_FALSE(rt.loader().template_named("../scenes/lifecycle", error));
    EXPECT_NE(error.find("letters, digits and underscores"), std::string::npos) << error;
}

TEST_F(Templates, PlacementWithOverridesAndReferencesIntoIt) {
    load("placement");
    eng::Object* left = rt.find_by_id("left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->name(), "LeftPanel");
    EXPECT_EQ(left->position(), (eng::Vec3{-5, 0, 0}));
    ASSERT_EQ(left->child_count(), 2u);
    // The template's own child keeps its place at index 0; the object added by the placement
    // follows it.
    eng::Object* left_label = left->child(0);
    EXPECT_EQ(left_label->name(), "Label");
    EXPECT_EQ(left->child(1)->name(), "Extra");
    // Ids inside a placement are prefixed with the placement's id. In find_key a leading @ selects
    // lookup by id; without it the key is a path of object names, so the overridden name LeftPanel
    // is used.
    EXPECT_EQ(rt.find_by_id("left/label"), left_label);
    EXPECT_EQ(rt.find_key("@left/label"), left_label);
    EXPECT_EQ(rt.find_key("LeftPanel/Label"), left_label);

    // Overridden: the panel's count, an added component, the label's position and fields.
    Probe* left_panel_probe = left->get<Probe>();
    EXPECT_EQ(left_panel_probe->count, 2);
    EXPECT_NE(left->get<Plain>(), nullptr);
    // This is relative to the panel; with the panel at (-5, 0, 0) and the label 2 above it, an
    // unrotated, unscaled panel puts the label at (-5, 2, 0).
    EXPECT_EQ(left_label->local_position(), (eng::Vec3{0, 2, 0}));
    EXPECT_EQ(left_label->get<Probe>()->label, "left");
    EXPECT_EQ(left_label->get<Probe>()->count, 9);
    // References inside the placement reach its own objects.
    EXPECT_EQ(left_panel_probe->target.get(), left_label);
    EXPECT_EQ(left_label->get<Probe>()->partner.get(), left_panel_probe);

    // The other placement keeps the template's values.
    eng::Object* right = rt.find_by_id("right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->name(), "Panel");
    eng::Object* right_label = rt.find_by_id("right/label");
    ASSERT_NE(right_label, nullptr);
    EXPECT_EQ(right_label->parent(), right);
    // Compared in world space, unlike the left label, so the panel's own position is included.
    EXPECT_EQ(right_label->position(), (eng::Vec3{5, 1, 0}));
    EXPECT_EQ(right_label->get<Probe>()->label, "default");
    EXPECT_EQ(right->get<Probe>()->count, 1);
    EXPECT_EQ(right->get<Plain>(), nullptr);
    EXPECT_EQ(right->get<Probe>()->target.get(), right_label);

    // A placement without an id still gets working inner references.
    eng::Object* anonymous = rt.find("Anonymous");
    ASSERT_NE(anonymous, nullptr);
    EXPECT_EQ(anonymous->get<Probe>()->target.get(), anonymous->child(0));

    // References from the scene into placed templates.
    Probe& user = probe("User");
    EXPECT_EQ(user.target.get(), left_label);
    EXPECT_EQ(user.partner.get(), right_label->get<Probe>());
    ASSERT_EQ(user.targets.size(), 2u);
    // A scene reference can name the placement's root, an object from the template, a component on
    // one, or an object the placement added.
    EXPECT_EQ(user.targets[0].get(), left);
    EXPECT_EQ(user.targets[1].get(), rt.find("Extra"));
}

TEST_F(Templates, ReloadedSceneRebuildsPlacementsAlike) {
    load("placement");
    load("lifecycle");
    // Loading another scene in between forces a full rebuild. Overrides must apply to the left
    // placement again without leaking into the template, or the right label would no longer read
    // default.
    load("placement");
    ASSERT_NE(rt.find_by_id("left/label"), nullptr);
    EXPECT_EQ(rt.find_by_id("left/label")->get<Probe>()->label, "left");
    EXPECT_EQ(rt.find_by_id("right/label")->get<Probe>()->label, "default");
}

}  // namespace
}  // namespace coretest
