// The pointer router locks the orbit camera while a product is pressed and frees it on release.

#include <gtest/gtest.h>

#include "camera/MOPZCamera.h"
#include "core/Product.h"
#include "platform/physics/BoxCollider.h"
#include "support/CoreScene.h"

namespace StandardConfigurator {
namespace {

class CameraLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The orbit camera keeps the scene camera where it stands: 3 m from a pivot ahead of it.
        orbit = &scene.camera->GetObject().AddComponent<MOPZCamera>();
        orbit->pivot = {0, 1.2f, 0};
        Engine::SceneObject& product = scene.world.CreateObject("product");
        product.transform.SetLocalPosition({0, 1.2f, 0});
        product.AddComponent<Engine::BoxCollider>().size = {1, 1, 1};
        product.AddComponent<Product>();
        scene.Frame();
    }

    Testing::CoreScene scene;
    MOPZCamera* orbit = nullptr;
};

TEST_F(CameraLockTest, PressOnAProductLocksTheCameraUntilRelease) {
    const float yaw = orbit->pyz.y;
    scene.input.TouchBegin(0, {640, 360});
    scene.Frame();
    EXPECT_TRUE(orbit->lockControls);
    scene.input.TouchMove(0, {740, 360});
    scene.Frame();
    EXPECT_FLOAT_EQ(orbit->pyz.y, yaw);
    scene.input.TouchEnd(0, {740, 360});
    scene.Frame();
    EXPECT_FALSE(orbit->lockControls);
}

TEST_F(CameraLockTest, PressOnEmptySpaceOrbits) {
    const float yaw = orbit->pyz.y;
    scene.input.TouchBegin(0, {20, 700});
    scene.Frame();
    EXPECT_FALSE(orbit->lockControls);
    scene.input.TouchMove(0, {70, 700});
    scene.Frame();
    EXPECT_NEAR(orbit->pyz.y - yaw, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace StandardConfigurator
