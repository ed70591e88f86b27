/*
 * Checks how a camera turns pixels into rays and world points into pixels, and how cameras and
 * renderers are picked from a world. The tests build cameras in the fixture's world, give them a
 * pixel size, and compare the mappings with values worked out by hand, with each other and with
 * the view-projection matrix. Pixels count from the bottom left, and the third screen component is
 * the distance along the camera's forward axis, not along the ray. The remaining tests cover
 * selection by flag, depth, layer and active state, and what CopyFrom takes over.
 */
#include "platform/render/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "RenderExpect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

namespace {

using Engine::Camera;
using Engine::CameraClearFlags;
using Engine::CameraProjection;
using Engine::MeshRenderer;
using Engine::MeshShape;
using Engine::RenderTarget;
using Engine::SceneObject;
using Engine::World;
using ::testing::ElementsAre;
using Testing::Near;

// Takes degrees about x, y and z. glm builds the quaternion so that the x turn applies first, then
// y, then z.
glm::quat Euler(float pitch, float yaw, float roll) {
    return glm::quat(glm::radians(glm::vec3(pitch, yaw, roll)));
}

class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const std::string& name, SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent).AddComponent<Camera>();
    }
    // At the origin looking along +Z, 90 degrees vertically, on a square 100 x 100 target.
    Camera& SquareCamera() {
        Camera& camera = MakeCamera("camera");
        // Half of 90 degrees has a tangent of 1, so the view reaches as far up and sideways as it
        // is deep, which keeps the expected values simple.
        camera.fieldOfView = 90.0f;
        camera.SetPixelSize(100, 100);
        return camera;
    }

    // Google Test builds a new fixture for each test, so cameras made in one test are never
    // candidates in another.
    World world;
};

TEST_F(CameraTest, PerspectiveRaysLeaveTheNearPlaneThroughThePixel) {
    const Camera& camera = SquareCamera();
    struct Case {
        glm::vec2 pixel;
        glm::vec3 direction;
    };
    // Directions are written with z = 1, before normalizing. Pixel (75, 25) lies half way from the
    // centre to the right edge and half way to the bottom, which gives (0.5, -0.5, 1).
    const Case cases[] = {
        {{50, 50}, {0, 0, 1}},  {{100, 50}, {1, 0, 1}}, {{0, 50}, {-1, 0, 1}},
        {{50, 100}, {0, 1, 1}}, {{0, 0}, {-1, -1, 1}},  {{75, 25}, {0.5f, -0.5f, 1}},
    };
    for (const Case& c : cases) {
        // The origin is compared with the direction at z = 1 times 0.3, so it must lie on the flat
        // near plane. A point 0.3 along the normalized ray would fail for the off-centre pixels.
        const auto ray = camera.ScreenPointToRay(c.pixel);
        const glm::vec3 expected = glm::normalize(c.direction);
        EXPECT_TRUE(Near(ray.direction, expected)) << Testing::Describe(c.pixel);
        // The near plane lies 0.3 in front; at 90 degrees it is as wide as it is far away.
        EXPECT_TRUE(Near(ray.origin, c.direction * 0.3f)) << Testing::Describe(c.pixel);
    }
    const auto right = camera.ScreenPointToRay({100, 50});
    // The normalized direction is (0.707, 0, 0.707), and acos(0.707) is 45 degrees, half the field
    // of view.
    EXPECT_NEAR(glm::degrees(std::acos(right.direction.z)), 45.0f, 1e-3f);
    EXPECT_GT(right.direction.x, 0.0f);
}

TEST_F(CameraTest, WorldPointsMapToPixelsWithDistanceAlongForward) {
    const Camera& camera = SquareCamera();
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({0, 0, 10}), glm::vec3(50, 50, 10)));
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({10, 0, 10}), glm::vec3(100, 50, 10)));
    // Dividing by the distance gives -5 / 10 = -0.5 of the half height, so y = (1 - 0.5) / 2 * 100
    // = 25.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({0, -5, 10}), glm::vec3(50, 25, 10)));
    // Viewport coordinates run from 0 to 1 over the target: -2.5 / 10 = -0.25 becomes (1 - 0.25) /
    // 2 = 0.375, and 0.5 becomes 0.75.
    EXPECT_TRUE(Near(camera.WorldToViewportPoint({-2.5f, 5, 10}), glm::vec3(0.375f, 0.75f, 10)));
    // Points behind the camera are not rejected; a negative distance is how a caller recognizes
    // them.
    EXPECT_EQ(camera.WorldToScreenPoint({1, 1, -4}).z, -4.0f);
    // A point in the camera's own plane still answers finite numbers.
    EXPECT_TRUE(std::isfinite(camera.WorldToScreenPoint({1, 0, 0}).x));
}

