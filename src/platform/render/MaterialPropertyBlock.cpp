/*
 * Records overrides by name and keeps "not set" apart from any set value. The three texture
 * setters share one entry per name, found or created by TextureEntry, where each part is its own
 * optional. MaterialProperties::Apply later walks the three lists and changes only the parts that
 * are set.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include "platform/render/detail/NamedEntries.h"

namespace Engine {

using detail::FindEntry;
using detail::SetEntry;

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
    SetEntry(colors, name, value);
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    SetEntry(floats, name, value);
}

void MaterialPropertyBlock::SetTexture(std::string_view name, Texture* texture) {
    // Wrapping the pointer in a Ref fills the optional even for null, so HasTexture turns true
    // while GetTexture still returns null.
    TextureEntry(name).texture = Ref<Texture>(texture);
}

void MaterialPropertyBlock::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    TextureEntry(name).scale = scale;
}

void MaterialPropertyBlock::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    TextureEntry(name).offset = offset;
}

std::optional<Color> MaterialPropertyBlock::GetColor(std::string_view name) const {
    if (const ColorOverride* entry = FindEntry(colors, name)) {
        return entry->value;
    }
    return std::nullopt;
}

std::optional<float> MaterialPropertyBlock::GetFloat(std::string_view name) const {
    if (const FloatOverride* entry = FindEntry(floats, name)) {
        return entry->value;
    }
    return std::nullopt;
}

bool MaterialPropertyBlock::HasTexture(std::string_view name) const {
    const TextureOverride* entry = FindTexture(name);
    return entry && entry->texture.has_value();
}

Texture* MaterialPropertyBlock::GetTexture(std::string_view name) const {
    const TextureOverride* entry = FindTexture(name);
    return entry && entry->texture ? entry->texture->Get() : nullptr;
}

std::optional<glm::vec2> MaterialPropertyBlock::GetTextureScale(std::string_view name) const {
    const TextureOverride* entry = FindTexture(name);
    // A missing entry and an entry that sets only other parts both give nullopt, so callers can't
    // tell them apart here.
    return entry ? entry->scale : std::nullopt;
}

std::optional<glm::vec2> MaterialPropertyBlock::GetTextureOffset(std::string_view name) const {
    const TextureOverride* entry = FindTexture(name);
    return entry ? entry->offset : std::nullopt;
}

void MaterialPropertyBlock::Clear() {
    colors.clear();
    floats.clear();
    textures.clear();
}

const MaterialPropertyBlock::TextureOverride* MaterialPropertyBlock::FindTexture(
    std::string_view name) const {
    return FindEntry(textures, name);
}

MaterialPropertyBlock::TextureOverride& MaterialPropertyBlock::TextureEntry(std::string_view name) {
    if (TextureOverride* existing = FindEntry(textures, name)) {
        return *existing;
    }
    // All parts start unset, so the setter that asked for the entry overrides just its own part.
    // The reference holds until another entry is added or Clear() runs.
    textures.push_back(
        TextureOverride{std::string(name), std::nullopt, std::nullopt, std::nullopt});
    return textures.back();
}

}  // namespace Engine
