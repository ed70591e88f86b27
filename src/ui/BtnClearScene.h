#pragma once
// The button that empties the room after the user confirmed in the popup. The undo history is
// kept.

#include "dvar/DVarString.h"
#include "platform/scene/Component.h"

namespace Ui {

class BtnClearScene : public Engine::Component {
    KORVAN_OBJECT(BtnClearScene, Engine::Component)
public:
    Dvar::DVarString popupTitle;
    Dvar::DVarString popupText;
    Dvar::DVarString popupCancel;
    Dvar::DVarString popupOk;

    // enabled, popupTitle, popupText, popupCancel, popupOk.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void OnClick();
    // Destroys every product of the scene, the newest first.
    static void ClearAll();
};

}  // namespace Ui
