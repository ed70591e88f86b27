/*
 * Keeps a set of shader values as one main colour plus lists of textures, floats and colours
 * searched by name. Setters write an entry, and the texture setters share TextureSlot, which adds
 * a slot on first use; getters add nothing and fall back to a default. Apply lays a property block
 * over the set through the same paths. The setters don't check names, so Validate looks for bad or
 * repeated ones across all the lists.
 */
#include "platform/render/MaterialProperties.h"

#include <set>

#include "platform/reflect/FieldVisitor.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/detail/NamedEntries.h"

namespace Engine {

using detail::FindEntry;
using detail::SetEntry;

void MaterialTexture::VisitFields(FieldVisitor& visitor) {
    visitor("name", name);
    visitor("texture", texture);
    visitor("scale", scale);
    visitor("offset", offset);
}

void MaterialFloat::VisitFields(FieldVisitor& visitor) {
    visitor("name", name);
    visitor("value", value);
}

void MaterialColor::VisitFields(FieldVisitor& visitor) {
    visitor("name", name);
    visitor("value", value);
}

bool MaterialProperties::HasProperty(std::string_view name) const {
    return name == ShaderProperty::kColor || FindEntry(textures, name) || FindEntry(floats, name) ||
           FindEntry(colors, name);
}

void MaterialProperties::SetColor(std::string_view name, const Color& value) {
    // The main colour has its own field and must not reach the list: GetColor never searches there
    // for "_Color", and Validate rejects such an entry.
    if (name == ShaderProperty::kColor) {
        color = value;
    } else {
        SetEntry(colors, name, value);
    }
}

Color MaterialProperties::GetColor(std::string_view name) const {
    if (name == ShaderProperty::kColor) {
        return color;
    }
    const MaterialColor* entry = FindEntry(colors, name);
    return entry ? entry->value : Color::Clear();
}

void MaterialProperties::SetFloat(std::string_view name, float value) {
    SetEntry(floats, name, value);
}

float MaterialProperties::GetFloat(std::string_view name) const {
    const MaterialFloat* entry = FindEntry(floats, name);
    return entry ? entry->value : 0.0f;
}

void MaterialProperties::SetTexture(std::string_view name, Texture* texture) {
    // Null still creates or keeps the slot, so HasProperty is true for the name afterwards; scale
    // and offset are left alone.
    TextureSlot(name).texture = texture;
}

void MaterialProperties::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    TextureSlot(name).scale = scale;
}

void MaterialProperties::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    TextureSlot(name).offset = offset;
}

Texture* MaterialProperties::GetTexture(std::string_view name) const {
    const MaterialTexture* slot = FindTexture(name);
    return slot ? slot->texture.Get() : nullptr;
}

glm::vec2 MaterialProperties::GetTextureScale(std::string_view name) const {
    const MaterialTexture* slot = FindTexture(name);
    return slot ? slot->scale : glm::vec2(1.0f);
}

glm::vec2 MaterialProperties::GetTextureOffset(std::string_view name) const {
    const MaterialTexture* slot = FindTexture(name);
    return slot ? slot->offset : glm::vec2(0.0f);
}

const MaterialTexture* MaterialProperties::FindTexture(std::string_view name) const {
    return FindEntry(textures, name);
}

void MaterialProperties::Apply(const MaterialPropertyBlock& block) {
    for (const auto& entry : block.GetColors()) {
        // Going through SetColor lets a block's "_Color" entry change the main colour instead of
        // adding a list entry.
        SetColor(entry.name, entry.value);
    }
    for (const auto& entry : block.GetFloats()) {
        SetFloat(entry.name, entry.value);
    }
    for (const auto& entry : block.GetTextures()) {
        MaterialTexture& slot = TextureSlot(entry.name);
        // This asks whether the block sets the texture, not whether there is one: an override with
        // null empties the slot. A block with only the scale (2, 2) keeps the slot's texture and
        // offset.
        if (entry.texture) {
            slot.texture = *entry.texture;
        }
        if (entry.scale) {
            slot.scale = *entry.scale;
        }
        if (entry.offset) {
            slot.offset = *entry.offset;
        }
    }
}

void MaterialProperties::VisitFields(FieldVisitor& visitor) {
    visitor("color", color);
    visitor("textures", textures);
    visitor("floats", floats);
    visitor("colors", colors);
}

std::optional<std::string> MaterialProperties::Validate() const {
    // One set serves all three kinds, so a texture and a float with the same name also count as
    // declared twice.
    std::set<std::string, std::less<>> seen;
    const auto check = [&seen](const std::string& name,
                               const char* kind) -> std::optional<std::string> {
        if (name.empty()) {
            return std::string("a ") + kind + " has no name";
        }
        if (name == ShaderProperty::kColor) {
            return std::string("the ") + kind + " \"" + name +
                   "\" shadows the main colour; set it with \"color\"";
        }
        if (!seen.insert(name).second) {
            return "the property \"" + name + "\" is declared twice";
        }
        return std::nullopt;
    };
    for (const MaterialTexture& slot : textures) {
        if (auto problem = check(slot.name, "texture"))
            return problem;
    }
    for (const MaterialFloat& entry : floats) {
        if (auto problem = check(entry.name, "float"))
            return problem;
    }
    for (const MaterialColor& entry : colors) {
        if (auto problem = check(entry.name, "colour"))
            return problem;
    }
    return std::nullopt;
}

// The reference points into the vector and holds only until another slot is added, so callers
// write through it at once. A new slot's scale and offset equal what the getters return for a
// missing one.
MaterialTexture& MaterialProperties::TextureSlot(std::string_view name) {
    if (MaterialTexture* existing = FindEntry(textures, name)) {
        return *existing;
    }
    textures.push_back(MaterialTexture{std::string(name), {}, glm::vec2(1.0f), glm::vec2(0.0f)});
    return textures.back();
}

}  // namespace Engine
