/*
 * Asks for confirmation through the popup and opens the series menu only from the callback handed
 * to it.
 */
#include "ui/BtnReturnToSeries.h"

#include "dvar/DVarString.h"
#include "platform/reflect/FieldVisitor.h"
#include "ui/ConfirmationPopup.h"
#include "ui/WindowBase.h"

using namespace Dvar;

namespace Ui {

void BtnReturnToSeries::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("seriesMenu", seriesMenu);
}

void BtnReturnToSeries::OnClick() {
    // The callback gets its own reference to the menu and tests it when it runs, as the window may
    // be gone by then.
    const Engine::Ref<WindowBase> menu = seriesMenu;
    ConfirmationPopup::Show(
        "BtnReturnToSeries::OnClick()", DVarString{"RETURN_SERIES_TITLE", "Return to series"},
        DVarString{"RETURN_SERIES_TEXT", "Your current scene will be lost"},
        DVarString{"POPUP_CANCEL", "Cancel"}, DVarString{"POPUP_OK", "Ok"},
        [menu] {
            if (menu)
                menu->Open();
        },
        this);
}

}  // namespace Ui
