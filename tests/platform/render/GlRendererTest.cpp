// Runs on the GPU through EGL's surfaceless platform; a machine without it fails these tests
// with the reason instead of skipping them.

#include "platform/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RenderExpect.h"
#include "platform/codec/Image.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

namespace {

using Engine::Camera;
using Engine::Color;
using Engine::Image;
using Engine::Material;
using Engine::MaterialPropertyBlock;
using Engine::MeshRenderer;
using Engine::MeshShape;
using Engine::RenderTarget;
using Engine::Texture;
namespace ShaderProperty = Engine::ShaderProperty;

// A 16:9 picture. The screen-sized target further down uses the same two constants, so that its
// size stays equal to the screen's.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr Color kWallColor{0.86f, 0.83f, 0.76f, 1};
constexpr Color kFloorColor{0.55f, 0.42f, 0.30f, 1};
constexpr Color kBoxColor{0.80f, 0.12f, 0.10f, 1};

using Testing::Describe;
using Testing::Rgb;

// Hue checks rather than exact values: lighting shades every surface.
::testing::AssertionResult IsRed(const Rgb& c) {
    // A minimum of 60 keeps near-black pixels from passing on their ratio alone. The box's own
    // colour is about (204, 31, 26) and passes with room for shading; the floor's brown fails, as
    // its red is less than twice its green.
    if (c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Describe(c) << " is not red";
}

::testing::AssertionResult IsBlue(const Rgb& c) {
    if (c.b > 60 && c.b > 2 * c.r && c.b > 2 * c.g) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Describe(c) << " is not blue";
}

// The wall's warm off-white, lit: bright, channels close together.
::testing::AssertionResult IsWall(const Rgb& c) {
    const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    // The material's own colour is about (219, 212, 194), a spread of 25, which leaves room below
    // 45 for lighting. The red box fails on the spread, and a strongly darkened wall on the green
    // limit.
    if (c.g > 120 && spread < 45 && c.r >= c.b) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Describe(c) << " is not the wall colour";
}

// Sums the three channels to 0 to 765, so the margins of 20 to 40 in the tests below are on the
// sum and come to roughly 7 to 13 per channel.
int Brightness(const Rgb& c) {
    return c.r + c.g + c.b;
}

// Sets up a GPU renderer and a small room for the tests below. A test changes the scene, calls
// Shoot() for a picture and looks at the pixel under a chosen world point with At(), so the
// expectations are written in scene positions and hold for differing picture sizes.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
        // A failed assertion here returns from SetUp at once, and Google Test then skips the test
        // body, so no test uses the null renderer.
        ASSERT_TRUE(created) << created.error;
        renderer = std::move(created.renderer);
        wallMaterial = MakeMaterial(kWallColor);
        floorMaterial = MakeMaterial(kFloorColor);
        boxMaterial = MakeMaterial(kBoxColor);
        // Comes after the materials, because the room's renderers are given their raw pointers.
        BuildRoom();
    }

    std::unique_ptr<Material> MakeMaterial(const Color& color) const {
        auto material = std::make_unique<Material>();
        material->color = color;
        return material;
    }

    // Places one object with one material. The material is handed over as a raw pointer and the
    // caller keeps it alive while the scene is drawn.
    MeshRenderer& Add(const std::string& name, MeshShape shape, Material* material,
                      const glm::vec3& position) {
        Engine::SceneObject& object = world.CreateObject(name);
        object.transform.SetPosition(position);
        MeshRenderer& added = object.AddComponent<MeshRenderer>();
        added.mesh = shape;
        added.sharedMaterials = {material};
        return added;
    }

