/*
 * Keeps an object of floating buttons at a point on a chosen product. Follow measures that point
 * once from the renderers' bounds and stores it as an offset from the product's position;
 * OnLateFrame then adds the offset to the current position and places the object again.
 */
#include "ui/ProductFollower.h"

#include "furniture/KorvanProduct.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "ui/ViewAnchor.h"

namespace Ui {

namespace {

// How far inside the box's -z face the anchor sits.
constexpr float kFrontMargin = 0.05f;
// The alpha of an unusable floating button's widgets.
constexpr float kUnusableAlpha = 0.3f;

}  // namespace

void ProductFollower::Hide() {
    GetObject().SetActive(false);
}

std::optional<Engine::Bounds> ProductFollower::Follow(Furniture::KorvanProduct& target) {
    product = &target;
    GetObject().SetActive(true);
    const std::vector<Engine::MeshRenderer*> renderers =
        target.GetObject().GetComponentsInChildren<Engine::MeshRenderer>();
    if (renderers.empty()) {
        Engine::Log::Warning("Could not find renderers on selected product", this);
        posOffset = glm::vec3(0);
        ViewAnchor::Place(GetObject(), target.GetTransform().GetPosition());
        return std::nullopt;
    }
    Engine::Bounds box = Engine::Bounds::Empty();
    for (const Engine::MeshRenderer* renderer : renderers)
        box.Encapsulate(renderer->GetBounds());
    // For a box centred at x = 2 with its top at 0.9 and its lowest z at -0.6, the anchor is (2,
    // 0.9, -0.55).
    const glm::vec3 anchor(box.center.x, box.Max().y, box.Min().z + kFrontMargin);
    // The offset is a plain difference of positions and does not turn with the product; after a
    // rotation or a change of size Follow has to measure again.
    posOffset = anchor - target.GetTransform().GetPosition();
    ViewAnchor::Place(GetObject(), anchor);
    return box;
}

void ProductFollower::SetUsable(Engine::Button& button, bool usable) {
    button.SetIsEnabled(usable);
    const float alpha = usable ? 1.0f : kUnusableAlpha;
    // The widgets below take the alpha of the ones above them.
    for (Engine::Widget* widget : button.GetObject().GetComponents<Engine::Widget>())
        widget->color.a = alpha;
}

glm::vec3 ProductFollower::GetAnchor() const {
    return product ? product->GetTransform().GetPosition() + posOffset : posOffset;
}

void ProductFollower::OnLateFrame() {
    if (product)
        ViewAnchor::Place(GetObject(), GetAnchor());
}

}  // namespace Ui
