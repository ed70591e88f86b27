#pragma once
// Sits on the table plate of a trade-fair set-up and publishes it, every frame, as the shared
// table-plate reference. Nothing in the application reads it yet.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Ui {

class MesseTablePlateTarget : public Engine::Component {
    KORVAN_OBJECT(MesseTablePlateTarget, Engine::Component)
public:
    // The object whose transform is the table plate; empty once that object is gone.
    static Engine::Ref<Engine::SceneObject> target;

    // For tests: as at start, no table plate.
    static void Reset() { target.Reset(); }

protected:
    void OnFrame() override;
};

}  // namespace Ui
