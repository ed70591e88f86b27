// The UI pass read back headless: widgets show where they are laid out, over the scene, clipped
// by their panels and blended by their alpha; labels put their ink inside their measured size;
// a selected text field shows its caret.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RenderExpect.h"
#include "platform/codec/Image.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldRendering.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiRoot.h"
#include "support/UiScene.h"

namespace {

using Engine::Color;
using Engine::Image;
using Engine::SceneObject;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

using Testing::Describe;
using Testing::Rgb;

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
    // Each channel is compared on its own and all three must pass. With the default tolerance of
    // 3, a red of 125 matches 128 but 124 does not.
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Describe(actual) << " is not within " << tolerance << " of " << Describe(expected);
}

// Must stay the same colour as the {0, 0, 1, 1} the cameras below clear to, because the tests take
// this value to mean that nothing was drawn at a pixel.
const Rgb kBackground{0, 0, 255};
const Rgb kRed{255, 0, 0};
const Rgb kWhite{255, 255, 255};

// A blue screen with a UI root over it whose virtual pixels are `scale` screen pixels.
class GlUiRenderingTest : public ::testing::Test, public Testing::UiScene {
protected:
    // A failed ASSERT here ends SetUp early and GoogleTest then skips the test body, but it still
    // runs TearDown, which therefore does not touch the renderer.
    void SetUp() override {
        Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
        ASSERT_TRUE(created) << created.error;
        renderer = std::move(created.renderer);
        // The world gets a plain pointer while the fixture keeps ownership, so the renderer has to
        // be detached from the world before it is destroyed.
        Engine::WorldRendering::Of(world).SetRenderer(renderer.get());
        input.SetScreenSize(kWidth, kHeight);

        SceneObject& eye = world.CreateObject("UiCamera");
        uiCamera = &eye.AddComponent<Engine::Camera>();
        uiCamera->clearFlags = Engine::CameraClearFlags::SolidColor;
        uiCamera->backgroundColor = {0, 0, 1, 1};
        // Cameras draw in order of depth, so this one comes after a scene camera that a test adds
        // without setting a depth.
        uiCamera->depth = 1;
        rootObject = &world.CreateObject("ui");
        uiRoot = &rootObject->AddComponent<Engine::UiRoot>();
        // With the reference equal to the screen, one virtual pixel is one screen pixel, so layout
        // numbers in the tests can be read directly as pixel coordinates.
        uiRoot->referenceResolution = {kWidth, kHeight};
        uiRoot->camera = uiCamera;
    }

    // The renderer is a member of this class and the world is inherited, so the renderer is
    // destroyed first. Without this call the world would be left pointing at a dead renderer.
    void TearDown() override { Engine::WorldRendering::Of(world).SetRenderer(nullptr); }

    // A null parent means the screen root. The position is local to the parent and, unless a test
    // changes the pivot, marks the widget's centre; position and size are both in virtual pixels.
    template <class T>
    T& Add(const std::string& name, SceneObject* parent, glm::vec2 position, glm::vec2 size) {
        SceneObject& object = world.CreateObject(name, parent ? parent : rootObject);
        object.transform.SetLocalPosition({position, 0});
        T& widget = object.AddComponent<T>();
        widget.width = size.x;
        widget.height = size.y;
        return widget;
    }