TEST_F(CameraTest, WideTargetWidensTheHorizontalViewOnly) {
    Camera& camera = SquareCamera();
    camera.SetPixelSize(200, 100);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    // The field of view is vertical, so doubling the width leaves the y part at 1 and doubles the
    // x part to 2.
    EXPECT_TRUE(
        Near(camera.ScreenPointToRay({200, 100}).direction, glm::normalize(glm::vec3(2, 1, 1))));
    // x = 20 at distance 10 is a slope of 2, the right edge at this aspect; on the square target
    // the edge was at x = 10.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({20, 0, 10}), glm::vec3(200, 50, 10)));
}

TEST_F(CameraTest, MovedAndRotatedCameraRoundTripsScreenRayPointScreen) {
    SceneObject& rig = world.CreateObject("rig");
    rig.transform.SetLocalPosition({1, 2, -3});
    rig.transform.SetLocalRotation(Euler(0, 35, 0));
    // scale must not bend the view
    rig.transform.SetLocalScale({2, 1, 3});
    // The camera hangs below a parent that is moved, turned and unevenly scaled, so the mappings
    // have to use its world pose, not the local one.
    Camera& camera = MakeCamera("camera", &rig);
    camera.GetTransform().SetLocalPosition({0.5f, 1, 0});
    camera.GetTransform().SetLocalRotation(Euler(20, 0, 10));
    camera.SetPixelSize(1280, 720);
    const glm::vec3 position = camera.GetTransform().GetPosition();
    const glm::vec3 forward = camera.GetTransform().Forward();

    EXPECT_TRUE(Near(camera.ScreenPointToRay({640, 360}).direction, forward));
    for (const glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(640, 360), glm::vec2(1280, 720),
                                  glm::vec2(100, 600), glm::vec2(1111, 42)}) {
        const auto ray = camera.ScreenPointToRay(pixel);
        for (const float distance : {1.0f, 7.5f, 40.0f}) {
            // Hides the fixture's world inside this loop; here it is a point on the ray.
            const glm::vec3 world = ray.GetPoint(distance);
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            EXPECT_TRUE(Near(glm::vec2(screen), pixel, 2e-2f)) << Testing::Describe(pixel);
            // The distance comes back measured along forward from the camera's position. It
            // differs from the ray parameter, because the ray starts on the near plane and is
            // longer toward the edges.
            EXPECT_NEAR(screen.z, glm::dot(world - position, forward), 1e-3f);
            EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), world, 1e-3f));
        }
    }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheOrthographicSize) {
    Camera& camera = MakeCamera("camera");
    camera.projection = CameraProjection::Orthographic;
    // Half the visible height in world units. With an aspect of 2 the view is 10 units high and 20
    // wide.
    camera.orthographicSize = 5.0f;
    camera.SetPixelSize(200, 100);
    // Looking along +X: the camera's right is then -Z.
    camera.GetTransform().SetPositionAndRotation({0, 1, 0}, Euler(0, 90, 0));

    const auto corner = camera.ScreenPointToRay({0, 0});
    const auto opposite = camera.ScreenPointToRay({200, 100});
    EXPECT_TRUE(Near(corner.direction, glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Near(opposite.direction, glm::vec3(1, 0, 0)));
    // From position (0, 1, 0): 0.3 forward along +X, 5 down gives y = -4, and 10 to the left is
    // +Z.
    EXPECT_TRUE(Near(corner.origin, glm::vec3(0.3f, -4, 10)));
    EXPECT_TRUE(Near(opposite.origin, glm::vec3(0.3f, 6, -10)));
    // Distance does not shrink anything.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({50, 6, -10}), glm::vec3(200, 100, 50)));
    // The same y and z at another depth land on the same pixel; just the distance changes, from 50
    // to 2.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({2, 6, -10}), glm::vec3(200, 100, 2)));
}

TEST_F(CameraTest, ViewProjectionMatrixAgreesWithTheMappingsAndUsesOpenGlDepth) {
    for (const CameraProjection projection :
         {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        Camera& camera = MakeCamera("camera");
        camera.projection = projection;
        camera.nearClipPlane = 0.5f;
        camera.farClipPlane = 100.0f;
        camera.SetPixelSize(640, 480);
        camera.GetTransform().SetPositionAndRotation({3, -1, 2}, Euler(-15, 120, 5));
        const glm::mat4 viewProjection = camera.GetViewProjectionMatrix();
        // The divide by w turns clip space into the -1 to 1 range. It matters for the perspective
        // camera, while w stays 1 for the orthographic one, so one helper serves both.
        const auto ndcOf = [&viewProjection](const glm::vec3& world) {
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            return glm::vec3(clip) / clip.w;
        };
        const glm::vec3 world = camera.ScreenToWorldPoint({100, 400, 12});
        const glm::vec3 ndc = ndcOf(world);
        // Maps -1..1 to 0..1 and then to pixels, which must give back the pixel the point was made
        // from.
        EXPECT_TRUE(
            Near((glm::vec2(ndc) * 0.5f + 0.5f) * glm::vec2(640, 480), glm::vec2(100, 400), 1e-2f));
        // A point at the near distance has depth -1 and one at the far distance has depth +1,
        // whatever pixel they are under.
        EXPECT_NEAR(ndcOf(camera.ScreenToWorldPoint({320, 240, 0.5f})).z, -1.0f, 1e-4f);
        EXPECT_NEAR(ndcOf(camera.ScreenToWorldPoint({10, 20, 100})).z, 1.0f, 1e-4f);
    }
}

TEST_F(CameraTest, TargetTextureGivesThePixelSizeAndBadSizesAreRefused) {
    Camera& camera = SquareCamera();
    RenderTarget target(1280, 720);
    // While a target is set its size wins over SetPixelSize; the 100 x 100 given earlier is kept
    // and applies again once the target is gone.
    camera.targetTexture = &target;
    EXPECT_EQ(camera.GetPixelWidth(), 1280);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 16.0f / 9.0f);
    EXPECT_TRUE(Near(camera.WorldToScreenPoint({0, 0, 10}), glm::vec3(640, 360, 10)));
    camera.targetTexture = nullptr;
    EXPECT_EQ(camera.GetPixelWidth(), 100);

    Testing::LogCapture log;
    // A refused size changes neither value: the height stays 100 although 720 alone would have
    // been usable.
    camera.SetPixelSize(0, 720);
    EXPECT_THAT(log.Errors(), ElementsAre("Camera::SetPixelSize(): 0 x 720 pixels is empty; "
                                          "give at least 1 x 1"));
    EXPECT_EQ(camera.GetPixelWidth(), 100);
    EXPECT_EQ(camera.GetPixelHeight(), 100);
}

TEST_F(CameraTest, MainCameraIsTheFirstActiveAndEnabledOneWithTheFlag) {
    EXPECT_EQ(Camera::GetMain(world), nullptr);
    Camera& inactive = MakeCamera("inactive");
    inactive.isMain = true;
    // Two separate ways to drop out: here the object is inactive, below the component itself is
    // disabled. Either is enough, even with the flag set.
    inactive.GetObject().SetActive(false);
    Camera& disabled = MakeCamera("disabled");
    disabled.isMain = true;
    disabled.SetEnabled(false);
    MakeCamera("plain");
    Camera& first = MakeCamera("first");
    first.isMain = true;
    Camera& second = MakeCamera("second");
    second.isMain = true;

    EXPECT_EQ(Camera::GetMain(world), &first);
    first.GetObject().SetActive(false);
    EXPECT_EQ(Camera::GetMain(world), &second);
    // This camera was created before the others still in the running, so it wins as soon as it is
    // enabled; the order of enabling does not count.
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::GetMain(world), &disabled);
    disabled.SetEnabled(false);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::GetMain(world), nullptr);
}

