/*
 * Checks what the AR camera draws: the product layers are in its culling mask while a marker is
 * recognised, the hint shows while none is, and the runtime's picture is moved to the camera's own
 * layer. The tests set the scene up through ArScene, report tracking states by hand and run a
 * Frame before they read the mask and the hint.
 */
#include "ar/ArCamera.h"

#include <gtest/gtest.h>

#include "ar/ArScene.h"
#include "platform/ar/VideoBackground.h"

namespace {

using Engine::TrackingState;

TEST(ArCameraTest, RenderProductsTouchesOnlyTheProductLayers) {
    Testing::ArScene scene;
    // Bit 8 is the picture and bit 4 a layer that is neither picture nor product; the products
    // take bits 0 and 1. Switching on gives 0b100010011 and switching off 0b100010000 again, so a
    // change that overwrote the whole mask would show up as a lost bit 4.
    scene.camera->cullingMask = Testing::ArScene::kPictureMask | (1 << 4);
    scene.arCameraComponent->productLayers = 0b11;
    scene.arCameraComponent->RenderProducts(true);
    EXPECT_EQ(scene.camera->cullingMask, Testing::ArScene::kPictureMask | (1 << 4) | 0b11);
    scene.arCameraComponent->RenderProducts(false);
    EXPECT_EQ(scene.camera->cullingMask, Testing::ArScene::kPictureMask | (1 << 4));
}

// With two markers recognised and one lost the products stay; when the second is lost the
// products go and the hint returns.
TEST(ArCameraTest, ProductsAreDrawnWhileAnyMarkerIsRecognised) {
    Testing::ArScene scene;
    Ar::KorvanMarker& first = scene.AddMarker("first", {});
    Ar::KorvanMarker& second = scene.AddMarker("second", {}, "", 1);
    scene.arCamera->SetActive(true);
    scene.overlay->Show();
    scene.Frame();
    // Markers with an empty series list count for -1; reports of a marker that does not count are
    // ignored.
    Ar::KorvanMarker::SetActiveMarkers(-1);
    const auto productsDrawn = [&] { return scene.camera->SeesLayer(0); };
    EXPECT_FALSE(productsDrawn());
    EXPECT_EQ(scene.hintWidget->GetAlpha(), 1.0f);

    Testing::ArScene::Report(first, TrackingState::Detected);
    Testing::ArScene::Report(second, TrackingState::Detected);
    scene.Frame();
    EXPECT_TRUE(productsDrawn());
    EXPECT_EQ(scene.hintWidget->GetAlpha(), 0.0f);
    Testing::ArScene::Report(first, TrackingState::None);
    scene.Frame();
    EXPECT_TRUE(productsDrawn());
    EXPECT_EQ(scene.hintWidget->GetAlpha(), 0.0f);
    Testing::ArScene::Report(second, TrackingState::None);
    scene.Frame();
    EXPECT_FALSE(productsDrawn());
    EXPECT_EQ(scene.hintWidget->GetAlpha(), 1.0f);
    EXPECT_TRUE(scene.camera->SeesLayer(Testing::ArScene::kArCameraLayer)) << "the picture stays";
}

TEST(ArCameraTest, TheRuntimesPictureGoesOnTheArCamerasLayerOnce) {
    Testing::ArScene scene;
    scene.arCamera->SetActive(true);
    scene.Frame();
    EXPECT_FALSE(scene.arCameraComponent->fixedVideoBackground);
    auto& picture =
        scene.world.CreateObject("picture", scene.arCamera).AddComponent<Engine::VideoBackground>();
    scene.Frame();
    EXPECT_TRUE(scene.arCameraComponent->fixedVideoBackground);
    EXPECT_EQ(picture.GetObject().GetLayer(), Testing::ArScene::kArCameraLayer);
    // Moved away by hand: if the camera still looked for the picture, the next frame would put it
    // back on layer 8.
    picture.GetObject().SetLayer(0);
    scene.Frame();
    EXPECT_EQ(picture.GetObject().GetLayer(), 0) << "found once, then left alone";
}

}  // namespace
