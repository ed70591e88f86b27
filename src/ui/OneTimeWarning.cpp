#include "ui/OneTimeWarning.h"

#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/scene/World.h"
#include "ui/GenericPopup.h"

using namespace Dvar;

namespace Ui {

void OneTimeWarning::ShowOnce(Engine::World& world, bool& warned, const DVarString& title,
                              const DVarString& text, const DVarString& ok) {
    if (warned)
        return;
    const Engine::InputState& input = Engine::Input::StateOf(world);
    // A held button means the drag that placed the product is still going on.
    if (input.GetMouseButton(0) || input.GetMouseButton(1))
        return;
    GenericPopup* popup = GenericPopup::GetInstance();
    if (popup == nullptr)
        return;
    popup->ShowPopup(title, text, ok, nullptr);
    warned = true;
}

}  // namespace Ui