    // An 8 x 8 sprite sheet: a red ring two texels wide around a white middle, for telling a
    // stretched sprite from a sliced one.
    Engine::Sprite& AddRingSprite(glm::vec2 position, glm::vec2 size, Engine::SpriteType type) {
        // The sheet is built on the first call and shared by later sprites of the same test. The
        // fixture owns the texture and the atlas, as the sprite and the atlas are only handed
        // pointers.
        if (!ringAtlas) {
            ringTexture = std::make_unique<Engine::Texture>();
            // Point sampling without mipmaps keeps the step from red to white hard when the sprite
            // is enlarged, so a probe near the border reads one pure colour and not a mix.
            ringTexture->filterMode = Engine::TextureFilterMode::Point;
            ringTexture->mipmaps = false;
            std::vector<std::uint8_t> rgba;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Columns and rows 0, 1, 6 and 7 form the ring, leaving the 4 x 4 texels from
                    // 2 to 5 white. Red is 255 in both, so only green and blue tell them apart.
                    const bool ring = x < 2 || y < 2 || x > 5 || y > 5;
                    rgba.insert(rgba.end(), {255, std::uint8_t(ring ? 0 : 255),
                                             std::uint8_t(ring ? 0 : 255), 255});
                }
            }
            EXPECT_TRUE(ringTexture->SetPixels(8, 8, std::move(rgba)));
            ringAtlas = std::make_unique<Engine::Atlas>();
            ringAtlas->texture = ringTexture.get();
            // The sprite takes the whole sheet, and its borders of 2 match the ring's width, so
            // slicing cuts exactly where the colour changes.
            ringAtlas->sprites.push_back({"ring", {0, 0, 8, 8}, {2, 2, 2, 2}});
        }
        auto& sprite = Add<Engine::Sprite>("Ring", nullptr, position, size);
        sprite.atlas = ringAtlas.get();
        sprite.spriteName = "ring";
        sprite.type = type;
        return sprite;
    }

    // One frame: layout, then every camera by depth; the whole screen read back.
    Image Shoot() {
        Frame();
        Image picture(kWidth, kHeight, 3);
        // A failed read marks the test as failed but does not stop it; the picture is still
        // returned to the caller.
        EXPECT_TRUE(renderer->ReadPixels(nullptr, 0, 0, picture));
        return picture;
    }

    // Screen pixels, origin bottom left.
    static Rgb At(const Image& picture, int x, int y) {
        // The image stores its top row first while the UI counts y upwards, so the row is flipped:
        // y = 0 reads row 179 and y = 179 reads row 0.
        const auto pixel = picture.Pixel(x, picture.Height() - 1 - y);
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Members are destroyed in reverse order, so the atlas goes before the texture it points to,
    // and both go before the renderer.
    std::unique_ptr<Engine::GlRenderer> renderer;
    std::unique_ptr<Engine::Texture> ringTexture;
    std::unique_ptr<Engine::Atlas> ringAtlas;
    Engine::Camera* uiCamera = nullptr;
    SceneObject* rootObject = nullptr;
    Engine::UiRoot* uiRoot = nullptr;
};

TEST_F(GlUiRenderingTest, APictureCoversExactlyItsLaidOutRectangle) {
    Engine::Texture white;
    ASSERT_TRUE(white.SetPixels(1, 1, {255, 255, 255, 255}));
    auto& picture = Add<Engine::Picture>("Picture", nullptr, {100, 60}, {40, 20});
    // A single white texel adds no colour of its own, so the red that is read back comes from the
    // picture's colour.
    picture.texture = &white;
    picture.color = {1, 0, 0, 1};
    const Image shot = Shoot();
    // Centred on (100, 60): x 80..120, y 50..70.
    EXPECT_TRUE(Near(At(shot, 81, 51), kRed));
    EXPECT_TRUE(Near(At(shot, 118, 68), kRed));
    // These four probes lie two pixels beyond the left, right, top and bottom edges, so a
    // rectangle that is shifted or too large by a few pixels fails.
    EXPECT_TRUE(Near(At(shot, 78, 60), kBackground));
    EXPECT_TRUE(Near(At(shot, 122, 60), kBackground));
    EXPECT_TRUE(Near(At(shot, 100, 72), kBackground));
    EXPECT_TRUE(Near(At(shot, 100, 48), kBackground));
}

