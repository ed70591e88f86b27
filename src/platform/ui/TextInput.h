#pragma once
// A one-line text field: pressing it selects it (the event system's selected object), and while
// selected it takes typed keys, shows its value in its label (the default text while empty and
// unselected), and submits on Enter. Window backends with real text entry call Insert.

#include <string>
#include <string_view>

#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/UiPointerHandler.h"

namespace Engine {

class Label;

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
    // Keeps what the validation and the limit allow; raises onChange when the value changed.
    void SetValue(std::string_view text);
    // Adds text after the value, as typing would.
    void Insert(std::string_view text);
    // Removes the last character.
    void DeleteBackward();
    // Raises onSubmit with the value and lets go of the selection.
    void Submit();

    [[nodiscard]] bool IsSelected() const;
    void Select();
    void Deselect();

    void OnUiSelect(bool isSelected) override;
    void OnUiKey(Key key) override;

protected:
    void OnEnable() override { UpdateLabel(); }
    // Code that builds a field sets its label after adding it.
    void OnFirstFrame() override { UpdateLabel(); }

private:
    [[nodiscard]] std::string Validate(std::string_view text) const;
    void UpdateLabel();
};

}  // namespace Engine
