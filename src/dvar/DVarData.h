#pragma once
// The reply of the dynamic-variable endpoint: the variables of one language in server order,
// looked up by key through a cache built on the first lookup.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dvar/DVarType.h"
#include "platform/math/Color.h"
#include "platform/reflect/FieldVisitor.h"

namespace Dvar {

struct DVarData {
    // One value, always stored as text whatever its declared type.
    struct Variable {
        std::string key;
        std::string value;
        DVarType type = DVarType::String;
        // The stable key; replaces `key` after reading when the server sends one.
        std::string internalID;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("key", key);
            visitor("value", value);
            visitor("type", type);
            visitor("internalID", internalID);
        }

        [[nodiscard]] const std::string& GetStringValue() const { return value; }
        void SetStringValue(std::string text) { value = std::move(text); }
        // Each getter answers false, 0, 0 or white when the text does not parse.
        [[nodiscard]] bool GetBoolValue() const;
        [[nodiscard]] int GetIntValue() const;
        [[nodiscard]] float GetFloatValue() const;
        [[nodiscard]] Engine::Color GetColorValue() const;
        // "True" or "False".
        void SetBoolValue(bool newValue);
        void SetIntValue(int newValue);
        void SetFloatValue(float newValue);
        // "#RRGGBBAA".
        void SetColorValue(const Engine::Color& newValue);

        // On failure false, with `out` set to false, 0, 0 or white.
        bool TryGetBoolValue(bool& out) const;
        bool TryGetIntValue(int& out) const;
        bool TryGetFloatValue(float& out) const;
        bool TryGetColorValue(Engine::Color& out) const;

        // "DVar(<key>, <type name>)".
        [[nodiscard]] std::string ToString() const;
    };

    std::vector<Variable> variables;

    void VisitFields(Engine::FieldVisitor& visitor) { visitor("variables", variables); }
    // Lets `internalID` replace `key` wherever the server sent one.
    void AfterRead();

    // None for an empty key (silently) and for a missing one, with the warning "DVar: No value
    // found for key: <key>".
    [[nodiscard]] const Variable* GetVariable(std::string_view key) const;
    // Fills the cache anew from `variables`; a key that occurs twice keeps its first variable.
    void Recache() const;
    [[nodiscard]] bool HasCache() const { return cache.has_value(); }

private:
    // Indices into `variables`.
    mutable std::optional<std::unordered_map<std::string, std::size_t>> cache;
};

}  // namespace Dvar
