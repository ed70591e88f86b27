/*
 * Keeps a UTF-8 value, a caret counted in characters and a label in step. While the field is
 * selected, OnFrame passes typed text to Insert and other keys to Edit. SetValue, insertions and
 * deletions all end in Apply, which stores the text and caret, refreshes the label and raises
 * onChange last. Each edit decodes the value to code points first, so that caret arithmetic never
 * splits a character.
 */
#include "platform/ui/TextInput.h"

#include <algorithm>

#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "platform/input/Keystroke.h"
#include "platform/input/Utf8.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {
namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool IsLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t c : characters) {
        AppendUtf8(text, c);
    }
    return text;
}

// Reads a value from its start and says, character by character, what the validation and the
// limit keep; what it keeps depends only on what came before.
class ValidationFilter {
public:
    ValidationFilter(InputValidation validation_, int limit_)
        : validation(validation_), limit(limit_) {}

    bool Accept(char32_t c) {
        // The limit counts kept characters only, and is tested before the validation.
        if (limit > 0 && count >= static_cast<std::size_t>(limit)) {
            return false;
        }
        bool allowed = true;
        switch (validation) {
            case InputValidation::None:
                break;
            case InputValidation::Integer:
                // A minus is allowed while nothing has been kept, not just as the first character
                // read: "a-5" is filtered to "-5".
                allowed = IsDigit(c) || (c == U'-' && count == 0);
                break;
            case InputValidation::Float:
                allowed = IsDigit(c) || (c == U'-' && count == 0) || (c == U'.' && !point);
                // Remembers the point so that a second one is refused: "1.2.3" becomes "1.23".
                point = point || c == U'.';
                break;
            case InputValidation::Alphanumeric:
                allowed = IsDigit(c) || IsLetter(c);
                break;
        }
        count += allowed ? 1 : 0;
        return allowed;
    }

    // Every one of `characters` is kept after what this filter has read.
    [[nodiscard]] bool AcceptsAll(std::u32string_view characters) const {
        // Works on a copy, so looking ahead leaves this filter's state as it was.
        ValidationFilter rest = *this;
        for (const char32_t c : characters) {
            if (!rest.Accept(c)) {
                return false;
            }
        }
        return true;
    }

private:
    InputValidation validation;
    int limit;
    std::size_t count = 0;
    bool point = false;
};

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
    ValidationFilter filter(validation, characterLimit);
    std::string kept;
    for (const char32_t c : DecodeUtf8(text)) {
        if (filter.Accept(c)) {
            AppendUtf8(kept, c);
        }
    }
    return kept;
}

void TextInput::SetValue(std::string_view text) {
    // The caret position is taken from the filtered text, which may be shorter than what was
    // passed in.
    const std::u32string kept = DecodeUtf8(Validate(text));
    Apply(kept, static_cast<int>(kept.size()));
}

void TextInput::Insert(std::string_view text) {
    const std::u32string characters = DecodeUtf8(value);
    // The value is a public field and can become shorter without the caret being updated, so the
    // caret is bounded before it is used as an index.
    const std::size_t at = std::min(static_cast<std::size_t>(caret), characters.size());
    std::u32string before = characters.substr(0, at);
    const std::u32string after = characters.substr(at);
    ValidationFilter filter(validation, characterLimit);
    // Replays the text before the caret to bring the filter to the state it has at the insertion
    // point.
    for (const char32_t c : before) {
        (void)filter.Accept(c);
    }
    for (const char32_t c : DecodeUtf8(text)) {
        // Each character is tried on a copy, so a refused one leaves no trace in the count or the
        // point flag. With a limit of 3, value "abc" and the caret at 1, an "x" is accepted
        // itself, but then "c" no longer fits, so "x" is dropped.
        ValidationFilter next = filter;
        // The rest of the value must stay valid too: no digit goes before a leading minus.
        if (IsControlCharacter(c) || !next.Accept(c) || !next.AcceptsAll(after)) {
            continue;
        }
        before += c;
        filter = next;
    }
    Apply(before + after, static_cast<int>(before.size()));
}

void TextInput::Paste() {
    World* world = GetWorld();
    const Clipboard* clipboard = world ? Input::Of(*world).GetClipboard() : nullptr;
    if (!clipboard) {
        return;
    }
    const std::string text = clipboard->GetText();
    // Without a line break the search gives npos, and substr then takes the whole text.
    Insert(std::string_view(text).substr(0, text.find_first_of("\r\n")));
}

