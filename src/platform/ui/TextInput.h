#pragma once
// A one-line text field: pressing it selects it (the event system's selected object), and while
// selected it takes the frame's typing (InputState::GetKeystrokes: typed text, editing keys and
// their repeats, Ctrl+V by the key that types "v"), shows its value in its label with a "|" at the
// caret (the default text while empty and unselected), and submits on Enter.

#include <string>
#include <string_view>

#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/UiPointerHandler.h"

namespace Engine {

class Label;
struct Keystroke;

enum class InputValidation {
    None,
    // Digits, with one leading minus.
    Integer,
    // Digits and one decimal point, with one leading minus.
    Float,
    // Letters and digits.
    Alphanumeric
};
KORVAN_ENUM_TABLE(InputValidation, {"None", 0}, {"Integer", 1}, {"Float", 2}, {"Alphanumeric", 3})

class TextInput : public Component, public UiPointerHandler {
    KORVAN_OBJECT(TextInput, Component)
public:
    // Drawn into the label at the caret while the field is selected.
    static constexpr std::string_view kCaret = "|";

    Ref<Label> label;
    std::string value;
    // Shown while the value is empty and the field is not selected.
    std::string defaultText;
    // Characters; 0: no limit.
    int characterLimit = 0;
    InputValidation validation = InputValidation::None;
    // Shows one '*' per character (passwords).
    bool hideInput = false;
    Event<const std::string&> onChange;
    Event<const std::string&> onSubmit;

    // enabled, label, value, defaultText, characterLimit, validation, hideInput.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] const std::string& GetValue() const { return value; }
    // Keeps what the validation and the limit allow and puts the caret at its end; raises
    // onChange when the value changed.
    void SetValue(std::string_view text);
    // Inserts text at the caret, as typing does: a character the validation or the limit
    // refuses where it would go is left out, and so are control characters.
    void Insert(std::string_view text);
    // Inserts the clipboard's text up to its first line break: the field holds one line.
    void Paste();
    // Removes the character before the caret (Backspace) or after it (Delete).
    void DeleteBackward();
    void DeleteForward();
    // Raises onSubmit with the value and lets go of the selection.
    void Submit();

    // Characters (not bytes) before the caret.
    [[nodiscard]] int GetCaret() const { return caret; }
    // Clamped to the value.
    void SetCaret(int position);

    [[nodiscard]] bool IsSelected() const;
    void Select();
    void Deselect();

    void OnUiSelect(bool isSelected) override;

protected:
    void OnEnable() override { UpdateLabel(); }
    // Code that builds a field sets its label after adding it.
    void OnFirstFrame() override { UpdateLabel(); }
    void OnFrame() override;

private:
    [[nodiscard]] std::string Validate(std::string_view text) const;
    void Edit(const Keystroke& keystroke);
    // Takes `characters` as the value with the caret at `position`.
    void Apply(const std::u32string& characters, int position);
    void UpdateLabel();

    int caret = 0;
};

}  // namespace Engine
