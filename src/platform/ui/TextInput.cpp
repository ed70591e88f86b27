#include "platform/ui/TextInput.h"

#include "platform/input/Input.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {
namespace {

void AppendUtf8(std::string& out, char32_t codepoint) {
    if (codepoint < 0x80) {
        out += static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
        out += static_cast<char>(0xC0 | (codepoint >> 6));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codepoint >> 12));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codepoint >> 18));
        out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool IsLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The character a key types, or 0 for keys that type none.
char32_t CharacterOf(Key key, bool shift) {
    const int index = static_cast<int>(key);
    if (index <= static_cast<int>(Key::Z)) {
        return static_cast<char32_t>((shift ? U'A' : U'a') + index);
    }
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        return static_cast<char32_t>(U'0' + (index - static_cast<int>(Key::Digit0)));
    }
    switch (key) {
        case Key::Space:
            return U' ';
        case Key::Minus:
            return U'-';
        case Key::Plus:
            return U'+';
        default:
            return 0;
    }
}

}  // namespace

void TextInput::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("label", label);
    visitor("value", value);
    visitor("defaultText", defaultText);
    visitor("characterLimit", characterLimit);
    visitor("validation", validation);
    visitor("hideInput", hideInput);
}

std::string TextInput::Validate(std::string_view text) const {
    std::string kept;
    std::size_t count = 0;
    bool point = false;
    for (char32_t c : DecodeUtf8(text)) {
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        bool allowed = true;
        switch (validation) {
            case InputValidation::None:
                break;
            case InputValidation::Integer:
                allowed = IsDigit(c) || (c == U'-' && count == 0);
                break;
            case InputValidation::Float:
                allowed = IsDigit(c) || (c == U'-' && count == 0) || (c == U'.' && !point);
                point = point || c == U'.';
                break;
            case InputValidation::Alphanumeric:
                allowed = IsDigit(c) || IsLetter(c);
                break;
        }
        if (allowed) {
            AppendUtf8(kept, c);
            ++count;
        }
    }
    return kept;
}

void TextInput::SetValue(std::string_view text) {
    std::string kept = Validate(text);
    if (kept == value) {
        UpdateLabel();
        return;
    }
    value = std::move(kept);
    UpdateLabel();
    onChange.Invoke(value);
}

void TextInput::Insert(std::string_view text) {
    SetValue(value + std::string(text));
}

void TextInput::DeleteBackward() {
    std::u32string characters = DecodeUtf8(value);
    if (characters.empty()) {
        return;
    }
    characters.pop_back();
    std::string shorter;
    for (char32_t c : characters) {
        AppendUtf8(shorter, c);
    }
    SetValue(shorter);
}

void TextInput::Submit() {
    onSubmit.Invoke(value);
    Deselect();
}

bool TextInput::IsSelected() const {
    const World* world = GetWorld();
    const UiEventSystem* events = world ? world->FindExtension<UiEventSystem>() : nullptr;
    return events && events->GetSelectedObject() == &GetObject();
}

void TextInput::Select() {
    if (World* world = GetWorld()) {
        UiEventSystem::Of(*world).SetSelectedObject(&GetObject());
    }
}

void TextInput::Deselect() {
    if (IsSelected()) {
        UiEventSystem::Of(*GetWorld()).SetSelectedObject(nullptr);
    }
}

void TextInput::OnUiSelect(bool isSelected) {
    (void)isSelected;
    UpdateLabel();
}

void TextInput::OnUiKey(Key key) {
    switch (key) {
        case Key::Backspace:
            DeleteBackward();
            return;
        case Key::Enter:
            Submit();
            return;
        case Key::Escape:
            Deselect();
            return;
        default:
            break;
    }
    const InputState& state = Input::StateOf(*GetWorld());
    const bool shift = state.GetKey(Key::LeftShift) || state.GetKey(Key::RightShift);
    if (const char32_t c = CharacterOf(key, shift)) {
        std::string typed;
        AppendUtf8(typed, c);
        Insert(typed);
    }
}

void TextInput::UpdateLabel() {
    if (!label) {
        return;
    }
    if (value.empty() && !IsSelected()) {
        label->SetText(defaultText);
    } else if (hideInput) {
        label->SetText(std::string(DecodeUtf8(value).size(), '*'));
    } else {
        label->SetText(value);
    }
}

}  // namespace Engine
