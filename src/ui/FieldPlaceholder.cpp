/*
 * Gives a text field its placeholder and tints the label by whether the field's value is empty.
 * Show sets the text and redraws the label before it calls Colour, whose tint reflects the value
 * at the time of the call.
 */
#include "ui/FieldPlaceholder.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

namespace Ui {

void FieldPlaceholder::Show(Engine::TextInput& field, const Dvar::DVarString& text,
                            Engine::Color placeholderColor, Engine::Color textColor) {
    field.defaultText = text.Value();
    // Setting the value again redraws the label with the new placeholder.
    field.SetValue(field.GetValue());
    Colour(field, placeholderColor, textColor);
}

void FieldPlaceholder::Colour(Engine::TextInput& field, Engine::Color placeholderColor,
                              Engine::Color textColor) {
    if (field.label) {
        field.label->color = field.GetValue().empty() ? placeholderColor : textColor;
    }
}

}  // namespace Ui
