/*
 * Turns a UTF-8 string into glyph positions, strike segments and a block size. LayoutText runs the
 * steps in order: decode the text into styled characters, break them into lines, cut the lines to
 * the limit, then place each one. Breaking and placing share LineMeasure, so a line is broken by
 * the same advances, kerning and spacing it is later placed with. Glyph positions count from the
 * start of their own line.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <string>

#include "platform/ui/FontFace.h"
#include "platform/ui/Markup.h"

namespace Engine {
namespace {

// The Unicode replacement character, put in for each byte that cannot be decoded.
constexpr char32_t kReplacement = 0xFFFD;
// Lines may overshoot the width by rounding noise.
constexpr float kWidthTolerance = 0.001f;

struct StyledChar {
    char32_t codepoint;
    bool bold;
    bool struck;
};

using Line = std::vector<StyledChar>;

// How many bytes follow a UTF-8 lead byte; -1 for a byte that cannot lead.
int ContinuationBytes(unsigned char lead) {
    if (lead < 0x80) {
        return 0;
    }
    // The top three bits are 110 for a two-byte sequence: 0xC3 >> 5 is 6, so one byte follows.
    if ((lead >> 5) == 0x6) {
        return 1;
    }
    if ((lead >> 4) == 0xE) {
        return 2;
    }
    if ((lead >> 3) == 0x1E) {
        return 3;
    }
    return -1;
}

class LineMeasure {
public:
    explicit LineMeasure(const TextStyle& textStyle) : style(textStyle) {}

    [[nodiscard]] FontFace& FaceOf(const StyledChar& c) const {
        // Bold characters fall back to the regular face when the style has no bold one.
        return (c.bold && style.bold) ? *style.bold : *style.regular;
    }

    // The pen positions of the line's characters, and the line's width.
    float Place(const Line& line, std::vector<float>* positions,
                std::vector<float>* advances) const {
        float pen = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            FontFace& face = FaceOf(line[i]);
            // Kerning is looked up only between neighbours from the same face, so a change between
            // regular and bold gets none.
            if (i > 0 && &FaceOf(line[i - 1]) == &face) {
                pen += face.GetKerning(line[i - 1].codepoint, line[i].codepoint, style.fontSize);
            }
            const float advance = face.GetAdvance(line[i].codepoint, style.fontSize);
            // Both lists are filled together: a caller that passes positions must pass advances
            // too.
            if (positions) {
                positions->push_back(pen);
                advances->push_back(advance);
            }
            pen += advance + style.spacingX;
        }
        // Spacing belongs between characters, so the last one's is taken off: advances of 10 and
        // 12 with spacing 2 and no kerning give 24, not 26.
        return line.empty() ? 0.0f : pen - style.spacingX;
    }

    [[nodiscard]] float Width(const Line& line) const { return Place(line, nullptr, nullptr); }

private:
    // Held by reference, so the style must outlive the measure.
    const TextStyle& style;
};

std::vector<StyledChar> StyledChars(std::string_view text, bool markup) {
    std::vector<MarkupRun> runs;
    if (markup) {
        runs = Markup::Parse(text);
    } else {
        runs.push_back({std::string(text), false, false});
    }
    std::vector<StyledChar> chars;
    for (const MarkupRun& run : runs) {
        for (char32_t codepoint : DecodeUtf8(run.text)) {
            chars.push_back({codepoint, run.bold, run.struck});
        }
    }
    return chars;
}

// Moves the end of an overlong line to the next one: after its last space (which the break
// swallows), or its last character when a single word is too long.
Line BreakOverlong(Line& line) {
    // Needs a line of at least two characters, which the caller checks. The search stops before
    // index 0, because breaking at a leading space would leave an empty line. If "ab cd" becomes
    // too wide at "d", the line keeps "ab" and "cd" is returned.
    for (std::size_t i = line.size() - 1; i > 0; --i) {
        if (line[i].codepoint == U' ') {
            Line rest(line.begin() + static_cast<std::ptrdiff_t>(i) + 1, line.end());
            line.resize(i);
            return rest;
        }
    }
    Line rest{line.back()};
    line.pop_back();
    return rest;
}

// A word wider than the whole width breaks between characters.
void AppendFitting(const Line& word, const TextStyle& style, const LineMeasure& measure,
                   std::vector<Line>& lines) {
    Line piece;
    for (const StyledChar& c : word) {
        piece.push_back(c);
        // A single character stays on its line even when it is wider than the limit, so every full
        // piece holds at least one.
        if (piece.size() > 1 && measure.Width(piece) > style.maxWidth + kWidthTolerance) {
            piece.pop_back();
            lines.push_back(std::move(piece));
            piece = Line{c};
        }
    }
    // Runs for an empty word too: when the overlong line ended in the space that was swallowed,
    // this starts the line that the next characters fill.
    lines.push_back(std::move(piece));
}

std::vector<Line> BreakLines(const std::vector<StyledChar>& chars, const TextStyle& style,
                             const LineMeasure& measure) {
    std::vector<Line> lines;
    // Empty text has no lines at all, whereas a lone line break gives two empty ones.
    if (chars.empty()) {
        return lines;
    }
    lines.emplace_back();
    for (const StyledChar& c : chars) {
        if (c.codepoint == U'\n') {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        line.push_back(c);
        // A maximum width of 0 or less turns wrapping off, leaving only explicit line breaks.
        if (style.maxWidth > 0 && line.size() > 1 &&
            measure.Width(line) > style.maxWidth + kWidthTolerance) {
            // The remainder is a separate copy, and `line` must not be used after the next call:
            // adding to `lines` may move its elements.
            const Line rest = BreakOverlong(line);
            AppendFitting(rest, style, measure, lines);
        }
    }
    return lines;
}

void PlaceLine(const Line& line, int index, const LineMeasure& measure, TextLayout& layout) {
    std::vector<float> positions;
    std::vector<float> advances;
    layout.lineWidths.push_back(measure.Place(line, &positions, &advances));
    bool striking = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        layout.glyphs.push_back(
            {line[i].codepoint, line[i].bold, index, positions[i], advances[i]});
        const float end = positions[i] + advances[i];
        // Neighbouring struck characters share one segment, which also covers the spacing between
        // them. The flag starts false for each line, so no segment runs on into the next.
        if (line[i].struck && striking) {
            layout.strikes.back().x1 = end;
        } else if (line[i].struck) {
            layout.strikes.push_back({index, positions[i], end});
        }
        striking = line[i].struck;
    }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = ContinuationBytes(lead);
        // Also catches a sequence cut off by the end of the text, before the loop below could read
        // past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            decoded.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits, 0x1F for a two-byte sequence. For 0xC3 0xA9
        // that gives 3, and then (3 << 6) | 0x29 = 0xE9.
        char32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        decoded.push_back(valid ? codepoint : kReplacement);
        // After a bad sequence only the lead byte is skipped, so the bytes behind it are read
        // afresh: 0xC3 0x41 yields a replacement and then "A".
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return decoded;
}

float GetLineHeight(const TextStyle& style) {
    if (!style.regular) {
        return 0;
    }
    const FontVerticalMetrics metrics = style.regular->GetVerticalMetrics(style.fontSize);
    // Descent is subtracted, so it is expected to be negative below the baseline: 8 - (-2) + 1 =
    // 11.
    return metrics.ascent - metrics.descent + metrics.lineGap;
}

TextLayout LayoutText(std::string_view text, const TextStyle& style) {
    TextLayout layout;
    if (!style.regular) {
        return layout;
    }
    layout.lineHeight = GetLineHeight(style);
    layout.ascent = style.regular->GetVerticalMetrics(style.fontSize).ascent;
    layout.spacingY = style.spacingY;
    const LineMeasure measure(style);
    std::vector<Line> lines = BreakLines(StyledChars(text, style.markup), style, measure);
    // A negative maxLines means no limit, while 0 drops every line.
    if (style.maxLines >= 0 && static_cast<int>(lines.size()) > style.maxLines) {
        lines.resize(static_cast<std::size_t>(style.maxLines));
        layout.truncated = true;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        PlaceLine(lines[i], static_cast<int>(i), measure, layout);
    }
    // max_element needs at least one width, so with no lines the size is not set.
    if (!lines.empty()) {
        const float count = static_cast<float>(lines.size());
        // The width is that of the widest line, not the style's maximum. Three lines of height 20
        // with spacing 4 are 3 * 20 + 2 * 4 = 68 high.
        layout.size = {*std::max_element(layout.lineWidths.begin(), layout.lineWidths.end()),
                       count * layout.lineHeight + (count - 1) * style.spacingY};
    }
    return layout;
}

}  // namespace Engine
