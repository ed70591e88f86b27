#pragma once
// Lets buttons of the layout show, hide or flip the object it sits on.

#include "platform/scene/Component.h"

namespace Ui {

class ToggleActive : public Engine::Component {
    KORVAN_OBJECT(ToggleActive, Engine::Component)
public:
    void Set(bool active);
    void Toggle();
};

}  // namespace Ui
