/*
 * Checks how widgets get their place, colour, order and draw data under a UiRoot. The fixture
 * builds an empty root, and tests hang widgets below it, set the screen size and run Frame()
 * before reading what depends on the root's scale or on anchors. Rectangles are followed from
 * virtual units, which the root derives from the screen, to screen pixels. Later tests go on to
 * atlases, pictures, the draw list and the root's camera.
 */
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRoot.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"

namespace {

using Engine::Rect;
using Engine::UiRoot;
using Engine::Widget;

constexpr float kTolerance = 1e-3f;

// The four sides are compared one by one within kTolerance, and the label tells which rectangle of
// a test with several was off.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

// Widgets made by Add() hang below this fixture's own root. A layout opened by name brings a
// second root, reached through `root` instead of `uiRoot`.
class WidgetTest : public ::testing::Test, public Testing::UiScene {
protected:
    void SetUp() override {
        rootObject = &world.CreateObject("ui");
        uiRoot = &rootObject->AddComponent<UiRoot>();
    }

    // A null parent puts the object directly under the root. The position is local to the parent,
    // and the size goes straight into the fields, so a widget can be measured without running a
    // frame first.
    template <class T = Widget>
    T& Add(const std::string& name, Engine::SceneObject* parent, glm::vec2 position, glm::vec2 size,
           int depth = 0) {
        Engine::SceneObject& object = world.CreateObject(name, parent ? parent : rootObject);
        object.transform.SetLocalPosition({position, 0});
        T& widget = object.AddComponent<T>();
        widget.width = size.x;
        widget.height = size.y;
        widget.depth = depth;
        return widget;
    }

