#pragma once
// The per-frame pointer router: turns presses of the primary pointer button into press, click
// and drag calls on the clickables under the pointer, and tells the UI's presses apart.

#include <vector>

#include <glm/vec2.hpp>

#include "core/Fwd.h"
#include "platform/physics/LayerMask.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace StandardConfigurator {

class ClickManager : public Engine::Component {
    KORVAN_OBJECT(ClickManager, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The one click manager of the scene, set when it is created.
    static Engine::Ref<ClickManager> instance;

    // The layers that pointer rays test.
    Engine::LayerMask layerMask = Engine::kAllLayers;
    // Raised when a press that hit nothing ends without a drag.
    Engine::Event<> onClickNothing;

    // The clickables of the current press, nearest object first.
    std::vector<Engine::Ref<Engine::Component>> currentPressed;
    glm::vec2 startMousePos{0, 0};
    bool dragging = false;

    // Presses the given clickables as if the pointer went down on them; the press position and
    // the drag state are left as they are.
    void SimulateClick(const std::vector<IClickable*>& clickables);
    // The UI reports a selected object that is not the UI root.
    [[nodiscard]] bool isOverUI() const;
    // The pointer hovers a widget under a UI root (not the toolkit's fall-through object).
    [[nodiscard]] static bool IsHoveringUI(Engine::World& world);
    // Screen distance: inch x dpi, with 150 dpi when the screen reports an implausible density.
    [[nodiscard]] static float InchToPixels(Engine::World& world, float inch);
    // Pixels a press must move (strictly more) to become a drag.
    [[nodiscard]] static float DragThreshold(Engine::World& world);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void PressUnderPointer();
    void Release();
    // The one place that locks and unlocks the orbit camera while something is pressed.
    void LockCamera(bool locked);
};

}  // namespace StandardConfigurator
