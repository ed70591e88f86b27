#include "ui/UndoButtons.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "undo/RuntimeUndo.h"

namespace Ui {

namespace {

constexpr float kUnusableAlpha = 0.4f;

}  // namespace

using StandardConfigurator::RuntimeUndo;

void UndoButtons::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("undoButton", undoButton);
    visitor("redoButton", redoButton);
}

void UndoButtons::Undo() {
    RuntimeUndo::Undo();
    OnLateFrame();
}

void UndoButtons::Redo() {
    RuntimeUndo::Redo();
    OnLateFrame();
}

void UndoButtons::OnLateFrame() {
    const auto show = [](Engine::Button* button, bool usable) {
        if (button == nullptr || button->isEnabled == usable)
            return;
        button->SetIsEnabled(usable);
        // The icon and caption on the face fade with it, so a step that cannot be taken reads
        // as such.
        if (Engine::Widget* face = button->GetTarget())
            face->SetAlpha(usable ? 1.0f : kUnusableAlpha);
    };
    show(undoButton.Get(), !RuntimeUndo::undoHistory.empty());
    show(redoButton.Get(), !RuntimeUndo::redoHistory.empty());
}

}  // namespace Ui