TEST_F(GlUiRenderingTest, SlicedSpritesKeepTheirBorderWhileSimpleOnesStretchIt) {
    // Two virtual pixels per screen pixel: the two-texel ring is 4 screen pixels when sliced.
    uiRoot->referenceResolution = {kWidth / 2.0f, kHeight / 2.0f};
    // In virtual pixels this spans x 10..70 and y 25..65, which doubles to the screen ranges given
    // below.
    AddRingSprite({40, 45}, {60, 40}, Engine::SpriteType::Sliced);
    AddRingSprite({120, 45}, {60, 40}, Engine::SpriteType::Simple);
    const Image shot = Shoot();
    // Sliced, screen x 20..140, y 50..130: a thin red edge, then white.
    EXPECT_TRUE(Near(At(shot, 22, 90), kRed));
    // The sliced border ends at 20 + 4 = 24, so x = 30 is white. A stretched border would be 120 /
    // 4 = 30 pixels wide, reach x = 50 and make this probe red.
    EXPECT_TRUE(Near(At(shot, 30, 90), kWhite));
    EXPECT_TRUE(Near(At(shot, 80, 128), kRed));
    EXPECT_TRUE(Near(At(shot, 80, 120), kWhite));
    EXPECT_TRUE(Near(At(shot, 80, 90), kWhite));
    // Simple, screen x 180..300: the ring stretched to a quarter of the width.
    EXPECT_TRUE(Near(At(shot, 182, 90), kRed));
    // The stretched ring runs from 180 to 210, so 205 is still red; a sliced one would have turned
    // white at 184.
    EXPECT_TRUE(Near(At(shot, 205, 90), kRed));
    EXPECT_TRUE(Near(At(shot, 240, 90), kWhite));
}

TEST_F(GlUiRenderingTest, AClippingPanelCutsOffWhatLiesOutsideIt) {
    auto& panel = Add<Engine::Panel>("Panel", nullptr, {160, 90}, {60, 40});
    // The sprite is first made under the root and then moved. Passing false keeps its local
    // position of (0, 0), which puts its centre on the panel's centre at (160, 90).
    AddRingSprite({0, 0}, {200, 120}, Engine::SpriteType::Sliced)
        .GetObject()
        .SetParent(&panel.GetObject(), false);
    // The ring spans x 60..260, y 30..150.
    Image shot = Shoot();
    EXPECT_TRUE(Near(At(shot, 61, 90), kRed)) << "the ring shows while nothing clips";
    EXPECT_TRUE(Near(At(shot, 100, 40), kWhite));
    panel.clipping = Engine::PanelClipping::Clip;
    shot = Shoot();
    // The panel spans x 130..190, y 70..110.
    EXPECT_TRUE(Near(At(shot, 160, 90), kWhite));
    // White at the panel's corner shows that the sprite is cut and not shrunk to fit, since a
    // shrunken one would have its red border here.
    EXPECT_TRUE(Near(At(shot, 131, 71), kWhite));
    EXPECT_TRUE(Near(At(shot, 61, 90), kBackground));
    EXPECT_TRUE(Near(At(shot, 100, 40), kBackground));
    EXPECT_TRUE(Near(At(shot, 128, 90), kBackground));
    EXPECT_TRUE(Near(At(shot, 160, 112), kBackground));
}

TEST_F(GlUiRenderingTest, AlphaBlendsOverWhatIsBehindAndPanelsFadeTheirWidgets) {
    auto& panel = Add<Engine::Panel>("Panel", nullptr, {160, 90}, {320, 180});
    auto& sprite = AddRingSprite({0, 0}, {100, 100}, Engine::SpriteType::Sliced);
    sprite.GetObject().SetParent(&panel.GetObject(), false);
    sprite.color = {1, 1, 1, 0.5f};
    // The probe hits the sprite's white middle. Half of white over blue gives 0.5 * 255 = 128 in
    // red and green, while blue stays at 255.
    EXPECT_TRUE(Near(At(Shoot(), 160, 90), {128, 128, 255}));
    panel.SetAlpha(0.5f);
    // The panel's alpha multiplies the sprite's own: 0.5 * 0.5 = 0.25, and 0.25 * 255 is about 64.
    EXPECT_TRUE(Near(At(Shoot(), 160, 90), {64, 64, 255}));
}

