#include "ui/DriverWarning.h"

#include "dvar/DVarString.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/scene/World.h"
#include "ui/GenericPopup.h"

bool DriverWarning::warned = false;

void DriverWarning::OnFrame() {
    if (warned)
        return;
    const Engine::InputState& input = Engine::Input::StateOf(*GetWorld());
    // A held button means the drag that placed the product is still going on.
    if (input.GetMouseButton(0) || input.GetMouseButton(1))
        return;
    GenericPopup* popup = GenericPopup::GetInstance();
    // Without the screen's popup there is no one to tell yet; the next frame asks again.
    if (popup == nullptr)
        return;
    popup->ShowPopup(DVarString{"VELDRIN_DRIVER_929", ""},
                     DVarString{"DRIVERINFO", "Husk driver på hvert skab med LED (1 per 6 led)"},
                     DVarString{"POPUP_OK", "Ok"}, nullptr);
    warned = true;
}
