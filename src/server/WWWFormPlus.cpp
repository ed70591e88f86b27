/*
 * Keeps a request's fields in a plain vector and searches it by key, which preserves the sending
 * order. The add methods go through Find() first, so they update a matching field where it stands
 * and append only when there is none. ToHttpForm() produces what is sent, while ToString() gives a
 * shortened text for reading.
 */
#include "server/WWWFormPlus.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Ostrum::ServerUtilities {
namespace {

constexpr std::size_t longValueCharacters = 1000;

// The byte length of the first `characters` UTF-8 characters of `text`, or npos when it has
// fewer.
std::size_t PrefixBytes(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and do not start a character. Asked for
        // two characters of "aéb", the loop counts a at 0 and é at 1, skips byte 2 and returns 3,
        // so a cut never splits é.
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation) {
            if (seen == characters) {
                return i;
            }
            ++seen;
        }
    }
    // Text of exactly the requested length returns its full size, not npos, so ToString() marks a
    // value of exactly 1000 characters as too long as well.
    return seen == characters ? text.size() : std::string_view::npos;
}

std::string Entry(std::string_view key, std::string_view text) {
    return "\n[" + std::string(key) + "] \"" + std::string(text) + "\"";
}

}  // namespace

WWWFormPlusField* WWWFormPlus::Find(std::string_view key) {
    for (WWWFormPlusField& field : fields) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

const WWWFormPlusField* WWWFormPlus::Find(std::string_view key) const {
    // The cast only shares the search: the other overload modifies nothing, and the result is
    // const again.
    return const_cast<WWWFormPlus*>(this)->Find(key);
}

void WWWFormPlus::AddField(std::string_view key, std::optional<std::string_view> value) {
    if (!value) {
        Engine::Log::Warning("Null value added to field " + std::string(key));
        return;
    }
    if (WWWFormPlusField* existing = Find(key)) {
        existing->value = std::string(*value);
        return;
    }
    WWWFormPlusField field;
    field.key = std::string(key);
    field.value = std::string(*value);
    fields.push_back(std::move(field));
}

void WWWFormPlus::AddField(std::string_view key, int value) {
    // The explicit string_view selects the text overload. The temporary string lives until that
    // call returns, and the field keeps its own copy.
    AddField(key, std::string_view(std::to_string(value)));
}

void WWWFormPlus::AddBinaryField(std::string_view key, std::string_view bytes) {
    WWWFormPlusField* field = Find(key);
    if (field == nullptr) {
        fields.emplace_back();
        // Taken after the append, because growing the vector can move the fields and invalidate
        // earlier pointers.
        field = &fields.back();
        field->key = std::string(key);
    }
    field->bytes = std::string(bytes);
    field->binary = true;
}

void WWWFormPlus::Remove(std::string_view key) {
    const auto found =
        std::find_if(fields.begin(), fields.end(),
                     [key](const WWWFormPlusField& field) { return field.key == key; });
    if (found != fields.end()) {
        fields.erase(found);
    }
}

bool WWWFormPlus::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}

void WWWFormPlus::ReportMissing(std::string_view key, bool silenceError) const {
    if (!silenceError) {
        Engine::Log::Error("ERROR: Key \"" + std::string(key) + "\" not found!");
    }
}

std::string WWWFormPlus::GetValue(std::string_view key, bool silenceError) const {
    if (const WWWFormPlusField* field = Find(key)) {
        return field->value;
    }
    ReportMissing(key, silenceError);
    return {};
}

std::optional<std::string> WWWFormPlus::GetBytes(std::string_view key, bool silenceError) const {
    if (const WWWFormPlusField* field = Find(key)) {
        // A field that never received bytes gives an empty string here; nullopt means that the key
        // is missing.
        return field->bytes;
    }
    ReportMissing(key, silenceError);
    return std::nullopt;
}

std::string WWWFormPlus::ToString() const {
    std::string text = "WWWFormPlus:";
    for (const WWWFormPlusField& field : fields) {
        if (field.binary) {
            // Only the size is shown for binary content, such as "byte[] 2048".
            text += Entry(field.key, "byte[] " + std::to_string(field.bytes.size()));
            continue;
        }
        const std::size_t cut = PrefixBytes(field.value, longValueCharacters);
        if (cut == std::string_view::npos) {
            text += Entry(field.key, field.value);
        } else {
            text += Entry(field.key, field.value.substr(0, cut) + "... (Too Long)");
        }
    }
    return text;
}

std::vector<Engine::HttpFormField> WWWFormPlus::ToHttpForm() const {
    std::vector<Engine::HttpFormField> form;
    form.reserve(fields.size());
    for (const WWWFormPlusField& field : fields) {
        form.push_back({field.key, field.binary ? field.bytes : field.value, field.binary});
    }
    return form;
}

}  // namespace Ostrum::ServerUtilities