    // A floor, a back wall facing the camera and one box standing on the floor.
    void BuildRoom() {
        Add("Floor", MeshShape::Plane(6, 6), floorMaterial.get(), {0, 0, 0});
        // Centred at y = 1.5 and 3 high, so the wall stands on the floor and ends at y = 3; it
        // spans x from -3 to 3.
        Add("Wall", MeshShape::Quad(6, 3), wallMaterial.get(), {0, 1.5f, 2.5f});
        // Half the height of 0.8 lifts the box so that its underside is at y = 0. Its sides are at
        // x = -0.4 and 0.4 and its front at z = 0.1.
        box = &Add("Box", MeshShape::Box({0.8f, 0.8f, 0.8f}), boxMaterial.get(), {0, 0.4f, 0.5f});
        Engine::SceneObject& eye = world.CreateObject("Camera");
        // Stands in front of the box and looks along +Z, tilted 12 degrees down, so that floor,
        // box and wall are all in the picture.
        eye.transform.SetPositionAndRotation({0, 1.4f, -2.5f},
                                             Engine::Rotation::FromEuler({12, 0, 0}));
        camera = &eye.AddComponent<Camera>();
        camera->isMain = true;
        camera->SetPixelSize(kWidth, kHeight);
    }

    // Draws the camera into the headless screen and reads all of it back.
    Image Shoot() {
        renderer->Render(*camera);
        // Takes the size from the camera, which follows its target texture when one is set, so the
        // same helper reads the screen and off-screen targets.
        Image picture(camera->GetPixelWidth(), camera->GetPixelHeight(), 3);
        EXPECT_TRUE(renderer->ReadPixels(camera->targetTexture.Get(), 0, 0, picture));
        return picture;
    }