TEST_F(CameraTest, DrawOrderIsByDepthThenCreation) {
    Camera& a = MakeCamera("a");
    a.depth = 1;
    Camera& b = MakeCamera("b");
    b.depth = -1;
    Camera& c = MakeCamera("c");
    c.depth = 1;
    Camera& d = MakeCamera("d");
    d.depth = 0;
    MakeCamera("off").SetEnabled(false);
    // Depths run -1, 0, 1, 1. The tie between a and c is settled by a being made first, and the
    // disabled camera is left out.
    EXPECT_THAT(Camera::GetAllInDrawOrder(world), ElementsAre(&b, &d, &a, &c));
}

TEST_F(CameraTest, CopyFromTakesOverWhatAScreenshotNeedsAndNothingElse) {
    SceneObject& rig = world.CreateObject("rig");
    rig.transform.SetLocalPosition({4, 0, 0});
    rig.transform.SetLocalRotation(Euler(0, 30, 0));
    Camera& source = MakeCamera("source", &rig);
    source.GetTransform().SetLocalPosition({0, 1.5f, -2});
    source.GetTransform().SetLocalRotation(Euler(25, 0, 0));
    source.fieldOfView = 35;
    source.clearFlags = CameraClearFlags::SolidColor;
    source.backgroundColor = Engine::Color{1, 0, 0, 1};
    source.nearClipPlane = 1;
    source.cullingMask = 1;
    source.isMain = true;
    source.SetPixelSize(1280, 720);

    Camera& shot = MakeCamera("_tempCam");
    RenderTarget target(1280, 720);
    shot.targetTexture = &target;
    // The source's pose comes from a parent that the new camera does not have, so the world
    // position and rotation must be taken over; the local (0, 1.5, -2) would put the shot
    // elsewhere.
    shot.CopyFrom(source);

    EXPECT_TRUE(Near(shot.GetTransform().GetPosition(), source.GetTransform().GetPosition()));
    EXPECT_TRUE(Near(shot.GetTransform().Forward(), source.GetTransform().Forward()));
    EXPECT_TRUE(Near(shot.GetTransform().Up(), source.GetTransform().Up()));
    EXPECT_EQ(shot.fieldOfView, 35);
    EXPECT_EQ(shot.clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(shot.backgroundColor, (Engine::Color{1, 0, 0, 1}));
    // The clip plane, mask, main flag and target keep what the new camera had: 0.3 and ~0 are its
    // defaults, not the source's 1 and 1.
    EXPECT_EQ(shot.nearClipPlane, 0.3f);
    EXPECT_EQ(shot.cullingMask, ~0);
    EXPECT_FALSE(shot.isMain);
    EXPECT_EQ(shot.targetTexture.Get(), &target);
    // Same aspect, so the picture shows what the source camera sees.
    const glm::vec3 point{3, 1, 6};
    EXPECT_TRUE(Near(shot.WorldToScreenPoint(point), source.WorldToScreenPoint(point), 1e-2f));
}

TEST_F(CameraTest, CollectsActiveRenderersWithAMeshOnVisibleLayers) {
    const auto addRenderer = [this](const char* name, int layer, MeshShape shape) {
        SceneObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = shape;
        return &renderer;
    };
    MeshRenderer* floor = addRenderer("floor", 0, MeshShape::Plane(4, 4));
    MeshRenderer* ui = addRenderer("ui", 5, MeshShape::Box({1, 1, 1}));
    // A renderer without a shape has nothing to draw and is not collected, although its object is
    // active and on a visible layer.
    addRenderer("empty", 0, MeshShape());
    addRenderer("hidden", 0, MeshShape::Box({1, 1, 1}))->GetObject().SetActive(false);
    addRenderer("off", 0, MeshShape::Box({1, 1, 1}))->SetEnabled(false);

    Camera& camera = MakeCamera("camera");
    EXPECT_THAT(camera.CollectRenderers(), ElementsAre(floor, ui));
    // Bit n of the mask stands for layer n, so this keeps layer 0 and drops the renderer on layer
    // 5.
    camera.cullingMask = 1 << 0;
    EXPECT_THAT(camera.CollectRenderers(), ElementsAre(floor));
    camera.cullingMask = 1 << 5;
    EXPECT_THAT(camera.CollectRenderers(), ElementsAre(ui));
    // The mask has bits for layers 0 to 31. Shifting by -1 or 32 is undefined in C++, so these
    // numbers need an answer without a shift, while 31 is still a valid layer.
    EXPECT_FALSE(camera.SeesLayer(-1));
    EXPECT_FALSE(camera.SeesLayer(32));
    camera.cullingMask = ~0;
    EXPECT_TRUE(camera.SeesLayer(31));
}

}  // namespace
