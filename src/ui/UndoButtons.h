#pragma once
// The undo and redo buttons of the tools bar: each steps the undo history as Ctrl+Z and
// Ctrl+Shift+Z do, and is dimmed while there is nothing to step.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Ui {

class UndoButtons : public Engine::Component {
    KORVAN_OBJECT(UndoButtons, Engine::Component)
public:
    Engine::Ref<Engine::Button> undoButton;
    Engine::Ref<Engine::Button> redoButton;

    // enabled, undoButton, redoButton.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Undo();
    void Redo();

protected:
    void OnLateFrame() override;
};

}  // namespace Ui