    Engine::SceneObject* rootObject = nullptr;
    UiRoot* uiRoot = nullptr;
};

TEST_F(WidgetTest, RootScalesVirtualPixelsToTheScreen) {
    struct Case {
        Engine::UiScaling scaling;
        glm::ivec2 screen;
        float scale;
        glm::vec2 virtualSize;
    };
    using Engine::UiScaling;
    // The expected scales follow from a 1280 x 720 design size, and the virtual size is the screen
    // divided by the scale. FitInside takes the smaller ratio: at 640 x 720 that is min(0.5, 1) =
    // 0.5, giving 1280 x 1440. FitWidth at 1920 x 720 uses 1920 / 1280 = 1.5, so the height
    // becomes 720 / 1.5 = 480.
    const Case cases[] = {
        {UiScaling::FitInside, {1280, 720}, 1, {1280, 720}},
        {UiScaling::FitInside, {2560, 1440}, 2, {1280, 720}},
        {UiScaling::FitInside, {1920, 720}, 1, {1920, 720}},
        {UiScaling::FitInside, {640, 720}, 0.5f, {1280, 1440}},
        {UiScaling::FitWidth, {1920, 720}, 1.5f, {1280, 480}},
        {UiScaling::FitHeight, {640, 720}, 1, {640, 720}},
        {UiScaling::ConstantPixelSize, {2560, 1440}, 1, {2560, 1440}},
    };
    for (const Case& c : cases) {
        uiRoot->scaling = c.scaling;
        input.SetScreenSize(c.screen.x, c.screen.y);
        Frame();
        EXPECT_FLOAT_EQ(uiRoot->GetScale(), c.scale) << c.screen.x << " x " << c.screen.y;
        EXPECT_EQ(uiRoot->GetVirtualSize(), c.virtualSize) << c.screen.x << " x " << c.screen.y;
        // The middle of the screen must land on the middle of the virtual rectangle, whatever the
        // scale.
        EXPECT_EQ(uiRoot->ScreenToVirtual(glm::vec2(c.screen) * 0.5f), c.virtualSize * 0.5f);
    }
}

TEST_F(WidgetTest, RectanglesFollowPivotTransformAndRootScale) {
    Widget& widget = Add("box", nullptr, {100, 50}, {40, 20});
    widget.pivot = Engine::Pivot::BottomLeft;
    ExpectRect(widget.GetVirtualRect(), {100, 50, 40, 20}, "bottom-left pivot");
    // The position names the pivot point, so moving the pivot to the top right shifts the
    // rectangle by its own size: 100 - 40 = 60 and 50 - 20 = 30.
    widget.pivot = Engine::Pivot::TopRight;
    ExpectRect(widget.GetVirtualRect(), {60, 30, 40, 20}, "top-right pivot");
    // Scaling grows the rectangle away from the pivot. The top right corner stays at (100, 50),
    // and 80 x 40 units reach back to (20, 10).
    widget.GetTransform().SetLocalScale({2, 2, 1});
    ExpectRect(widget.GetVirtualRect(), {20, 10, 80, 40}, "scaled");
    // The virtual rectangle stays as it was; the root's scale of 2 doubles each number in the
    // screen rectangle.
    input.SetScreenSize(2560, 1440);
    Frame();
    ExpectRect(widget.GetScreenRect(), {40, 20, 160, 80}, "on a screen twice as big");
}

TEST_F(WidgetTest, AnchorsFollowTheParentRectangleAndTargets) {
    Widget& frame = Add("frame", nullptr, {0, 0}, {10, 10});
    // The insets run left, bottom, right, top, which leaves 1280 - 10 - 30 = 1240 by 720 - 20 - 40
    // = 660.
    frame.SetAnchors(nullptr, 10, 20, 30, 40);
    Widget& header = Add("header", &frame.GetObject(), {0, 0}, {100, 50});
    // An anchor holds its active flag, target, relative position and offset, and a null target
    // means the parent. The frame's top is 20 + 660 = 680, so the header's top is at 675 and its
    // bottom at 625. Its left edge is at the frame's middle, 10 + 620 = 630.
    header.topAnchor = {true, nullptr, 1, -5};
    header.leftAnchor = {true, nullptr, 0.5f, 0};
    Widget& badge = Add("badge", nullptr, {0, 0}, {16, 16});
    // Relative 0 is the target's left or bottom edge. The badge ends at the header's left edge, so
    // it starts at 630 - 16 = 614. With one anchor per axis it is moved but keeps its size.
    badge.rightAnchor = {true, &header, 0, 0};
    badge.bottomAnchor = {true, &header, 0, 0};
    Frame();
    ExpectRect(frame.GetVirtualRect(), {10, 20, 1240, 660}, "inset from the root");
    ExpectRect(header.GetVirtualRect(), {630, 625, 100, 50}, "from the middle, under the top");
    ExpectRect(badge.GetVirtualRect(), {614, 625, 16, 16}, "left of and on the header's bottom");

    // The frame becomes 1920 - 40 = 1880 wide, and its middle, where the header starts, moves to
    // 10 + 940 = 950.
    input.SetScreenSize(1920, 720);
    Frame();
    ExpectRect(frame.GetVirtualRect(), {10, 20, 1880, 660}, "a wider screen widens the frame");
    ExpectRect(header.GetVirtualRect(), {950, 625, 100, 50}, "and moves the header");

    // Detaching comes before SetSize(), because active anchors on opposite sides would set the
    // width again in the next frame.
    frame.DetachAnchors();
    frame.SetSize(300, 200);
    Frame();
    EXPECT_FLOAT_EQ(frame.width, 300) << "detached, code sizes it";
}

TEST_F(WidgetTest, AlphaMultipliesDownTheTree) {
    auto& panel = Add<Engine::Panel>("panel", nullptr, {0, 0}, {100, 100});
    panel.SetAlpha(0.5f);
    Widget& group = Add("group", &panel.GetObject(), {0, 0}, {100, 100});
    group.SetAlpha(0.5f);
    auto& sprite = Add<Engine::Sprite>("sprite", &group.GetObject(), {0, 0}, {10, 10});
    sprite.color = {1, 0, 0, 0.8f};
    // Panel 0.5 x group 0.5 x the sprite's own 0.8 gives 0.2. The colour channels are left alone,
    // so red stays 1.
    EXPECT_NEAR(sprite.GetFinalAlpha(), 0.2f, kTolerance);
    EXPECT_EQ(sprite.GetFinalColor().r, 1);
    // Zero alpha in an ancestor is enough to hide the sprite, although its own alpha is still 0.8.
    panel.SetAlpha(0);
    EXPECT_FALSE(sprite.IsVisible());
}

TEST_F(WidgetTest, DrawOrderIsPanelDepthThenDepthThenTreeOrder) {
    auto& front = Add<Engine::Panel>("front", nullptr, {0, 0}, {100, 100}, 2);
    auto& back = Add<Engine::Panel>("back", nullptr, {0, 0}, {100, 100}, 1);
    Widget& inFront = Add("inFront", &front.GetObject(), {0, 0}, {10, 10}, 0);
    Widget& inBack = Add("inBack", &back.GetObject(), {0, 0}, {10, 10}, 10);
    Widget& loose = Add("loose", nullptr, {0, 0}, {10, 10}, 5);
    Widget& looseTie = Add("looseTie", nullptr, {0, 0}, {10, 10}, 5);
    // Widgets outside a panel come first here, and their equal depths fall back to creation order.
    // A panel precedes its contents, and its depth outweighs theirs: inBack has depth 10 but stays
    // behind inFront with depth 0.
    const std::vector<Widget*> expected{&loose, &looseTie, &back, &inBack, &front, &inFront};
    EXPECT_EQ(uiRoot->GetWidgetsInDrawOrder(), expected);

    for (Widget* widget : expected) {
        widget->interactive = true;
    }
    // The widgets overlap at this point, and the hit goes to the one drawn last.
    EXPECT_EQ(Engine::UiEventSystem::Of(world).Raycast({2, 2}), &inFront);
}

TEST_F(WidgetTest, DrawListCarriesWhatTheRendererNeeds) {
    Open("buttons");
    input.SetScreenSize(2560, 1440);
    Frame();
    auto* atlas = assets.FindAsset<Engine::Atlas>("atlas/ui");
    // The texture is loaded before the list is built, as the items are expected to carry it and
    // the part of it they show.
    ASSERT_TRUE(atlas->LoadTexture(DataFolder()));
    const std::vector<Engine::UiDrawItem> items =
        Engine::BuildUiDrawList(*root->GetComponent<UiRoot>());
    std::vector<std::string> names;
    for (const Engine::UiDrawItem& item : items) {
        names.push_back(item.widget->GetObject().name);
    }
    // The faded button draws nothing; the window panel and the strip panel draw nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"half", "ok", "cancel", "caption"}));

    // Items are in draw order, so the indices here and below match the names just checked.
    const Engine::UiDrawItem& ok = items[1];
    EXPECT_EQ(ok.kind, Engine::UiDrawKind::Sprite);
    ExpectRect(ok.screenRect, {880, 460, 400, 120}, "ok in screen pixels");
    EXPECT_EQ(ok.texture, atlas->texture.Get());
    ExpectRect(ok.uvRect, {0, 0.5f, 0.5f, 0.5f}, "the top-left quarter of the atlas");
    EXPECT_EQ(ok.border, glm::vec4(8, 8, 8, 8)) << "border pixels at twice the size";
    // A clip rectangle is optional per item: "ok" has none, while "half" carries that of the strip
    // it sits in.
    EXPECT_FALSE(ok.clipRect.has_value());

    const Engine::UiDrawItem& half = items[0];
    ASSERT_TRUE(half.clipRect.has_value());
    ExpectRect(*half.clipRect, {300, 1240, 200, 120}, "the strip's clip");
    EXPECT_EQ(items[3].kind, Engine::UiDrawKind::Label);
    EXPECT_EQ(items[3].glyphs.size(), 2u);
}

TEST_F(WidgetTest, AtlasLoadsItsPictureAndSpritesSizeToIt) {
    auto* atlas = assets.FindAsset<Engine::Atlas>("atlas/ui");
    ASSERT_NE(atlas, nullptr);
    const Engine::AtlasLoadResult loaded = atlas->LoadTexture(DataFolder());
    // The result converts to false on failure, with the reason in `error`.
    ASSERT_TRUE(loaded) << loaded.error;
    const Engine::Texture& texture = *atlas->texture;
    EXPECT_EQ(texture.GetWidth(), 64);
    EXPECT_EQ(texture.GetHeight(), 32);
    // The picture's top-left quarter (the "button" sprite) is red; rows count from the bottom.
    EXPECT_NEAR(texture.GetPixel(5, 26).r, 200.0f / 255.0f, 1e-3);
    // On the 64 x 32 picture this is the 16 x 16 pixels that start at x = 32 on the bottom row.
    ExpectRect(*atlas->GetUvRect(*atlas->FindSprite("icon")), {0.5f, 0, 0.25f, 0.5f}, "icon uv");

    auto& sprite = Add<Engine::Sprite>("sprite", nullptr, {0, 0}, {1, 1});
    sprite.atlas = atlas;
    sprite.spriteName = "button_hover";
    // Replaces the 1 x 1 size given above with the sprite's size in the atlas.
    sprite.MakePixelPerfect();
    EXPECT_EQ(sprite.GetSize(), glm::vec2(32, 16));

    // Capturing starts just before the misspelt name. Two lookups must log one warning, so a
    // widget that asks again does not flood the log.
    Testing::LogCapture log;
    sprite.spriteName = "buton";
    EXPECT_EQ(sprite.GetAtlasSprite(), nullptr);
    EXPECT_EQ(sprite.GetAtlasSprite(), nullptr);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"Sprite::GetAtlasSprite(): atlas \"atlas/ui\" has no sprite "
                                       "\"buton\" (asked for by \"sprite\")"});

    // The source path is relative to the data folder, and the error gives the two joined.
    atlas->texture->sourcePath = "missing.png";
    EXPECT_EQ(atlas->LoadTexture(DataFolder()).error,
              DataFolder() + "/missing.png: the file cannot be read");
}

