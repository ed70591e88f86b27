#pragma once
// A widget that prints text in a font at a size: inline markup ([b] bold, [s] struck through),
// alignment, wrapping to its width, and what to do with text that does not fit. It measures
// text exactly as it lays it out for drawing.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/Widget.h"

namespace Engine {

class Font;

enum class LabelOverflow {
    // Wraps at the width; lines below the height are left out.
    ClampContent,
    // No wrapping; the widget takes the printed size.
    ResizeFreely,
    // Wraps at the width; the height follows the text.
    ResizeHeight
};
KORVAN_ENUM_TABLE(LabelOverflow, {"ClampContent", 0}, {"ResizeFreely", 1}, {"ResizeHeight", 2})

// Automatic follows the pivot: a label pivoted on its right edge aligns right.
enum class TextAlignment { Automatic, Left, Center, Right };
KORVAN_ENUM_TABLE(TextAlignment, {"Automatic", 0}, {"Left", 1}, {"Center", 2}, {"Right", 3})

class Label : public Widget {
    KORVAN_OBJECT(Label, Widget)
public:
    Ref<Font> font;
    // Virtual pixels from the top of the tallest letter to the bottom of the lowest: one line.
    int fontSize = 16;
    std::string text;
    TextAlignment alignment = TextAlignment::Automatic;
    LabelOverflow overflow = LabelOverflow::ClampContent;
    // Reads [b] and [s] as markup; off, they print as written.
    bool supportEncoding = true;
    float spacingX = 0;
    float spacingY = 0;
    // 0: as many lines as fit.
    int maxLineCount = 0;

    // The widget's fields, then font, fontSize, text, alignment, overflow, supportEncoding,
    // spacingX, spacingY, maxLineCount.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] const std::string& GetText() const { return text; }
    // Sets the text and resizes the widget as the overflow says.
    void SetText(std::string value);

    // The size `value` prints at in this label's font and size, one line per line feed, without
    // wrapping and without its markup tags.
    [[nodiscard]] glm::vec2 CalculatePrintedSize(std::string_view value) const;
    // The size of the label's own text as laid out (wrapped and clamped).
    [[nodiscard]] glm::vec2 GetPrintedSize() const { return GetLayout().size; }
    [[nodiscard]] const TextLayout& GetLayout() const;
    [[nodiscard]] int GetLineCount() const { return GetLayout().GetLineCount(); }

    // The glyph and strike-through quads in the label's local space, rasterised for
    // `pixelScale` screen pixels per virtual pixel.
    [[nodiscard]] std::vector<UiQuad> BuildGlyphQuads(float pixelScale) const;

    // Applies the overflow's resizing; the UI layout phase calls it every frame.
    void ProcessText();
    // Takes the printed size.
    void MakePixelPerfect() override;
    bool AppendDrawData(UiDrawItem& item) const override;

private:
    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0;
        float spacingX = 0;
        float spacingY = 0;
        float wrapWidth = 0;
        float clampHeight = 0;
        int maxLines = 0;
        bool markup = true;
        bool operator==(const LayoutKey&) const = default;
    };

    [[nodiscard]] TextStyle MakeStyle() const;
    [[nodiscard]] LayoutKey MakeKey() const;
    [[nodiscard]] glm::vec2 GetLineStart(const TextLayout& layout, int line) const;
    void AppendStrikes(const TextLayout& layout, float pixelScale,
                       std::vector<UiQuad>& quads) const;

    mutable LayoutKey cachedKey;
    mutable TextLayout cachedLayout;
    mutable bool hasLayout = false;
    mutable bool missingFontReported = false;
};

}  // namespace Engine
