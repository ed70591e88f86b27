#include "ui/Duplicator.h"

#include "core/Product.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "furniture/ProductSetCommand.h"
#include "persistence/ProductRecords.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "ui/ProductInspector.h"
#include "ui/ViewAnchor.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"

using namespace Furniture;
using namespace Persistence;

namespace Ui {

using StandardConfigurator::Product;
using StandardConfigurator::Surface;
using StandardConfigurator::SurfaceCollider;

Engine::Ref<Duplicator> Duplicator::instance;

namespace {

// A neighbour must reach this far into the copy's space to take it.
constexpr float kTestMargin = 0.01f;
// The buttons sit this many local units per metre of footprint beside its centre, toward -z.
constexpr float kButtonSpread = 1000;
constexpr float kButtonDepth = -10;

[[nodiscard]] bool IsShown(const Engine::Ref<Engine::Button>& button) {
    return button && button->GetObject().IsActiveSelf();
}

}  // namespace

void Duplicator::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("buttonLeft", buttonLeft);
    visitor("buttonRight", buttonRight);
}

void Duplicator::OnCreate() {
    instance = this;
    BindButton(buttonLeft, Side::Left, leftListener);
    BindButton(buttonRight, Side::Right, rightListener);
}

void Duplicator::OnDestroy() {
    if (buttonLeft)
        buttonLeft->onClick.RemoveListener(leftListener);
    if (buttonRight)
        buttonRight->onClick.RemoveListener(rightListener);
}

void Duplicator::BindButton(const Engine::Ref<Engine::Button>& button, Side side, int& listener) {
    if (!button)
        return;
    Engine::Ref<Duplicator> self(this);
    listener = button->onClick.AddListener([self, side] {
        if (self)
            self->Spawn(side);
    });
}

void Duplicator::OnFirstFrame() {
    ShowButton(buttonLeft, false, 0);
    ShowButton(buttonRight, false, 0);
}

void Duplicator::OnLateFrame() {
    KorvanProduct* product =
        ProductInspector::instance ? ProductInspector::instance->currentProduct.Get() : nullptr;
    const glm::vec3 position =
        product != nullptr ? product->GetTransform().GetPosition() : glm::vec3(0, 0, 0);
    // A shown product that was destroyed reads as none, like no selection at all; the buttons
    // it left must still go.
    const bool stale = product == nullptr && (IsShown(buttonLeft) || IsShown(buttonRight));
    if (product != lastProduct.Get() || position != lastPos || stale) {
        UpdateShownState(product);
        lastProduct = product;
        lastPos = position;
    }
    // On a screen the buttons follow the camera too.
    if (IsShown(buttonLeft) || IsShown(buttonRight))
        ViewAnchor::Place(GetObject(), anchor);
}

bool Duplicator::CanDuplicate(KorvanProduct* product) {
    if (product == nullptr || !product->GetObject().IsActiveInHierarchy())
        return false;
    if (!product->IsRoot() || !product->duplicatable || product->draggable() == nullptr)
        return false;
    // Without a surface there is no footprint to place a copy beside.
    const SurfaceCollider* footprint = product->surfaceCollider();
    return footprint != nullptr && footprint->surface;
}

Engine::Rect Duplicator::TestRect(const Engine::Rect& footprint, Side side) {
    const float shift = side == Side::Left ? footprint.width : -footprint.width;
    return {footprint.x + shift, footprint.y, footprint.width - kTestMargin,
            footprint.height - kTestMargin};
}

bool Duplicator::IsSideFree(KorvanProduct& product, Side side) {
    const SurfaceCollider& footprint = *product.surfaceCollider();
    const Surface& surface = *footprint.surface;
    const Engine::Rect space = TestRect(footprint.rect, side);
    // A copy past the surface's edge would hang in the air.
    const Engine::Rect bounds = surface.ToRect();
    if (!bounds.Contains(space.min()) || !bounds.Contains(space.max()))
        return false;
    return !surface.CollidesWithAnything(space);
}

void Duplicator::ShowButton(const Engine::Ref<Engine::Button>& button, bool shown, float localX) {
    if (!button)
        return;
    if (shown)
        button->GetTransform().SetLocalPosition({localX, 0, kButtonDepth});
    button->GetObject().SetActive(shown);
}

void Duplicator::UpdateShownState(KorvanProduct* product) {
    if (!CanDuplicate(product)) {
        ShowButton(buttonLeft, false, 0);
        ShowButton(buttonRight, false, 0);
        return;
    }
    const SurfaceCollider& footprint = *product->surfaceCollider();
    const Engine::Rect& r = footprint.rect;
    anchor = footprint.surface->LocalToWorld(r.center());
    ViewAnchor::Place(GetObject(), anchor);
    float leftX = -kButtonSpread * r.width;
    // On a screen each button stands on the side of the view where its copy would go.
    const glm::vec3 leftCopy = footprint.surface->LocalToWorld(r.center() + glm::vec2(r.width, 0));
    if (const float side = ViewAnchor::ScreenSideOf(GetObject(), anchor, leftCopy); side != 0)
        leftX = side * kButtonSpread * r.width;
    ShowButton(buttonLeft, IsSideFree(*product, Side::Left), leftX);
    ShowButton(buttonRight, IsSideFree(*product, Side::Right), -leftX);
}

std::vector<SerializedProduct> Duplicator::SerializeHierarchy() {
    std::vector<Product*> hierarchy;
    if (!lastProduct)
        return {};
    hierarchy.push_back(lastProduct.Get());
    lastProduct->AddSupportedProducts(hierarchy, true);
    return ProductRecords::SerializeAll(hierarchy);
}

void Duplicator::Spawn(Side side) {
    KorvanProduct* original = lastProduct.Get();
    if (!CanDuplicate(original)) {
        Engine::Log::Warning("Duplicator::Spawn(): no product to duplicate is selected", this);
        return;
    }
    // The buttons follow the selection, not its neighbours: a product dragged into the space
    // since they were shown takes that side.
    if (!IsSideFree(*original, side)) {
        UpdateShownState(original);
        return;
    }
    std::vector<SerializedProduct> records = SerializeHierarchy();
    const float width = original->surfaceCollider()->rect.width;
    records.front().localPos.x += side == Side::Left ? width : -width;

    Engine::World& world = *GetWorld();
    // The records name the surface the original stands on.
    std::vector<Surface*> surfaces = world.FindAll<Surface>();
    const std::vector<Product*> created = ProductRecords::DeserializeAll(records, world, surfaces);
    Product* copy = created.front();
    if (copy == nullptr)
        return;
    KorvanDraggableSurfaceObject::CheckGroundedOf(*copy);
    // A copy is a new set in the room like one dragged from the menu, and undoes as one step.
    StandardConfigurator::RuntimeUndo::Record(
        ProductSetCommand<StandardConfigurator::SpawnCommand>(*copy));
    copy->OnClick();
}

}  // namespace Ui
