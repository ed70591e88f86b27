/*
 * Works once, on the first frame, and otherwise only carries a layer mask.
 */
#include "ui/UICameraAdder.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/UiEventSystem.h"

namespace Ui {

void UICameraAdder::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    // The visitor gets the mask as an int; copying it back lets a visitor that reads data in
    // change the field.
    int mask = static_cast<int>(eventReceiverMask);
    visitor("eventReceiverMask", mask);
    eventReceiverMask = static_cast<Engine::LayerMask>(mask);
}

void UICameraAdder::OnFirstFrame() {
    Engine::World& world = *GetWorld();
    (void)Engine::UiEventSystem::Of(world);
    world.Destroy(*this);
}

}  // namespace Ui
