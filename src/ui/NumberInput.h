#pragma once
// A whole-number field with plus and minus buttons (the custom wall's dimensions): reads the
// field's text as a number and steps it.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Ui {

class NumberInput : public Engine::Component {
    KORVAN_OBJECT(NumberInput, Engine::Component)
public:
    Engine::Ref<Engine::TextInput> inputField;

    // enabled, inputField.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The field's text as a whole number; 0, with the warning "Could not parse <text>", when it
    // is not one (an empty field included).
    [[nodiscard]] int GetValue() const;
    // Writes GetValue() + amount into the field; a sum beyond the int range stops at its end.
    void Add(int amount);
};

}  // namespace Ui
