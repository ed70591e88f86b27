/*
 * Finds a finish by its id and chooses which of its display names to show. The display text is
 * split into alternatives, from which the full name is the first and the fitting name is the first
 * that measures narrow enough in a given label. When no alternative is left, both use the display
 * name's fallback text.
 */
#include "furniture/KorvanMaterial.h"

#include <string_view>

#include "core/ResourceLookup.h"
#include "platform/codec/AsciiText.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/Label.h"

using namespace StandardConfigurator;

namespace Furniture {

namespace {

// The one placeholder the finish labels use.
std::string FormatWith(const std::string& formatString, const std::string& value) {
    static const std::string placeholder = "{0}";
    std::string text;
    std::size_t start = 0;
    // The search resumes behind each placeholder and does not look into the inserted value, so a
    // value that itself contains "{0}" cannot cause an endless loop. A format without the
    // placeholder comes back unchanged.
    for (std::size_t at = formatString.find(placeholder); at != std::string::npos;
         at = formatString.find(placeholder, start)) {
        text += formatString.substr(start, at - start) + value;
        start = at + placeholder.size();
    }
    return text + formatString.substr(start);
}

}  // namespace

void KorvanMaterial::VisitFields(Engine::FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("id", id);
    visitor("priceGroup", priceGroup);
    visitor("material", material);
    visitor("spriteName", spriteName);
    visitor("color", color);
    visitor("groupName", groupName);
    visitor("displayName", displayName);
}

KorvanMaterial* KorvanMaterial::GetFromID(const std::string& finishId) {
    return ResourceLookup::GetReference<KorvanMaterial>(finishId);
}

std::vector<std::string> KorvanMaterial::GetNames() const {
    const std::string text = displayName.Value();
    std::vector<std::string> names;
    for (std::string_view name : Engine::SplitText(text, '|')) {
        // Empty pieces are dropped: "Oak||O" gives two names, and an empty text gives none.
        if (!name.empty())
            names.emplace_back(name);
    }
    return names;
}

std::string KorvanMaterial::FullName() const {
    const std::vector<std::string> names = GetNames();
    return names.empty() ? displayName.fallback : names.front();
}

std::string KorvanMaterial::GetFittingName(Engine::Label& label, float maxWidth) const {
    return GetFittingName(label, maxWidth, "{0}");
}

// Returns the bare name, not the formatted text, although the width is measured with the format
// applied.
std::string KorvanMaterial::GetFittingName(Engine::Label& label, float maxWidth,
                                           const std::string& formatString) const {
    const std::vector<std::string> names = GetNames();
    if (names.empty())
        return displayName.fallback;
    for (const std::string& name : names) {
        label.SetText(FormatWith(formatString, name));
        if (label.CalculatePrintedSize(label.GetText()).x <= maxWidth)
            return name;
    }
    Engine::Log::Warning("Didn't fit in label: " + names.front() + " / " +
                         std::to_string(names.size()));
    // When nothing fits, the last alternative is returned, as the shortest by the field's
    // ordering. The caller must expect it to be wider than maxWidth.
    return names.back();
}

}  // namespace Furniture