TEST_F(GlUiRenderingTest, ALabelInksInsideItsMeasuredRectangleOnly) {
    auto& label = Add<Engine::Label>("Label", nullptr, {60, 120}, {300, 60});
    label.font = assets.FindAsset<Engine::Font>("font/sans");
    ASSERT_NE(label.font.Get(), nullptr);
    label.fontSize = 32;
    label.pivot = Engine::Pivot::TopLeft;
    label.overflow = Engine::LabelOverflow::ResizeFreely;
    label.SetText("Hill [s]120[/s]");
    const Image shot = Shoot();
    const glm::vec2 size = label.GetPrintedSize();
    // Checked before the measurements are used: with a width of zero the column loop at the end
    // would not run, and each row would count as unbroken.
    ASSERT_GT(size.x, 60.0f);
    // The printed rectangle hangs from the top-left pivot at (60, 120).
    const float left = 60;
    const float top = 120;
    int inkInside = 0;
    int inkOutside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = At(shot, x, y);
            // The background has no red at all, so the red channel alone separates text from it.
            // Values below 60 are ignored as the faint edge of a glyph.
            if (c.r < 60) {
                continue;
            }
            // One pixel of slack on each side allows for rounding and soft edges. The text hangs
            // down from the top, so its lower limit is top - size.y.
            const bool inside =
                x >= left - 1 && x <= left + size.x + 1 && y <= top + 1 && y >= top - size.y - 1;
            (inside ? inkInside : inkOutside)++;
        }
    }
    // Without a lower bound on the ink, an empty screen would pass the check for none outside.
    EXPECT_GT(inkInside, 200);
    EXPECT_EQ(inkOutside, 0);
    // Only the strike-through runs unbroken across the gaps between "1", "2" and "0".
    int unbrokenRows = 0;
    for (int y = static_cast<int>(top - size.y); y <= static_cast<int>(top); ++y) {
        bool unbroken = true;
        // Looks only at the stretch from 70 to 95 percent of the width, where the struck-through
        // digits are. For a width of 120 that is x from 144 up to, but not including, 174.
        for (int x = static_cast<int>(left + size.x * 0.7f); x < left + size.x * 0.95f; ++x) {
            unbroken = unbroken && At(shot, x, y).r > 150;
        }
        unbrokenRows += unbroken ? 1 : 0;
    }
    EXPECT_GE(unbrokenRows, 1) << "no line crosses the struck-through digits";
}

