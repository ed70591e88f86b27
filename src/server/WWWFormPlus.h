#pragma once
// The named fields of one request, in the order they are sent. Adding a field under a key that
// exists replaces that field in place, so a reused form keeps its order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "server/WWWFormPlusField.h"

namespace Ostrum::ServerUtilities {

class WWWFormPlus {
public:
    std::vector<WWWFormPlusField> fields;

    // An absent value logs "Null value added to field <key>" and changes nothing.
    void AddField(std::string_view key, std::optional<std::string_view> value);
    void AddField(std::string_view key, int value);
    // Turns an existing field of this key into a binary one, in place.
    void AddBinaryField(std::string_view key, std::string_view bytes);
    void Update(std::string_view key, std::optional<std::string_view> value) {
        AddField(key, value);
    }
    // The first field with this key; nothing happens when there is none.
    void Remove(std::string_view key);

    [[nodiscard]] bool Contains(std::string_view key) const;
    // The text of the first field with this key; a missing key gives the empty text and, unless
    // silenced, the error "ERROR: Key "<key>" not found!".
    [[nodiscard]] std::string GetValue(std::string_view key, bool silenceError = false) const;
    [[nodiscard]] std::optional<std::string> GetBytes(std::string_view key,
                                                      bool silenceError = false) const;

    // "WWWFormPlus:" and one line per field; text of 1000 characters or more is cut there.
    [[nodiscard]] std::string ToString() const;
    // The platform's form: text fields as text, binary fields as file parts.
    [[nodiscard]] std::vector<Engine::HttpFormField> ToHttpForm() const;

    void VisitFields(Engine::FieldVisitor& visitor) { visitor("fields", fields); }

private:
    [[nodiscard]] WWWFormPlusField* Find(std::string_view key);
    [[nodiscard]] const WWWFormPlusField* Find(std::string_view key) const;
    void ReportMissing(std::string_view key, bool silenceError) const;
};

}  // namespace Ostrum::ServerUtilities
