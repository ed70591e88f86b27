#pragma once
// The pattern of the product warnings shown once per run: as soon as no pointer button is held
// (the drag that placed the product has ended), the screen's one-button popup shows the texts,
// and the warning's own run-wide flag keeps it from showing again.

#include "dvar/DVarString.h"

namespace Engine {
class World;
}  // namespace Engine

namespace Ui {

class OneTimeWarning {
public:
    // Does nothing while `warned` is set, a button is held or the screen has no popup yet (the
    // next frame asks again); else shows the popup with no action and sets `warned`.
    static void ShowOnce(Engine::World& world, bool& warned, const Dvar::DVarString& title,
                         const Dvar::DVarString& text, const Dvar::DVarString& ok);
};

}  // namespace Ui
