/*
 * Reads a text field as an int and steps it. The text is the only store of the number, so Add
 * parses it first and writes the sum back.
 */
#include "ui/NumberInput.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "dvar/DVarParsing.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/TextInput.h"

using namespace Dvar;

namespace Ui {

void NumberInput::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("inputField", inputField);
}

int NumberInput::GetValue() const {
    const std::string text = inputField ? inputField->GetValue() : std::string{};
    const std::optional<int> value = DVarParsing::ParseInt(text);
    if (!value) {
        Engine::Log::Warning("Could not parse " + text, this);
        return 0;
    }
    return *value;
}

void NumberInput::Add(int amount) {
    // The sum is taken in 64 bits because int overflow is undefined: 2147483647 + 1 becomes
    // 2147483648 here and is then clamped back to 2147483647.
    const std::int64_t sum = std::int64_t{GetValue()} + amount;
    const std::int64_t clamped = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max());
    if (inputField)
        inputField->SetValue(std::to_string(clamped));
}

}  // namespace Ui