    // The colour where the camera sees a world point.
    Rgb At(const Image& picture, const glm::vec3& world) const {
        // The point has to be in front of the camera and inside the picture; nothing here clamps
        // or checks it. Neither does it test whether something nearer hides the point: the colour
        // is that of whatever was drawn there.
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(screen.x);
        // Screen y counts up from the bottom, image rows down from the top. With 180 rows, y = 0.4
        // is row 179 and y = 179.5 is row 0.
        const int row = picture.Height() - 1 - static_cast<int>(screen.y);
        const auto pixel = picture.Pixel(x, row);
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Members are destroyed in reverse order, so the world and its mesh renderers go before the
    // materials they point to, and the GL renderer goes last.
    std::unique_ptr<Engine::GlRenderer> renderer;
    std::unique_ptr<Material> wallMaterial;
    std::unique_ptr<Material> floorMaterial;
    std::unique_ptr<Material> boxMaterial;
    Engine::World world;
    // Points into the world above, which keeps the component; valid as long as the box's object
    // exists.
    MeshRenderer* box = nullptr;
    Camera* camera = nullptr;
};

// The middle of the box's front face: z is 0.5 - 0.8 / 2 = 0.1.
const glm::vec3 kBoxFront{0, 0.4f, 0.1f};
// On the wall's plane at z = 2.5, high enough and far enough to the side that the box does not
// cover it.
const glm::vec3 kWallLeft{-1.5f, 2.0f, 2.5f};
const glm::vec3 kWallRight{1.5f, 2.0f, 2.5f};

TEST_F(GlRendererTest, TheBoxShowsWhereTheCameraSeesItAndTheWallAroundIt) {
    const Image picture = Shoot();
    EXPECT_TRUE(IsRed(At(picture, kBoxFront)));
    EXPECT_TRUE(IsWall(At(picture, kWallLeft)));
    EXPECT_TRUE(IsWall(At(picture, kWallRight)));
    // A floor point left of the box, whose side is at x = -0.4. The red part of the floor colour
    // is well above the blue one, and lighting keeps that order.
    const Rgb floor = At(picture, {-1.5f, 0, 0.5f});
    EXPECT_GT(floor.r, floor.b + 20) << Describe(floor) << " is not the floor's warm brown";
}

TEST_F(GlRendererTest, RendersIntoAnOffScreenTargetOfItsOwnSize) {
    RenderTarget target(200, 100, 24);
    camera->targetTexture = &target;
    const Image picture = Shoot();
    // The size must be the target's, not the 320 x 180 set on the camera. The aspect is now 2, and
    // At() still finds the points because it asks the same camera.
    ASSERT_EQ(picture.Width(), 200);
    EXPECT_TRUE(IsRed(At(picture, kBoxFront)));
    EXPECT_TRUE(IsWall(At(picture, kWallLeft)));
}

TEST_F(GlRendererTest, TheCullingMaskLeavesOutObjectsOnOtherLayers) {
    box->GetObject().SetLayer(5);
    // All bits except the box's layer.
    camera->cullingMask = ~(1 << 5);
    EXPECT_FALSE(IsRed(At(Shoot(), kBoxFront)));
    // The second half shows that the mask, and not the layer change, made the box disappear.
    camera->cullingMask = ~0;
    EXPECT_TRUE(IsRed(At(Shoot(), kBoxFront)));
}

TEST_F(GlRendererTest, InactiveRenderersAreNotDrawn) {
    box->GetObject().SetActive(false);
    EXPECT_FALSE(IsRed(At(Shoot(), kBoxFront)));
}

TEST_F(GlRendererTest, NearerSurfacesHideFartherOnesWhateverTheDrawOrder) {
    // Created after the red box, so drawn later: only the depth test keeps it behind.
    auto blue = MakeMaterial({0.1f, 0.15f, 0.8f, 1});
    // Its front is at z = 1.2 - 0.1 = 1.1, a full unit behind the red box's front, and it is wider
    // and taller, up to y = 1.6.
    Add("Behind", MeshShape::Box({1.6f, 1.6f, 0.2f}), blue.get(), {0, 0.8f, 1.2f});
    const Image picture = Shoot();
    EXPECT_TRUE(IsRed(At(picture, kBoxFront)));
    // Beyond the red box's side at x = 0.4 and above its top at y = 0.8, so the blue box is in
    // plain view here.
    EXPECT_TRUE(IsBlue(At(picture, {0.7f, 1.4f, 1.1f})));
}

TEST_F(GlRendererTest, ClearFlagsDecideWhatIsLeftOfThePreviousPicture) {
    // Turned round to face away from the room, so the sampled corner shows the background alone.
    camera->GetTransform().SetRotation(Engine::Rotation::FromEuler({0, 180, 0}));
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    Image picture = Shoot();
    auto corner = picture.Pixel(5, 5);
    // The background's 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. No lighting touches them,
    // so a tolerance of one step for rounding is enough.
    EXPECT_NEAR(corner[0], 51, 1);
    EXPECT_NEAR(corner[1], 102, 1);
    EXPECT_NEAR(corner[2], 153, 1);
    // Nothing cleared: the previous picture stays under an empty view.
    camera->backgroundColor = {1, 0, 0, 1};
    camera->clearFlags = Engine::CameraClearFlags::DepthOnly;
    picture = Shoot();
    corner = picture.Pixel(5, 5);
    EXPECT_NEAR(corner[0], 51, 1);
    EXPECT_NEAR(corner[2], 153, 1);
}

// A screenshot of the screen's size draws into the screen's multisampled buffers between frames;
// neither picture may show through the other.
class GlScreenSizedTargetTest : public GlRendererTest {
protected:
    void SetUp() override {
        GlRendererTest::SetUp();
        // Both cameras look away from the room, so the corner pixel holds the pure background
        // colour of whichever camera cleared last.
        camera->GetTransform().SetRotation(Engine::Rotation::FromEuler({0, 180, 0}));
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = kGreen;
        Engine::SceneObject& holder = world.CreateObject("Shooter");
        holder.transform.SetRotation(Engine::Rotation::FromEuler({0, 180, 0}));
        shooter = &holder.AddComponent<Camera>();
        // Has the screen's exact size, the case in which the two share multisampled buffers.
        shooter->targetTexture = &target;
        shooter->depth = 1;
    }

    // One full screen frame. The shots in these tests call Render() outside the begin and end
    // pair, that is, between two frames.
    void Frame() {
        renderer->BeginFrame();
        renderer->Render(*camera);
        renderer->EndFrame();
    }

