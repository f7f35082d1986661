// The camera rig's follow and zoom steps, the parallax layers and the map-view drag.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "game/level/camara_controlador.hpp"
#include "game/level/movimiento_bola.hpp"
#include "game/registration.hpp"
#include "game/session.hpp"

namespace {

using eng::Vec3;

// Members are built from top to bottom, so the session must stay first: the runtime, the objects
// and their components are references into it. The objects are made by hand rather than loaded
// from a level.
struct CameraRig : ::testing::Test {
    game::Session session{eng::RuntimeConfig{.data_dir = SALTARIN_DATA_DIR}};
    eng::Runtime& rt = session.runtime();
    eng::Object& cam_obj = rt.create_object("Main Camera");
    eng::Camera& cam = cam_obj.add<eng::Camera>();
    game::CamaraControlador& rig = cam_obj.add<game::CamaraControlador>();
    eng::Object& ball_obj = rt.create_object("Ball");
    game::MovimientoBola& ball = ball_obj.add<game::MovimientoBola>();
    Vec3 target{10.0f, 0.0f, 0.0f};

    void SetUp() override {
        cam_obj.set_tag("MainCamera");
        cam_obj.set_position({0.0f, 0.0f, -10.0f});
        cam.size = 9.0f;
        // The ball is made the shared instance by hand, before the rig starts, so that the rig's
        // updates find this test's ball.
        game::MovimientoBola::sharedInstance = eng::ref_of(&ball);
        rig.start();
        // The target's depth of 123 differs from the camera's -10, so a rig that copied it would
        // be noticed. The position is read through the fixture at call time, and the wanted zoom
        // is 7, two units below the starting size of 9.
        rig.Setup([this] { return Vec3{target.x, target.y, 123.0f}; }, [] { return 7.0f; });
    }
    // The shared instance is static and would otherwise carry over into the next test.
    void TearDown() override { game::MovimientoBola::sharedInstance.reset(); }
};

struct FollowCase {
    float dt;
    float expected_x;
};

class CameraFollow : public CameraRig, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollow, CoversThreeTimesDtOfTheDistanceAndNeverEndsFartherAway) {
    // The target is 10 units away and the step is 3 * dt of that. With dt 0.5 the camera moves 15
    // and ends 5 past the ball, still nearer than before; with 0.7 it would move 21 and end 11
    // away, so it is put on the target instead.
    rig.FollowStep(GetParam().dt);
    EXPECT_NEAR(cam_obj.position().x, GetParam().expected_x, 1e-4);
    EXPECT_FLOAT_EQ(cam_obj.position().y, 0.0f);
    EXPECT_FLOAT_EQ(cam_obj.position().z, -10.0f) << "the rig never changes its depth";
}

INSTANTIATE_TEST_SUITE_P(Steps, CameraFollow,
                         ::testing::Values(FollowCase{0.1f, 3.0f},    // 3 units toward the ball
                                           FollowCase{0.5f, 15.0f},   // 5 units past it
                                           FollowCase{0.7f, 10.0f}),  // would overshoot: on it
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // step is written in tenths: 0.5 becomes dt5.
                             return "dt" + std::to_string(int(info.param.dt * 10));
                         });

TEST_F(CameraRig, ZoomStepEasesTowardTheTargetAndNeverPassesIt) {
    // A step of 0.1 s covers 0.4 of the 2 units between size 9 and the wanted 7.
    rig.ZoomStep(0.1f);
    EXPECT_NEAR(cam.size, 8.6f, 1e-5);
    // A step this long would run far past 7, so the size must stop on it exactly.
    rig.ZoomStep(5.0f);
    EXPECT_FLOAT_EQ(cam.size, 7.0f);
    rig.ZoomStep(0.1f);
    EXPECT_FLOAT_EQ(cam.size, 7.0f) << "a size on the target stays there";
    cam.size = 5.0f;  // below the target: the same rate outward
    rig.ZoomStep(0.1f);
    EXPECT_NEAR(cam.size, 5.4f, 1e-5);
}

TEST_F(CameraRig, StandsStillWhilePlayIsStopped) {
    ball.partidaEnMarcha = false;
    // The zoom flag is on from the start, so only the stopped play can be holding the camera and
    // the size still.
    ball.zoomInZoomInPlay = true;
    rig.update(0.1f);
    EXPECT_FLOAT_EQ(cam_obj.position().x, 0.0f);
    EXPECT_FLOAT_EQ(cam.size, 9.0f);
    ball.partidaEnMarcha = true;
    rig.update(0.1f);
    EXPECT_NEAR(cam_obj.position().x, 3.0f, 1e-4);
    EXPECT_NEAR(cam.size, 8.6f, 1e-5);
    ball.zoomInZoomInPlay = false;
    rig.update(0.1f);
    EXPECT_NEAR(cam.size, 8.6f, 1e-5) << "no zoom without the play zoom-in";
}

TEST_F(CameraRig, ParallaxLayerMovesByItsFractionOfTheCameraMovement) {
    eng::Object& layer = rt.create_object("Layer");
    auto& parallax = layer.add<game::ParallaxEfect>();
    parallax.parallaxMultiplier = 0.5f;
    layer.set_position({1.0f, 1.0f, 5.0f});
    // Movement is measured from where the camera stands at start, here x = 0, so start comes after
    // the layer is placed and before the camera moves.
    parallax.start();
    cam_obj.set_position({2.0f, 0.0f, -3.0f});  // depth changes do not move layers
    parallax.late_update(0.0f);
    // The camera went 2 to the right and the multiplier is 0.5, so the layer moves from 1 to 2.
    EXPECT_FLOAT_EQ(layer.position().x, 2.0f);
    EXPECT_FLOAT_EQ(layer.position().y, 1.0f);
    EXPECT_FLOAT_EQ(layer.position().z, 5.0f);
    cam_obj.set_position({2.0f, 2.0f, -3.0f});
    parallax.late_update(0.0f);
    // Only the movement since the last update counts: 2 up gives 1 up.
    EXPECT_FLOAT_EQ(layer.position().y, 2.0f);
}

}  // namespace
