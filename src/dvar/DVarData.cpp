/*
 * Converts a variable's stored text to typed values and back through DVarParsing, and finds
 * variables by key. AfterRead() settles the keys and drops the index, which the next GetVariable()
 * builds again through Recache(). Code that changes the list or a key later must call Recache()
 * itself, since lookups otherwise keep using the old index.
 */
#include "dvar/DVarData.h"

#include "dvar/DVarParsing.h"
#include "platform/log/Log.h"

namespace Dvar {

// Writes `out` on failure too, which lets GetBoolValue() ignore the result; the other typed pairs
// work the same way.
bool DVarData::Variable::TryGetBoolValue(bool& out) const {
    const std::optional<bool> parsed = DVarParsing::ParseBool(value);
    out = parsed.value_or(false);
    return parsed.has_value();
}

bool DVarData::Variable::TryGetIntValue(int& out) const {
    const std::optional<int> parsed = DVarParsing::ParseInt(value);
    out = parsed.value_or(0);
    return parsed.has_value();
}

bool DVarData::Variable::TryGetFloatValue(float& out) const {
    const std::optional<float> parsed = DVarParsing::ParseFloat(value);
    out = parsed.value_or(0.0f);
    return parsed.has_value();
}

bool DVarData::Variable::TryGetColorValue(Engine::Color& out) const {
    const std::optional<Engine::Color> parsed = DVarParsing::ParseColor(value);
    out = parsed.value_or(Engine::Color::White());
    return parsed.has_value();
}

bool DVarData::Variable::GetBoolValue() const {
    bool out = false;
    TryGetBoolValue(out);
    return out;
}

int DVarData::Variable::GetIntValue() const {
    int out = 0;
    TryGetIntValue(out);
    return out;
}

float DVarData::Variable::GetFloatValue() const {
    float out = 0;
    TryGetFloatValue(out);
    return out;
}

Engine::Color DVarData::Variable::GetColorValue() const {
    Engine::Color out;
    TryGetColorValue(out);
    return out;
}

void DVarData::Variable::SetBoolValue(bool newValue) {
    value = newValue ? "True" : "False";
}

void DVarData::Variable::SetIntValue(int newValue) {
    value = std::to_string(newValue);
}

void DVarData::Variable::SetFloatValue(float newValue) {
    value = DVarParsing::FormatFloat(newValue);
}

void DVarData::Variable::SetColorValue(const Engine::Color& newValue) {
    value = DVarParsing::FormatColor(newValue);
}

std::string DVarData::Variable::ToString() const {
    // A type value without a name in the table gives null, and its number is printed instead.
    const char* name = EnumTableOf(type).NameOf(static_cast<int>(type));
    return "DVar(" + key + ", " +
           (name != nullptr ? name : std::to_string(static_cast<int>(type))) + ")";
}

void DVarData::AfterRead() {
    for (Variable& variable : variables) {
        if (!variable.internalID.empty()) {
            variable.key = variable.internalID;
        }
    }
    // An index built earlier would still hold the keys from before the replacement.
    cache.reset();
}

void DVarData::Recache() const {
    cache.emplace();
    for (std::size_t i = 0; i < variables.size(); ++i) {
        // emplace leaves an existing entry alone: with "title" at positions 0 and 3, the index
        // keeps 0.
        cache->emplace(variables[i].key, i);
    }
}

const DVarData::Variable* DVarData::GetVariable(std::string_view key) const {
    if (!cache) {
        Recache();
    }
    // Tested after the index is built, so even an empty key leaves HasCache() true.
    if (key.empty()) {
        return nullptr;
    }
    const auto found = cache->find(std::string(key));
    // The bounds test covers a list that was shortened after indexing. The returned pointer points
    // into `variables` and lasts only until that vector changes.
    if (found != cache->end() && found->second < variables.size()) {
        return &variables[found->second];
    }
    Engine::Log::Warning("DVar: No value found for key: " + std::string(key));
    return nullptr;
}

}  // namespace Dvar