    // Reads the corner of the given target, or of the screen when the source is null.
    Rgb Corner(const RenderTarget* source) {
        Image picture(kWidth, kHeight, 3);
        EXPECT_TRUE(renderer->ReadPixels(source, 0, 0, picture));
        const auto pixel = picture.Pixel(5, 5);
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Pure primaries, so a picture leaking into another shows in a channel that should be near
    // zero.
    static constexpr Color kGreen{0, 1, 0, 1};
    static constexpr Color kRed{1, 0, 0, 1};
    static constexpr Color kBlue{0, 0, 1, 1};
    RenderTarget target{kWidth, kHeight, 24};
    Camera* shooter = nullptr;
};

TEST_F(GlScreenSizedTargetTest, TheScreenKeepsItsPictureAndTheShotItsOwn) {
    Frame();
    shooter->clearFlags = Engine::CameraClearFlags::SolidColor;
    shooter->backgroundColor = kBlue;
    renderer->Render(*shooter);
    // A second camera of the same shot draws over the first one's picture.
    shooter->clearFlags = Engine::CameraClearFlags::DepthOnly;
    // Red serves as a marker: with DepthOnly it must not be drawn, so the target stays blue from
    // the first camera.
    shooter->backgroundColor = kRed;
    renderer->Render(*shooter);
    EXPECT_GT(Corner(&target).b, 250) << Describe(Corner(&target));
    EXPECT_GT(Corner(nullptr).g, 250) << Describe(Corner(nullptr));
    // The next frame reuses the shared buffers, so both pictures are checked again: the screen
    // clears to green and the finished shot must still be blue.
    Frame();
    EXPECT_GT(Corner(nullptr).g, 250) << Describe(Corner(nullptr));
    EXPECT_GT(Corner(&target).b, 250) << Describe(Corner(&target));
}

TEST_F(GlScreenSizedTargetTest, AScreenThatBuildsOnItsLastFrameIsNotOverdrawnByAShot) {
    Frame();
    // The next frame clears nothing, so the multisampled picture must survive the shot.
    camera->clearFlags = Engine::CameraClearFlags::DepthOnly;
    // With DepthOnly this colour must not appear. Green after the second frame therefore comes
    // from the first one, not from a new clear.
    camera->backgroundColor = kBlue;
    shooter->clearFlags = Engine::CameraClearFlags::SolidColor;
    shooter->backgroundColor = kRed;
    renderer->Render(*shooter);
    EXPECT_GT(Corner(&target).r, 250) << Describe(Corner(&target));
    Frame();
    const Rgb corner = Corner(nullptr);
    EXPECT_GT(corner.g, 250) << Describe(corner);
    // The shot was cleared to red, so any red here would be its picture showing through.
    EXPECT_LT(corner.r, 5) << Describe(corner);
}

TEST_F(GlRendererTest, PropertyBlocksColourOneRendererOrOneSubMeshOnly) {
    auto& twin =
        Add("Twin", MeshShape::Box({0.8f, 0.8f, 0.8f}), boxMaterial.get(), {-1.2f, 0.4f, 0.5f});
    // The twin uses the same material as the box. The box staying red shows that the block changes
    // one renderer and not the shared material.
    MaterialPropertyBlock block;
    block.SetColor(ShaderProperty::kColor, {0.1f, 0.15f, 0.85f, 1});
    twin.SetPropertyBlock(block);
    Image picture = Shoot();
    EXPECT_TRUE(IsRed(At(picture, kBoxFront)));
    EXPECT_TRUE(IsBlue(At(picture, {-1.2f, 0.4f, 0.1f})));

    // A cylinder's caps are sub-mesh 1: only the top turns blue.
    auto& post =
        Add("Post", MeshShape::Cylinder(0.3f, 1.2f, 24, Engine::CylinderSubMeshes::SideAndCaps),
            boxMaterial.get(), {1.3f, 0.6f, 0.5f});
    // One entry per sub-mesh, side first and caps second; both use the red material, so a
    // difference in colour can come from the block alone.
    post.sharedMaterials = {boxMaterial.get(), boxMaterial.get()};
    // The index limits the block to that sub-mesh; the call above without an index covers the
    // whole renderer.
    post.SetPropertyBlock(block, 1);
    picture = Shoot();
    // The side nearest the camera: z is 0.5 - 0.3, the radius. The next point is the middle of the
    // top at y = 1.2, which the camera sees from its height of 1.4.
    EXPECT_TRUE(IsRed(At(picture, {1.3f, 0.6f, 0.2f})));
    EXPECT_TRUE(IsBlue(At(picture, {1.3f, 1.2f, 0.5f})));
}

// Two texels side by side, red on the left, blue on the right.
std::unique_ptr<Texture> RedBlueTexture() {
    auto texture = std::make_unique<Texture>();
    // Picks the nearest texel, so there is a hard edge between the colours instead of a purple
    // blend.
    texture->filterMode = Engine::TextureFilterMode::Point;
    // Smaller mipmap levels would average the two texels into one colour, and the hue checks would
    // fail on a distant wall.
    texture->mipmaps = false;
    // Two texels of four bytes each, red, green, blue and alpha.
    EXPECT_TRUE(texture->SetPixels(2, 1, {230, 20, 20, 255, 20, 20, 230, 255}));
    return texture;
}

TEST_F(GlRendererTest, TexturesFollowTheirTilingAndOffset) {
    const std::unique_ptr<Texture> texture = RedBlueTexture();
    // The material's colour tints the texture; with white the texels keep their hue.
    wallMaterial->color = Color::White();
    wallMaterial->SetTexture(ShaderProperty::kMainTexture, texture.get());
    box->GetObject().SetActive(false);
    struct Case {
        glm::vec2 scale;
        glm::vec2 offset;
        // Across the wall from left to right, at 1/8, 3/8, 5/8 and 7/8 of its width.
        const char* expected;
    };
    // Texture position is wall position times scale plus offset, repeating past 1, and below 0.5
    // is red. With scale 2 the four points give 0.25, 0.75, 1.25 and 1.75, so "rbrb"; with offset
    // 0.5 they give 0.625, 0.875, 1.125 and 1.375, so "bbrr".
    const Case cases[] = {
        {{1, 1}, {0, 0}, "rrbb"}, {{2, 1}, {0, 0}, "rbrb"}, {{1, 1}, {0.5f, 0}, "bbrr"}};
    for (const Case& c : cases) {
        wallMaterial->SetTextureScale(ShaderProperty::kMainTexture, c.scale);
        wallMaterial->SetTextureOffset(ShaderProperty::kMainTexture, c.offset);
        const Image picture = Shoot();
        std::string seen;
        for (float eighth : {1.0f, 3.0f, 5.0f, 7.0f}) {
            // Turns the fraction into a place on the 6 wide wall: 1/8 gives x = -2.25 and 7/8
            // gives 2.25. All four lie well inside a texel stripe, away from the edges.
            const Rgb colour = At(picture, {-3.0f + 6.0f * eighth / 8.0f, 2.2f, 2.5f});
            // A question mark stands for a colour that is neither, so a failure message shows
            // where along the wall it happened.
            seen += IsRed(colour) ? 'r' : IsBlue(colour) ? 'b' : '?';
        }
        EXPECT_EQ(seen, c.expected) << "scale " << c.scale.x << ", offset " << c.offset.x;
    }
}

TEST_F(GlRendererTest, AnOcclusionMapDarkensAndANormalMapReshadesTheSurface) {
    // The reference without any map, taken at the same wall point as the two mapped pictures.
    const Rgb plain = At(Shoot(), kWallLeft);
    auto dark = std::make_unique<Texture>();
    ASSERT_TRUE(dark->SetPixels(1, 1, {40, 40, 40, 255}));
    // The normal tilted far down turns the wall away from the light above.
    auto tilted = std::make_unique<Texture>();
    ASSERT_TRUE(tilted->SetPixels(1, 1, {128, 5, 140, 255}));
    struct Case {
        const char* property;
        Texture* texture;
    };
    for (const Case& c : {Case{ShaderProperty::kOcclusionMap, dark.get()},
                          Case{ShaderProperty::kBumpMap, tilted.get()}}) {
        // A new block for each round carries one map alone, and using a block leaves the wall's
        // material unchanged.
        MaterialPropertyBlock block;
        block.SetTexture(c.property, c.texture);
        world.Find("Wall")->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
        const Rgb mapped = At(Shoot(), kWallLeft);
        EXPECT_LT(Brightness(mapped) + 30, Brightness(plain))
            << c.property << ": " << Describe(mapped) << " against " << Describe(plain);
    }
}

TEST_F(GlRendererTest, ChangedMeshesAndTexturesAreUploadedAgain) {
    const std::unique_ptr<Texture> texture = RedBlueTexture();
    wallMaterial->color = Color::White();
    wallMaterial->SetTexture(ShaderProperty::kMainTexture, texture.get());
    EXPECT_TRUE(IsRed(At(Shoot(), kWallLeft)));
    // Same texture object, new size and content: red and blue side by side become a single blue
    // texel. A renderer that went by the object alone would go on showing the old red.
    ASSERT_TRUE(texture->SetPixels(1, 1, {20, 20, 230, 255}));
    // At 3.0 wide the box reaches from x = -1.5 to 1.5, so the point at x = -1.2 checked below is
    // now on its front.
    box->mesh = MeshShape::Box({3.0f, 0.8f, 0.8f});
    const Image picture = Shoot();
    EXPECT_TRUE(IsBlue(At(picture, kWallLeft)));
    EXPECT_TRUE(IsRed(At(picture, {-1.2f, 0.4f, 0.1f})));

    // The same mesh asset edited in place: its revision tells the renderer to upload it again.
    std::unique_ptr<Engine::Mesh> asset = Engine::Mesh::Box({0.8f, 0.8f, 0.8f});
    box->mesh = MeshShape::FromMesh(asset.get());
    // The asset is 0.8 wide again, so x = 1.2 is beside the box; this picture also makes the
    // renderer upload the mesh before it is edited.
    EXPECT_FALSE(IsRed(At(Shoot(), {1.2f, 0.4f, 0.1f})));
    std::vector<glm::vec3> wider = asset->GetPositions();
    for (glm::vec3& corner : wider) {
        // Moves the sides from 0.4 to 1.6 on either side, which brings x = 1.2 onto the front
        // face.
        corner.x *= 4.0f;
    }
    // The edit counts when the positions are set, not when the copied vector changes.
    asset->SetPositions(wider);
    EXPECT_TRUE(IsRed(At(Shoot(), {1.2f, 0.4f, 0.1f})));
}

TEST_F(GlRendererTest, ALightInTheSceneReplacesTheDefaultSun) {
    // The room has no Light yet, so this is the built-in sun.
    const Rgb byDefault = At(Shoot(), kWallLeft);
    Engine::SceneObject& lamp = world.CreateObject("Lamp");
    // Shining away from the wall, so only the ambient term lights it.
    lamp.transform.SetRotation(Engine::Rotation::FromEuler({0, 180, 0}));
    Engine::Light& light = lamp.AddComponent<Engine::Light>();
    // Darker than before although a light was added: its presence alone switches the default sun
    // off.
    const Rgb unlit = At(Shoot(), kWallLeft);
    EXPECT_LT(Brightness(unlit) + 40, Brightness(byDefault));
    light.color = {1, 0.2f, 0.2f, 1};
    // Without rotation the light shines along +Z, straight onto the wall's visible side.
    lamp.transform.SetRotation(Engine::Rotation::FromEuler({0, 0, 0}));
    const Rgb reddish = At(Shoot(), kWallLeft);
    // The wall's red and green are nearly equal under white light, so a gap of 40 has to come from
    // the light's colour.
    EXPECT_GT(reddish.r, reddish.g + 40) << Describe(reddish);
}

TEST_F(GlRendererTest, ReadingBackReportsMissingPicturesAndRectanglesOutside) {
    Testing::LogCapture log;
    // Created but never drawn into, so there is no picture to read.
    RenderTarget never(64, 64);
    Image picture(16, 16, 3);
    EXPECT_FALSE(renderer->ReadPixels(&never, 0, 0, picture));
    RenderTarget target(64, 32);
    camera->targetTexture = &target;
    renderer->Render(*camera);
    // The rectangle would end at 56 + 16 = 72, past the width of 64. The next one ends at 48 + 16
    // = 64 and 16 + 16 = 32, exactly on both edges, and is accepted.
    EXPECT_FALSE(renderer->ReadPixels(&target, 56, 0, picture));
    EXPECT_TRUE(renderer->ReadPixels(&target, 48, 16, picture));
    renderer->Release(target);
    // After a release the target counts as never drawn, so the message is the same as the first
    // one.
    EXPECT_FALSE(renderer->ReadPixels(&target, 0, 0, picture));
    // Compares the whole log: three failures in order, and nothing from the read that succeeded.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "GlRenderer::ReadPixels(): nothing has been drawn into the render target "
                  "yet; render a camera into it first",
                  "GlRenderer::ReadPixels(): the 16 x 16 rectangle at (56, 0) does not fit the "
                  "64 x 32 picture; read inside it",
                  "GlRenderer::ReadPixels(): nothing has been drawn into the render target "
                  "yet; render a camera into it first"}));
}