void TextInput::DeleteBackward() {
    std::u32string characters = DecodeUtf8(value);
    const std::size_t at = std::min(static_cast<std::size_t>(caret), characters.size());
    if (at == 0) {
        return;
    }
    // Erases one code point, however many bytes it takes in the value.
    characters.erase(at - 1, 1);
    Apply(characters, static_cast<int>(at) - 1);
}

void TextInput::DeleteForward() {
    std::u32string characters = DecodeUtf8(value);
    const std::size_t at = std::min(static_cast<std::size_t>(caret), characters.size());
    if (at == characters.size()) {
        return;
    }
    characters.erase(at, 1);
    Apply(characters, static_cast<int>(at));
}

void TextInput::Apply(const std::u32string& characters, int position) {
    std::string text = Encode(characters);
    // Set before the label is drawn and onChange is raised, so both see a caret that belongs to
    // the new text.
    caret = std::clamp(position, 0, static_cast<int>(characters.size()));
    // The caret may have moved although the text is the same, so the label is still refreshed, but
    // onChange is not raised.
    if (text == value) {
        UpdateLabel();
        return;
    }
    value = std::move(text);
    UpdateLabel();
    onChange.Invoke(value);
}

void TextInput::SetCaret(int position) {
    caret = std::clamp(position, 0, static_cast<int>(DecodeUtf8(value).size()));
    UpdateLabel();
}

void TextInput::Submit() {
    // Raised before the selection is dropped, so handlers run while the field is still selected,
    // unless one of them deselects it.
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
    // Clears the selection only when this field holds it, so another object's selection is left
    // alone.
    if (IsSelected()) {
        UiEventSystem::Of(*GetWorld()).SetSelectedObject(nullptr);
    }
}

void TextInput::OnUiSelect(bool isSelected) {
    if (isSelected) {
        // Selecting puts the caret after the last character; on deselection it keeps its place,
        // though the label stops showing it.
        caret = static_cast<int>(DecodeUtf8(value).size());
    }
    UpdateLabel();
}

void TextInput::OnFrame() {
    if (!IsSelected()) {
        return;
    }
    for (const Keystroke& keystroke : Input::StateOf(*GetWorld()).GetKeystrokes()) {
        // Enter and Escape let go of the field; what follows them is not its typing.
        if (!IsSelected()) {
            return;
        }
        if (keystroke.IsText()) {
            Insert(keystroke.text);
        } else {
            Edit(keystroke);
        }
    }
}

void TextInput::Edit(const Keystroke& keystroke) {
    // Any shortcut ends here, so a key such as Backspace held with the shortcut modifier does not
    // edit the text.
    if (keystroke.shortcut) {
        if (keystroke.key == Key::V) {
            Paste();
        }
        return;
    }
    switch (keystroke.key) {
        case Key::Backspace:
            DeleteBackward();
            break;
        case Key::Delete:
            DeleteForward();
            break;
        case Key::LeftArrow:
            // May ask for -1 at the start of the text; SetCaret clamps it to 0.
            SetCaret(caret - 1);
            break;
        case Key::RightArrow:
            SetCaret(caret + 1);
            break;
        case Key::Home:
            SetCaret(0);
            break;
        case Key::End:
            SetCaret(static_cast<int>(DecodeUtf8(value).size()));
            break;
        case Key::Enter:
            Submit();
            break;
        case Key::Escape:
            Deselect();
            break;
        default:
            break;
    }
}

void TextInput::UpdateLabel() {
    if (!label) {
        return;
    }
    const bool selected = IsSelected();
    // A selected empty field skips the default text and shows just the caret.
    if (value.empty() && !selected) {
        label->SetText(defaultText);
        return;
    }
    const std::u32string characters = DecodeUtf8(value);
    const std::size_t at = std::min(static_cast<std::size_t>(caret), characters.size());
    std::string before;
    std::string after;
    if (hideInput) {
        // One mask per code point, split at the caret, so the caret still shows its true place
        // within the hidden text.
        before.assign(at, '*');
        after.assign(characters.size() - at, '*');
    } else {
        before = Encode(std::u32string_view(characters).substr(0, at));
        after = Encode(std::u32string_view(characters).substr(at));
    }
    // The caret mark goes into the label's text only and never becomes part of the value.
    label->SetText(selected ? before + std::string(kCaret) + after : before + after);
}

}  // namespace Engine
