/*
 * Checks how a label measures, wraps and draws its text, against widths worked out by hand from
 * the font's advances. The fixture sets up one label at font size 20 under a UI root, and each
 * test changes its text, size or font and reads the result. Measurements and glyph quads are asked
 * of the label directly, without running a frame; only the draw list test runs one, to see the
 * quads carried to screen pixels. Expected widths are sums of font units multiplied by kUnit, so
 * they hold only for this font and size.
 */
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRoot.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"

namespace {

using Engine::Label;
using Engine::LabelOverflow;

// DejaVu Sans spans 1901 font units above the baseline and 483 below, so at font size 20 a font
// unit is 20 / 2384 pixels. Advances (font units, from the font's hmtx table): regular H 1540,
// i 569, l 569, space 651, digits 1303; bold H 1714, i 702, l 702, space 713, digits 1425. The
// kerning table pulls A and V together by 131 units.
constexpr float kUnit = 20.0f / 2384.0f;
// Slack in pixels for rounding in the float sums; checks on the ink of glyphs use wider margins of
// their own.
constexpr float kTolerance = 1e-3f;

class LabelTest : public ::testing::Test, public Testing::UiScene {
protected:
    void SetUp() override {
        Engine::SceneObject& uiRoot = world.CreateObject("ui");
        uiRoot.AddComponent<Engine::UiRoot>();
        Engine::SceneObject& object = world.CreateObject("label", &uiRoot);
        label = &object.AddComponent<Label>();
        label->font = assets.FindAsset<Engine::Font>("font/sans");
        label->fontSize = 20;
        // With this pivot the label's origin is its top left corner, so glyph quads run right from
        // x 0 and down from y 0 to negative values.
        label->pivot = Engine::Pivot::TopLeft;
        // Wide enough that no test text wraps until a test narrows the label.
        label->width = 1000;
        label->height = 100;
    }