TEST_F(GlRendererTest, AnUnusableTargetSizeIsRefusedWithTheLimit) {
    Testing::LogCapture log;
    RenderTarget target(0, 10);
    camera->targetTexture = &target;
    // Render() reports through the log instead of a return value, and exactly one error is
    // expected.
    renderer->Render(*camera);
    ASSERT_EQ(log.Errors().size(), 1u);
    // rfind() with position 0 matches at the start of the text alone. The rest is not compared,
    // because the largest size depends on the GPU.
    EXPECT_EQ(log.Errors()[0].rfind("GlRenderer::Render(): the render target is 0 x 10 pixels; "
                                    "give 1 to ",
                                    0),
              0u)
        << log.Errors()[0];
}

}  // namespace

namespace {

// Compares the same room with contact shadows on and off. One floor point lies where the box
// should darken it, the other where nothing should change.
class GlContactShadowTest : public GlRendererTest {
protected:
    // The floor just beside the box's left face, and far from everything.
    const glm::vec3 kBesideBox{-0.47f, 0, 0.5f};
    // The box's left face is at x = -0.4, so the first point is 0.07 away from it and this one
    // 1.1.
    const glm::vec3 kOpenFloor{-1.5f, 0, 0.5f};

    // The scene without and with contact shadows; the floor beside the box darker with them.
    std::pair<Image, Image> ExpectShadowBesideTheBox() {
        // The setting stays on afterwards, so later pictures of a calling test have shadows too.
        renderer->SetContactShadows(false);
        Image plain = Shoot();
        renderer->SetContactShadows(true);
        Image shaded = Shoot();
        EXPECT_LT(Brightness(At(shaded, kBesideBox)) + 30, Brightness(At(plain, kBesideBox)))
            << Describe(At(shaded, kBesideBox)) << " against " << Describe(At(plain, kBesideBox));
        // Plain first, shaded second; the moves avoid copying both pictures into the pair.
        return {std::move(plain), std::move(shaded)};
    }
};

TEST_F(GlContactShadowTest, TheFloorDarkensBesideAnObjectStandingOnIt) {
    // Nothing has switched them on, so this also states that a new renderer starts with contact
    // shadows.
    ASSERT_TRUE(renderer->HasContactShadows());
    const Image shaded = Shoot();
    renderer->SetContactShadows(false);
    const Image plain = Shoot();
    EXPECT_LT(Brightness(At(shaded, kBesideBox)) + 30, Brightness(At(plain, kBesideBox)))
        << Describe(At(shaded, kBesideBox)) << " against " << Describe(At(plain, kBesideBox));
    // Exact equality, not a margin: the pass must leave pixels out of reach of a shadow untouched.
    EXPECT_EQ(Brightness(At(shaded, kOpenFloor)), Brightness(At(plain, kOpenFloor)));
    // The object itself is not darkened.
    EXPECT_EQ(Brightness(At(shaded, kBoxFront)), Brightness(At(plain, kBoxFront)));
}

TEST_F(GlContactShadowTest, AFloorOfBoardsOnASubfloorTakesTheShadowOnItsTop) {
    // Hides the one-piece floor so that the pieces below are the only ground left.
    for (MeshRenderer* each : world.FindAll<MeshRenderer>()) {
        if (each->GetObject().name == "Floor")
            each->GetObject().SetActive(false);
    }
    // The pieces stack without gaps: this one fills y from -0.06 to -0.04 and the boards from
    // -0.04 to 0. The walking surface stays at y = 0, so the fixture's two floor points still lie
    // on it.
    Add("Subfloor", MeshShape::Box({6, 0.02f, 6}), floorMaterial.get(), {0, -0.05f, 0});
    Add("Board left", MeshShape::Box({3, 0.04f, 6}), floorMaterial.get(), {-1.5f, -0.02f, 0});
    // The boards meet at x = 0, under the middle of the box, so the shadow has to work for an
    // object standing on two of them.
    Add("Board right", MeshShape::Box({3, 0.04f, 6}), floorMaterial.get(), {1.5f, -0.02f, 0});
    // Neither the skirting nor a plinth beside the box is part of the floor.
    Add("Skirting", MeshShape::Box({6, 0.08f, 0.015f}), wallMaterial.get(), {0, 0.04f, 2.49f});
    // Its top is at y = 0.1 and the skirting's at 0.08. Taking either for the ground would put the
    // shadow's level above the boards.
    Add("Plinth", MeshShape::Box({0.8f, 0.1f, 0.4f}), boxMaterial.get(), {1.6f, 0.05f, 1.5f});
    const auto [plain, shaded] = ExpectShadowBesideTheBox();
    EXPECT_EQ(Brightness(At(shaded, kOpenFloor)), Brightness(At(plain, kOpenFloor)))
        << "the boards cast nothing on each other";
    // The shadow lies on the boards' top, not higher up the box.
    const glm::vec3 boxFoot{0, 0.02f, 0.1f};
    // This point is 0.02 up the box's front, so a shadow level that sat too high would darken it.
    EXPECT_EQ(Brightness(At(shaded, boxFoot)), Brightness(At(plain, boxFoot)));
}

// The AR camera's picture: a large quad far behind the scene that casts no shadow is no ground,
// so the floor keeps its shadows.
TEST_F(GlContactShadowTest, ARendererThatCastsNoShadowIsNoGroundEither) {
    MeshRenderer& picture =
        Add("Picture", MeshShape::Box({80, 60, 0.01f}), wallMaterial.get(), {0, -20, 40});
    // The quad reaches down to y = -50, far under the room, so counting it as ground would move
    // the ground away from the floor.
    picture.castShadows = false;
    (void)ExpectShadowBesideTheBox();
}

TEST_F(GlContactShadowTest, NoShadowFromARendererThatCastsNoneOrFromHighAboveTheFloor) {
    renderer->SetContactShadows(false);
    // Measured once with the effect off and used as the reference for all four cases.
    const int plain = Brightness(At(Shoot(), kBesideBox));
    renderer->SetContactShadows(true);
    struct Case {
        const char* what;
        bool castShadows;
        float height;
        bool darker;
    };
    // The height is that of the box's centre, so its underside is 0.4 less: 0.6 leaves a gap of
    // 0.2 that still darkens the floor, while 2.0 leaves 1.6, which is too far.
    const Case cases[] = {{"standing", true, 0.4f, true},
                          {"casting none", false, 0.4f, false},
                          {"slightly raised", true, 0.6f, true},
                          {"high above the floor", true, 2.0f, false}};
    for (const Case& c : cases) {
        box->castShadows = c.castShadows;
        box->GetTransform().SetPosition({0, c.height, 0.5f});
        const int shaded = Brightness(At(Shoot(), kBesideBox));
        // Checks both directions with one limit: darker cases must lose more than 20 of the sum,
        // and the others may differ by no more than that.
        EXPECT_EQ(shaded + 20 < plain, c.darker)
            << c.what << ": " << shaded << " against " << plain;
    }
}

}  // namespace
