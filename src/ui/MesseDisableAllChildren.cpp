/*
 * Switches the active flags of its object's direct children. Both DisableAllBut forms go through
 * Execute, the named one after finding its child.
 */
#include "ui/MesseDisableAllChildren.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace Ui {

// Deeper descendants keep their own flags, so a branch comes back as it was when its top child is
// switched on again.
void MesseDisableAllChildren::Execute() {
    Engine::SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        object.GetChild(i).SetActive(false);
}

void MesseDisableAllChildren::DisableAllBut(Engine::SceneObject& exception) {
    Execute();
    exception.SetActive(true);
}

void MesseDisableAllChildren::DisableAllBut(const std::string& childName) {
    Engine::SceneObject* child = GetObject().Find(childName);
    // A match further down is refused, because Execute would switch off the branch above it and
    // keep it hidden.
    if (child == nullptr || child->GetParent() != &GetObject()) {
        Engine::Log::Warning("MesseDisableAllChildren::DisableAllBut(): " + GetObject().name +
                                 " has no child named \"" + childName + "\"",
                             this);
        return;
    }
    DisableAllBut(*child);
}

void MesseDisableAllChildren::ToggleAll() {
    Engine::SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        Engine::SceneObject& child = object.GetChild(i);
        child.SetActive(!child.IsActiveSelf());
    }
}

}  // namespace Ui
