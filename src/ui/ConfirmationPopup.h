#pragma once
// Asks the user through the screen's two-button popup before a scene button acts.

#include <functional>

#include "dvar/DVarString.h"

namespace Engine {
class Object;
}  // namespace Engine

namespace Ui {

class ConfirmationPopup {
public:
    // Shows the texts with OK running `onOk`. Without the screen's popup nothing is asked or
    // done, and `caller` logs a warning.
    static void Show(const char* caller, const Dvar::DVarString& title,
                     const Dvar::DVarString& text, const Dvar::DVarString& cancel,
                     const Dvar::DVarString& ok, std::function<void()> onOk,
                     const Engine::Object* context);
};

}  // namespace Ui
