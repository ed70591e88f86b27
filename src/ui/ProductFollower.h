#pragma once
// The base of the inspector's floating buttons: an object in the 3D view that sits on top of the
// selected product's front and follows it every frame while the camera and the product move.

#include <optional>

#include <glm/vec3.hpp>

#include "platform/math/Bounds.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class ProductFollower : public Engine::Component {
    KORVAN_OBJECT(ProductFollower, Engine::Component)
public:
    Engine::Ref<Furniture::KorvanProduct> product;
    // From the product's position to the buttons' anchor.
    glm::vec3 posOffset{0, 0, 0};

    // Deactivates the buttons' object.
    void Hide();
    // The point of the room the buttons stand at: the product's position + posOffset.
    [[nodiscard]] glm::vec3 GetAnchor() const;
    // Enables or disables a floating button and fades an unusable one with everything on it, so
    // the side or step it offers reads at a glance (a button's tint keeps the widgets' alpha).
    static void SetUsable(Engine::Button& button, bool usable);

protected:
    // Takes `target`, shows the object and anchors it at the top of the product's front, centred
    // across it. Returns the united bounds of the product's renderers; none (with a warning, and
    // the anchor on the product's origin) when it has no renderer.
    std::optional<Engine::Bounds> Follow(Furniture::KorvanProduct& target);
    void OnLateFrame() override;
};

}  // namespace Ui
