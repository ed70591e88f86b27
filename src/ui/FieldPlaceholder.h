#pragma once
// What an empty text field of a window shows: a placeholder in the texts' language, in a quieter
// colour than typed text, so it never reads as something already typed.

#include "dvar/DVarString.h"
#include "platform/math/Color.h"

namespace Engine {
class TextInput;
}  // namespace Engine

namespace Ui {

class FieldPlaceholder {
public:
    FieldPlaceholder() = delete;

    // The placeholder in the current language, shown again when the field is empty.
    static void Show(Engine::TextInput& field, const Dvar::DVarString& text,
                     Engine::Color placeholderColor, Engine::Color textColor);
    // The field's label in the placeholder's colour while the field is empty.
    static void Colour(Engine::TextInput& field, Engine::Color placeholderColor,
                       Engine::Color textColor);
};

}  // namespace Ui