    Label* label = nullptr;
};

// "Hill 120" adds up to 7807 units, or about 65.5 px. With a line break the wider line decides:
// "120" has 3909 units and "Hill" 3247. Each line is 20 px high, and an empty text measures zero
// both ways.
TEST_F(LabelTest, MeasuresPrintedSizeInTheFontsOwnMetrics) {
    struct Case {
        const char* text;
        float widthUnits;
        float height;
    };
    const Case cases[] = {
        {"Hill 120", 1540 + 3 * 569 + 651 + 3 * 1303, 20},
        {"[b]Hill 120[/b]", 1714 + 3 * 702 + 713 + 3 * 1425, 20},
        {"[b]Hill[/b] 120", 1714 + 3 * 702 + 651 + 3 * 1303, 20},
        {"[s]Hill[/s]", 1540 + 3 * 569, 20},
        {"Hill\n120", 3 * 1303, 40},
        {"AV", 2 * 1401 - 131, 20},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const glm::vec2 size = label->CalculatePrintedSize(c.text);
        EXPECT_NEAR(size.x, c.widthUnits * kUnit, kTolerance) << c.text;
        EXPECT_NEAR(size.y, c.height, kTolerance) << c.text;
    }
    label->supportEncoding = false;
    // Bold alone could not explain a width over three times that of "H", as a bold H is only 1714
    // units against 1540; the tags themselves must have been printed.
    EXPECT_GT(label->CalculatePrintedSize("[b]H[/b]").x, label->CalculatePrintedSize("H").x * 3)
        << "without encoding the tags print";
}

// The whole text needs about 65.5 px, so at 60 it breaks at the space into "Hill" (27.2 px) and
// "120" (32.8 px).
TEST_F(LabelTest, WrapsAtItsWidthAndFollowsItsOverflow) {
    label->width = 60;
    label->text = "Hill 120";
    EXPECT_EQ(label->GetLineCount(), 2);
    EXPECT_NEAR(label->GetPrintedSize().x, 3 * 1303 * kUnit, kTolerance);
    EXPECT_NEAR(label->GetPrintedSize().y, 40, kTolerance);

    // Two lines need 40 px, so a height of 25 leaves room for one.
    label->height = 25;
    EXPECT_EQ(label->GetLineCount(), 1) << "clamped to the lines that fit";
    EXPECT_TRUE(label->GetLayout().truncated);

    // The mode is set before SetText, since the new size is read straight after that call. No two
    // neighbouring words fit in 60 px together, so there are three lines of 20 px and the width
    // stays as it was.
    label->overflow = LabelOverflow::ResizeHeight;
    label->SetText("Hill 120 Hill");
    EXPECT_EQ(label->GetLineCount(), 3);
    EXPECT_NEAR(label->height, 60, kTolerance);
    EXPECT_FLOAT_EQ(label->width, 60);

    // Here the width follows the text too, growing past the earlier 60 px instead of wrapping at
    // it.
    label->overflow = LabelOverflow::ResizeFreely;
    label->SetText("Hill 120");
    EXPECT_NEAR(label->width, (1540 + 3 * 569 + 651 + 3 * 1303) * kUnit, kTolerance);
    EXPECT_NEAR(label->height, 20, kTolerance);
}

TEST_F(LabelTest, WordLongerThanTheWidthBreaksBetweenCharacters) {
    label->width = 25;
    label->text = "1234";
    EXPECT_EQ(label->GetLineCount(), 2) << "two digits (21.9 px) fit in 25 px";
    EXPECT_NEAR(label->GetPrintedSize().x, 2 * 1303 * kUnit, kTolerance);
    // One digit is about 10.9 px wide, so each gets its own line. The four lines take 80 px and
    // stay within the label's height of 100, so none is clamped away.
    label->width = 15;
    EXPECT_EQ(label->GetLineCount(), 4);
}

TEST_F(LabelTest, GlyphQuadsLieWithinTheMeasuredSize) {
    label->text = "Hill 120";
    const float width = label->GetPrintedSize().x;
    // The scale changes how finely glyphs are rasterised, not where they lie: the quads stay in
    // the label's own units, so the same bounds hold for all three scales.
    for (const float pixelScale : {1.0f, 2.0f, 3.0f}) {
        const std::vector<Engine::UiQuad> quads = label->BuildGlyphQuads(pixelScale);
        ASSERT_EQ(quads.size(), 7u) << "the space has no ink";
        float left = quads.front().rect.xMin();
        float right = quads.front().rect.xMax();
        for (const Engine::UiQuad& quad : quads) {
            left = std::min(left, quad.rect.xMin());
            right = std::max(right, quad.rect.xMax());
            EXPECT_GE(quad.rect.yMin(), -20.5f);
            EXPECT_LE(quad.rect.yMax(), 0.5f);
            EXPECT_NE(quad.texture, nullptr);
        }
        // Ink starts and ends within a pixel of the advances that were measured.
        EXPECT_NEAR(left, 0, 2.0f) << pixelScale;
        EXPECT_NEAR(right, width, 2.0f) << pixelScale;
        EXPECT_LE(right, width + 0.5f);
    }
}

// The quads come as "L", "x" and then the strike line, with none for the space, so index 2 is the
// line.
TEST_F(LabelTest, QuadsPointAtTheirGlyphsInTheAtlas) {
    label->text = "L [s]x[/s]";
    const std::vector<Engine::UiQuad> quads = label->BuildGlyphQuads(1);
    ASSERT_EQ(quads.size(), 3u);
    // Takes u and v as fractions of the quad's own part of the atlas, from its lower left corner,
    // and turns them into a pixel of the whole texture.
    const auto alphaAt = [](const Engine::UiQuad& quad, float u, float v) {
        const Engine::Texture& texture = *quad.texture;
        const float x = (quad.uv.x + quad.uv.width * u) * static_cast<float>(texture.GetWidth());
        const float y = (quad.uv.y + quad.uv.height * v) * static_cast<float>(texture.GetHeight());
        return texture.GetPixel(static_cast<int>(x), static_cast<int>(y)).a;
    };
    // An L has ink along its bottom, none at its top right (v runs up).
    EXPECT_GT(alphaAt(quads[0], 0.8f, 0.05f), 0.5f);
    EXPECT_LT(alphaAt(quads[0], 0.8f, 0.9f), 0.1f);
    EXPECT_FLOAT_EQ(alphaAt(quads[2], 0.5f, 0.5f), 1.0f) << "lines come from the white block";
}

// With the origin in the middle, the 32.8 px of "120" should reach about 16.4 px to each side. The
// checks use the edges of the ink, which need not be centred in the advances or the line height,
// hence the wider margins.
TEST_F(LabelTest, CentredTextCentresItsQuadsInTheWidget) {
    label->pivot = Engine::Pivot::Center;
    label->width = 200;
    label->text = "120";
    const std::vector<Engine::UiQuad> quads = label->BuildGlyphQuads(1);
    ASSERT_EQ(quads.size(), 3u);
    const float middle = (quads.front().rect.xMin() + quads.back().rect.xMax()) * 0.5f;
    EXPECT_NEAR(middle, 0, 1.0f);
    EXPECT_NEAR((quads.front().rect.yMin() + quads.front().rect.yMax()) * 0.5f, 0, 3.0f);
}

// The line starts after "Hill " at 3898 units, about 32.7 px, and is as long as the advances of
// the three digits. It comes after all the glyphs, so it is the last quad.
TEST_F(LabelTest, StrikeThroughSpansTheStruckCharacters) {
    label->text = "Hill [s]120[/s]";
    const std::vector<Engine::UiQuad> quads = label->BuildGlyphQuads(1);
    ASSERT_EQ(quads.size(), 8u) << "seven glyphs and one line";
    const Engine::Rect line = quads.back().rect;
    EXPECT_NEAR(line.xMin(), (1540 + 3 * 569 + 651) * kUnit, kTolerance);
    EXPECT_NEAR(line.width, 3 * 1303 * kUnit, kTolerance);
    EXPECT_GT(line.yMin(), -20);
    EXPECT_LT(line.yMax(), 0);
}

TEST_F(LabelTest, DrawListCarriesTheGlyphsInScreenPixels) {
    // This screen size gives a scale of 2, and the frame below has to run before the list is built
    // with it.
    input.SetScreenSize(2560, 1440);
    label->text = "Hill";
    label->GetTransform().SetLocalPosition({100, 200, 0});
    Frame();
    const std::vector<Engine::UiDrawItem> items =
        Engine::BuildUiDrawList(*world.FindFirst<Engine::UiRoot>());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, Engine::UiDrawKind::Label);
    EXPECT_FLOAT_EQ(items[0].pixelScale, 2);
    // The renderer's quads are the label's own, rasterised for the screen and carried there.
    const std::vector<Engine::UiQuad> local = label->BuildGlyphQuads(2);
    ASSERT_EQ(items[0].glyphs.size(), local.size());
    ASSERT_EQ(local.size(), 4u);
    for (std::size_t i = 0; i < local.size(); ++i) {
        // The label's position is added before scaling: a quad at local (0, -20) lands at 2 * (100
        // + 0) = 200 and 2 * (200 - 20) = 360.
        const Engine::Rect expected{2 * (100 + local[i].rect.x), 2 * (200 + local[i].rect.y),
                                    2 * local[i].rect.width, 2 * local[i].rect.height};
        EXPECT_NEAR(items[0].glyphs[i].rect.x, expected.x, kTolerance);
        EXPECT_NEAR(items[0].glyphs[i].rect.y, expected.y, kTolerance);
        EXPECT_NEAR(items[0].glyphs[i].rect.width, expected.width, kTolerance);
        // The texture coordinates are compared exactly, because both sets of quads were rasterised
        // at scale 2 and share the same glyphs in the atlas.
        EXPECT_EQ(items[0].glyphs[i].uv, local[i].uv);
    }
}

// Both halves lay out two different texts and expect one error, so a change of text must not bring
// the message back. The text measures zero in either case.
TEST_F(LabelTest, MissingFontsAreReportedOnce) {
    Testing::LogCapture log;
    label->font = nullptr;
    label->text = "Hill";
    EXPECT_EQ(label->GetPrintedSize(), glm::vec2(0, 0));
    label->text = "Hill 120";
    (void)label->GetPrintedSize();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Label::GetLayout(): \"label\" has no font, so its text prints "
                                "nothing; set its font"});

    // Without this the error about the unset font would still be in the log and break the
    // comparison below.
    log.Clear();
    label->font = assets.FindAsset<Engine::Font>("font/missing");
    EXPECT_EQ(label->CalculatePrintedSize("Hill"), glm::vec2(0, 0));
    EXPECT_EQ(label->CalculatePrintedSize("120"), glm::vec2(0, 0));
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "Font::GetRegularFace(): font \"font/missing\": font file \"NoSuchFont.ttf\" "
                  "not found in /usr/share/fonts/truetype/dejavu, /usr/share/fonts/truetype, "
                  "/usr/share/fonts"});
}

}  // namespace
