#pragma once
// Writes a text into a label a layout may leave unset: an empty reference writes nothing.

#include <string>

#include "platform/reflect/Ref.h"
#include "platform/ui/Label.h"

namespace Ui {

inline void SetLabelText(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

}  // namespace Ui