TEST_F(GlUiRenderingTest, ASecondRendererDrawsTheSameLabels) {
    auto& label = Add<Engine::Label>("Label", nullptr, {160, 90}, {300, 60});
    label.font = assets.FindAsset<Engine::Font>("font/sans");
    label.fontSize = 32;
    label.SetText("Hill 120");
    const Image first = Shoot();
    // The glyph atlas outlives the renderer that uploaded it first.
    Engine::WorldRendering::Of(world).SetRenderer(nullptr);
    // The world has let go of the renderer by now, so it can be destroyed; this happens before the
    // next one is created, and the two never exist together.
    renderer.reset();
    Engine::GlRenderer::CreateResult other = Engine::GlRenderer::Create();
    ASSERT_TRUE(other) << other.error;
    renderer = std::move(other.renderer);
    Engine::WorldRendering::Of(world).SetRenderer(renderer.get());
    // The label and its font are untouched since the first shot. If the atlas still counted as
    // uploaded, the new renderer would have no glyphs to draw and the pictures would differ.
    const Image second = Shoot();
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += Near(At(first, x, y), At(second, x, y), 8) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(GlUiRenderingTest, TheUiDrawsOverTheSceneOnlyThroughItsOwnCamera) {
    Engine::Material grey;
    grey.color = {0.5f, 0.5f, 0.5f, 1};
    SceneObject& wall = world.CreateObject("Wall");
    wall.transform.SetPosition({0, 0, 3});
    auto& mesh = wall.AddComponent<Engine::MeshRenderer>();
    mesh.mesh = Engine::MeshShape::Quad(20, 20);
    mesh.sharedMaterials = {&grey};
    SceneObject& eye = world.CreateObject("SceneCamera");
    auto& sceneCamera = eye.AddComponent<Engine::Camera>();
    sceneCamera.SetPixelSize(kWidth, kHeight);
    // The UI camera draws after the scene and keeps its picture, and must not see the wall.
    uiCamera->clearFlags = Engine::CameraClearFlags::DepthOnly;
    // The mask 1 << 5 selects layer 5 alone, so the root and the picture are both put on that
    // layer. The wall stays off it and is left to the scene camera.
    uiCamera->cullingMask = 1 << 5;
    rootObject->SetLayer(5);
    Engine::Texture white;
    ASSERT_TRUE(white.SetPixels(1, 1, {255, 255, 255, 255}));
    auto& picture = Add<Engine::Picture>("Picture", nullptr, {160, 90}, {40, 40});
    picture.texture = &white;
    picture.color = {1, 0, 0, 1};
    picture.GetObject().SetLayer(5);
    Image shot = Shoot();
    EXPECT_TRUE(Near(At(shot, 160, 90), kRed));
    const Rgb scene = At(shot, 40, 40);
    // The blue background has no green, so green above 60 means the wall was drawn there. Red
    // close to blue then confirms that it is grey.
    EXPECT_GT(scene.g, 60) << Describe(scene) << " is not the lit wall";
    EXPECT_LT(std::abs(scene.r - scene.b), 30) << Describe(scene) << " is not the lit wall";

    // Another camera's root is not drawn by this one.
    uiRoot->camera = &sceneCamera;
    // With the UI camera off, red in the middle can only have come through the scene camera.
    uiCamera->SetEnabled(false);
    shot = Shoot();
    EXPECT_TRUE(Near(At(shot, 160, 90), kRed)) << "a root draws through the camera it names";
    uiRoot->camera = nullptr;
    shot = Shoot();
    // A wide tolerance makes this negative check stricter: even a colour within 40 of red counts
    // as the picture still being drawn.
    EXPECT_FALSE(Near(At(shot, 160, 90), kRed, 40));
}

TEST_F(GlUiRenderingTest, ARootInTheWorldDrawsInPerspectiveThroughTheMainCamera) {
    // The scene camera looks along +z from the origin; the root stands 3 m in front of it with
    // its virtual pixels in centimetres, under the screen root, which must leave it alone.
    SceneObject& eye = world.CreateObject("SceneCamera");
    auto& sceneCamera = eye.AddComponent<Engine::Camera>();
    sceneCamera.isMain = true;
    sceneCamera.clearFlags = Engine::CameraClearFlags::SolidColor;
    sceneCamera.backgroundColor = {0, 0, 1, 1};
    sceneCamera.SetPixelSize(kWidth, kHeight);
    // The screen's camera draws after the room and keeps its picture.
    uiCamera->clearFlags = Engine::CameraClearFlags::DepthOnly;
    SceneObject& inRoom = world.CreateObject("InRoom", rootObject);
    // Set in world coordinates after parenting, so the place of the screen root above it does not
    // shift it.
    inRoom.transform.SetPosition({0.5f, 0, 3});
    inRoom.transform.SetLocalScale(glm::vec3(0.01f));
    auto& worldRoot = inRoom.AddComponent<Engine::UiRoot>();
    worldRoot.inWorld = true;
    Engine::Texture white;
    ASSERT_TRUE(white.SetPixels(1, 1, {255, 255, 255, 255}));
    // 1 m x 0.5 m, centred on the root.
    auto& picture = Add<Engine::Picture>("Picture", &inRoom, {0, 0}, {100, 50});
    picture.texture = &white;
    picture.color = {1, 0, 0, 1};
    const Image shot = Shoot();

    // The test never gives this root a camera; it is expected to have picked up the one marked as
    // main during the frame.
    EXPECT_EQ(worldRoot.camera.Get(), &sceneCamera);
    EXPECT_EQ(worldRoot.GetScale(), 1.0f) << "the screen's size does not scale the room";
    EXPECT_EQ(eye.transform.GetPosition(), glm::vec3(0)) << "the camera is left where it is";
    // Projects a world point to whole pixels through the camera itself, so the expected edges hold
    // for whatever field of view it has.
    const auto screenAt = [&](glm::vec3 point) {
        const glm::vec3 screen = sceneCamera.WorldToScreenPoint(point);
        return glm::ivec2(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    const glm::ivec2 middle = screenAt({0.5f, 0, 3});
    EXPECT_TRUE(Near(At(shot, middle.x, middle.y), kRed));
    // At 0.01 m per virtual pixel the 100 x 50 picture reaches 0.5 m sideways and 0.25 m up from
    // its centre at x = 0.5, giving edges at x = 1.0 and y = 0.25. Probes stay two pixels off the
    // edge to absorb the rounding.
    const glm::ivec2 rightEdge = screenAt({1.0f, 0, 3});
    EXPECT_TRUE(Near(At(shot, rightEdge.x - 2, middle.y), kRed));
    EXPECT_TRUE(Near(At(shot, rightEdge.x + 2, middle.y), kBackground));
    const glm::ivec2 topEdge = screenAt({0.5f, 0.25f, 3});
    EXPECT_TRUE(Near(At(shot, middle.x, topEdge.y - 2), kRed));
    EXPECT_TRUE(Near(At(shot, middle.x, topEdge.y + 2), kBackground));
    // Drawn once, not also as 100 x 50 screen pixels by the screen root at its origin.
    EXPECT_TRUE(Near(At(shot, 10, 10), kBackground));
}

TEST_F(GlUiRenderingTest, ASelectedTextFieldDrawsItsCaretAfterTheTypedText) {
    SceneObject& object = world.CreateObject("Field", rootObject);
    object.transform.SetLocalPosition({160, 90, 0});
    auto& field = object.AddComponent<Engine::TextInput>();
    auto& label = Add<Engine::Label>("Text", &object, {0, 0}, {300, 40});
    label.font = assets.FindAsset<Engine::Font>("font/sans");
    ASSERT_NE(label.font.Get(), nullptr);
    label.fontSize = 32;
    // Left alignment starts the text at the label's left edge, 160 - 150 = 10, which is the offset
    // the caret's columns are computed from.
    label.alignment = Engine::TextAlignment::Left;
    field.label = &label;
    field.SetValue("Kø 4");
    field.Select();
    const Image selected = Shoot();
    field.Deselect();
    const Image unselected = Shoot();

    // The label spans x 10..310; the caret prints between the text's end and its own advance.
    const int textEnd = 10 + static_cast<int>(label.CalculatePrintedSize("Kø 4").x);
    // The caret prints as a bar, so measuring the text with and without one gives its columns.
    // Widths of 70.6 and 78.2, for example, would give x from 80 to 88.
    const int caretEnd = 10 + static_cast<int>(label.CalculatePrintedSize("Kø 4|").x);
    ASSERT_GT(caretEnd, textEnd);
    // Finds the longest unbroken vertical run of bright pixels in any caret column. A dark pixel
    // resets the run, so scattered ink does not add up: bright, bright, dark, bright gives 2.
    const auto tallestInk = [&](const Image& shot) {
        int tallest = 0;
        for (int x = textEnd; x <= caretEnd; ++x) {
            int run = 0;
            for (int y = 0; y < kHeight; ++y) {
                run = At(shot, x, y).r > 150 ? run + 1 : 0;
                tallest = std::max(tallest, run);
            }
        }
        return tallest;
    };
    EXPECT_GE(tallestInk(selected), 24) << "no line of about the font's height at the caret";
    EXPECT_EQ(tallestInk(unselected), 0) << "the caret shows only while the field is selected";
}

}  // namespace
