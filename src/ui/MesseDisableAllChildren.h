#pragma once
// For the trade-fair set-up: buttons hide every direct child of this object, all but one of
// them, or flip each one.

#include <string>

#include "platform/scene/Component.h"

namespace Ui {

class MesseDisableAllChildren : public Engine::Component {
    KORVAN_OBJECT(MesseDisableAllChildren, Engine::Component)
public:
    void Execute();
    // Every direct child off, then `exception` on.
    void DisableAllBut(Engine::SceneObject& exception);
    // The authored call names the direct child to keep; a name no child has changes nothing
    // and is logged as a warning.
    void DisableAllBut(const std::string& childName);
    void ToggleAll();
};

}  // namespace Ui