TEST_F(WidgetTest, PictureShowsAndSizesToItsTexture) {
    Engine::Texture texture;
    // Four bytes per pixel, so 8 x 4 pixels take 128 bytes.
    ASSERT_TRUE(texture.SetPixels(8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 255)));
    auto& picture = Add<Engine::Picture>("picture", nullptr, {50, 50}, {1, 1});
    picture.SetMainTexture(&texture);
    picture.uvRect = {0, 0, 0.5f, 1};
    picture.MakePixelPerfect();
    // The size covers the part shown: half of the 8 pixels across and all 4 down.
    EXPECT_EQ(picture.GetSize(), glm::vec2(4, 4));
    const std::vector<Engine::UiDrawItem> items = Engine::BuildUiDrawList(*uiRoot);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, Engine::UiDrawKind::Picture);
    EXPECT_EQ(items[0].texture, &texture);
    EXPECT_EQ(items[0].uvRect, picture.uvRect);
}

TEST_F(WidgetTest, RootKeepsItsCameraOnTheVirtualRectangle) {
    auto& camera = world.CreateObject("ui camera").AddComponent<Engine::Camera>();
    uiRoot->camera = &camera;
    input.SetScreenSize(2560, 1440);
    Frame();
    EXPECT_TRUE(camera.IsOrthographic());
    // Half the virtual height of 720, not half the 1440 pixels of the screen. The pixel size
    // follows the screen instead, and that difference makes one virtual unit two pixels.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 360);
    EXPECT_EQ(camera.GetPixelWidth(), 2560);
    // The virtual rectangle's corners land on the screen's corners.
    const glm::vec3 corner = camera.WorldToScreenPoint({1280, 720, 0});
    EXPECT_NEAR(corner.x, 2560, 0.01f);
    EXPECT_NEAR(corner.y, 1440, 0.01f);
    const glm::vec3 origin = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(origin.x, 0, 0.01f);
    EXPECT_NEAR(origin.y, 0, 0.01f);
}

}  // namespace
