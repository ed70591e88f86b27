/*
 * Lays out a label's text, sizes the widget to it and turns it into textured quads. GetLayout is
 * the shared source: measuring, resizing and drawing read the same cached layout, which is rebuilt
 * when its key differs. BuildGlyphQuads scales atlas glyphs back to virtual pixels and places them
 * from GetLineStart, and AppendStrikes adds lines from the same atlases. AppendDrawData then
 * carries the quads from local space through the root to the screen.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UiRoot.h"

namespace Engine {
namespace {

// A strike-through line runs this far above the baseline, at this thickness (font sizes).
constexpr float kStrikeHeight = 0.25f;
constexpr float kStrikeThickness = 1.0f / 16.0f;
// Heights a little short of a whole line still hold it (rounding in authored sizes).
constexpr float kLineFitTolerance = 0.01f;

// The share of a line's spare width that goes to its left: 0 for left, 0.5 for centred, 1 for
// right. Automatic takes the pivot's horizontal offset instead.
float AlignmentFactor(TextAlignment alignment, Pivot pivot) {
    switch (alignment) {
        case TextAlignment::Left:
            return 0.0f;
        case TextAlignment::Center:
            return 0.5f;
        case TextAlignment::Right:
            return 1.0f;
        case TextAlignment::Automatic:
            break;
    }
    return UiMath::GetPivotOffset(pivot).x;
}

}  // namespace

void Label::VisitFields(FieldVisitor& visitor) {
    Widget::VisitFields(visitor);
    visitor("font", font);
    visitor("fontSize", fontSize);
    visitor("text", text);
    visitor("alignment", alignment);
    visitor("overflow", overflow);
    visitor("supportEncoding", supportEncoding);
    visitor("spacingX", spacingX);
    visitor("spacingY", spacingY);
    visitor("maxLineCount", maxLineCount);
}

// Resizes at once, so the widget's size already matches the new text on return, unless the
// overflow is ClampContent.
void Label::SetText(std::string value) {
    text = std::move(value);
    ProcessText();
}

// Leaves the wrap width and line limit at the style's defaults; GetLayout fills them in, while
// CalculatePrintedSize measures without them.
TextStyle Label::MakeStyle() const {
    TextStyle style;
    if (font) {
        style.regular = font->GetRegularFace();
        style.bold = font->GetBoldFace();
    }
    style.fontSize = static_cast<float>(fontSize);
    style.spacingX = spacingX;
    style.spacingY = spacingY;
    style.markup = supportEncoding;
    return style;
}

// Holds the inputs the cached layout depends on; a new field that affects layout must be added
// here too. Alignment and pivot are left out because GetLineStart applies them afterwards. Width
// and height go in as 0 where the overflow ignores them, so the sizes ProcessText writes back do
// not invalidate the layout they came from.
Label::LayoutKey Label::MakeKey() const {
    LayoutKey key;
    key.text = text;
    key.font = font.Get();
    key.fontSize = fontSize;
    key.spacingX = spacingX;
    key.spacingY = spacingY;
    key.wrapWidth = overflow == LabelOverflow::ResizeFreely ? 0.0f : width;
    key.clampHeight = overflow == LabelOverflow::ClampContent ? height : 0.0f;
    key.maxLines = maxLineCount;
    key.markup = supportEncoding;
    return key;
}

// The reference points at the label's own cache, so a later call after a change replaces the
// contents behind it.
const TextLayout& Label::GetLayout() const {
    LayoutKey key = MakeKey();
    if (hasLayout && key == cachedKey) {
        return cachedLayout;
    }
    TextStyle style = MakeStyle();
    // Logged once per label, since layouts are rebuilt repeatedly. A font that is set but has no
    // regular face is not reported here.
    if (!style.regular && !font && !missingFontReported) {
        missingFontReported = true;
        Log::Error("Label::GetLayout(): \"" + GetObject().name +
                       "\" has no font, so its text prints nothing; set its font",
                   this);
    }
    // A wrap width of 0 would mean "no wrapping"; a label squeezed to nothing wraps at every
    // character instead.
    style.maxWidth = overflow == LabelOverflow::ResizeFreely ? 0.0f : std::max(width, 0.001f);
    style.maxLines = maxLineCount > 0 ? maxLineCount : -1;
    if (overflow == LabelOverflow::ClampContent) {
        // The last line needs no spacing below it, hence the extra spacingY. With a line height of
        // 16, spacing 4 and height 56, (56 + 4 + 0.01) / 20 gives 3 lines. A step of zero or less
        // yields 0 rather than a division.
        const float step = GetLineHeight(style) + spacingY;
        const int fitting =
            step > 0 ? static_cast<int>(std::floor((height + spacingY + kLineFitTolerance) / step))
                     : 0;
        style.maxLines = style.maxLines < 0 ? fitting : std::min(style.maxLines, fitting);
    }
    cachedLayout = LayoutText(text, style);
    cachedKey = std::move(key);
    hasLayout = true;
    return cachedLayout;
}

glm::vec2 Label::CalculatePrintedSize(std::string_view value) const {
    return LayoutText(value, MakeStyle()).size;
}

// ClampContent keeps the size it was given. ResizeHeight changes the height alone, because the
// width is an input to its wrapping; ResizeFreely takes both.
void Label::ProcessText() {
    if (overflow == LabelOverflow::ClampContent) {
        return;
    }
    const glm::vec2 size = GetLayout().size;
    if (overflow == LabelOverflow::ResizeFreely) {
        width = size.x;
    }
    height = size.y;
}

// Uses the unwrapped size whatever the overflow, so a wrapped label becomes as wide as its longest
// unwrapped line.
void Label::MakePixelPerfect() {
    const glm::vec2 size = CalculatePrintedSize(text);
    width = size.x;
    height = size.y;
}

glm::vec2 Label::GetLineStart(const TextLayout& layout, int line) const {
    const Rect rect = GetLocalRect();
    const float lineWidth = layout.lineWidths[static_cast<std::size_t>(line)];
    const float x = rect.xMin() + (rect.width - lineWidth) * AlignmentFactor(alignment, pivot);
    const float verticalFactor = UiMath::GetPivotOffset(pivot).y;
    const float top = rect.yMin() + layout.size.y + (rect.height - layout.size.y) * verticalFactor;
    return {x, top - layout.GetLineTop(line) - layout.ascent};
}

std::vector<UiQuad> Label::BuildGlyphQuads(float pixelScale) const {
    std::vector<UiQuad> quads;
    const TextLayout& layout = GetLayout();
    const TextStyle style = MakeStyle();
    if (!style.regular || layout.glyphs.empty()) {
        return quads;
    }
    // Glyphs are rasterised at a whole number of screen pixels, at least 1, and scaled back. Size
    // 16 at scale 1.5 gives a raster of 24 and a factor of 16/24; the rounded raster is the
    // divisor, so the glyphs keep the font size.
    const int raster = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    const float toVirtual = static_cast<float>(fontSize) / static_cast<float>(raster);
    const auto atlasOf = [&](const PlacedGlyph& glyph) -> GlyphAtlas& {
        FontFace* face = glyph.bold && style.bold ? style.bold : style.regular;
        return face->GetAtlas(raster);
    };
    // Every glyph is in its atlas before any texture coordinate is read: adding glyphs may
    // grow an atlas and move its coordinates.
    for (const PlacedGlyph& glyph : layout.glyphs) {
        (void)atlasOf(glyph).Get(glyph.codepoint);
    }
    for (const PlacedGlyph& glyph : layout.glyphs) {
        GlyphAtlas& atlas = atlasOf(glyph);
        const GlyphAtlas::Entry* entry = atlas.Get(glyph.codepoint);
        // Skips glyphs the full atlas refused and those without ink. The layout already holds
        // their advances, so the text after them does not shift.
        if (!entry || entry->width == 0) {
            continue;
        }
        const glm::vec2 start = GetLineStart(layout, glyph.line);
        const float left = start.x + glyph.x + static_cast<float>(entry->left) * toVirtual;
        const float top = start.y + static_cast<float>(entry->top) * toVirtual;
        const float w = static_cast<float>(entry->width) * toVirtual;
        const float h = static_cast<float>(entry->height) * toVirtual;
        // The rect starts at the bottom left, hence top minus height. Fetching the texture uploads
        // the glyphs added by the first pass.
        quads.push_back({{left, top - h, w, h}, atlas.GetUv(*entry), &atlas.GetTexture()});
    }
    AppendStrikes(layout, pixelScale, quads);
    return quads;
}

// Needs a regular face, which BuildGlyphQuads has checked before calling. The raster height must
// be computed as it is there, so that the strikes draw from the atlas already in use.
void Label::AppendStrikes(const TextLayout& layout, float pixelScale,
                          std::vector<UiQuad>& quads) const {
    if (layout.strikes.empty()) {
        return;
    }
    const int raster = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    GlyphAtlas& atlas = MakeStyle().regular->GetAtlas(raster);
    const float size = static_cast<float>(fontSize);
    // At least one screen pixel thick: size 8 at scale 1 would give 0.5 and is raised to 1.
    const float thickness = std::max(size * kStrikeThickness, 1.0f / pixelScale);
    for (const StrikeLine& strike : layout.strikes) {
        const glm::vec2 start = GetLineStart(layout, strike.line);
        const float middle = start.y + size * kStrikeHeight;
        quads.push_back(
            {{start.x + strike.x0, middle - thickness * 0.5f, strike.x1 - strike.x0, thickness},
             atlas.GetWhiteUv(),
             &atlas.GetTexture()});
    }
}

// The caller must set the item's pixelScale first, as it picks the raster height. Without a root
// there is no screen mapping, so the item is left untouched and false is returned.
bool Label::AppendDrawData(UiDrawItem& item) const {
    const UiRoot* root = GetRoot();
    if (!root) {
        return false;
    }
    item.kind = UiDrawKind::Label;
    const glm::mat4 toRoot = UiMath::RelativeMatrix(GetObject(), &root->GetObject());
    for (UiQuad quad : BuildGlyphQuads(item.pixelScale)) {
        quad.rect = root->VirtualToScreen(UiMath::TransformRect(toRoot, quad.rect));
        item.glyphs.push_back(quad);
    }
    return true;
}

}  // namespace Engine
