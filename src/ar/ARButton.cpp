/*
 * Flips between the room and AR and holds the on/off state that other code can set too. OnClick
 * changes the state, switches the views through ArView, closes an open window and tells the
 * listeners last. SetArOn changes only the state and tells the listeners, leaving the views to its
 * caller. The state, the event and the window closer are static, so all buttons share them.
 */
#include "ar/ARButton.h"

#include <algorithm>

#include "ar/ArView.h"
#include "ar/KorvanMarker.h"
#include "core/Product.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/SceneObject.h"

namespace Ar {
namespace {

// A function-local static is built on first use, so the closer can be set whatever the order of
// static initialisation. While it is empty, OnClick skips the closing step.
std::function<void()>& WindowCloser() {
    static std::function<void()> closer;
    return closer;
}

// Back to the room view for a new run.
const bool processStateRegistered = Engine::ProcessState::Register([] {
    ARButton::arOn = false;
    ARButton::onToggleAr.RemoveAllListeners();
});

}  // namespace

bool ARButton::arOn = false;
Engine::Event<bool> ARButton::onToggleAr;

void ARButton::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("arCamera", arCamera);
}

void ARButton::SetWindowCloser(std::function<void()> closer) {
    WindowCloser() = std::move(closer);
}

void ARButton::OnClick() {
    arOn = !arOn;
    Engine::SceneObject* camera = ArView::FindArCamera(*GetWorld(), arCamera.Get());
    if (arOn) {
        ArView::InitializeTracking(camera);
        CenterTrackers();
        ArView::ShowAr(camera);
    } else {
        ArView::ShowRoom(camera);
    }
    if (WindowCloser()) {
        WindowCloser()();
    }
    onToggleAr.Invoke(arOn);
}

void ARButton::SetArOn(bool on) {
    // The state is stored before the event is raised, so a listener that calls back with the same
    // value ends here instead of raising it again.
    if (arOn == on) {
        return;
    }
    arOn = on;
    onToggleAr.Invoke(arOn);
}

void ARButton::CenterTrackers() {
    const std::vector<StandardConfigurator::Product*>& products =
        StandardConfigurator::Product::All();
    if (products.empty()) {
        return;
    }
    // Starts from a real product, not from 0: products at x 2 and 5 give the middle 3.5, where a
    // start at 0 would give 2.5.
    float smallest = products.front()->GetTransform().GetPosition().x;
    float largest = smallest;
    for (const StandardConfigurator::Product* product : products) {
        const float x = product->GetTransform().GetPosition().x;
        smallest = std::min(smallest, x);
        largest = std::max(largest, x);
    }
    const float middle = (largest + smallest) / 2.0f;
    for (KorvanMarker* marker : KorvanMarker::all) {
        if (marker->seriesID.empty()) {
            continue;
        }
        Engine::Transform& transform = marker->GetTransform();
        const glm::vec3 world = transform.GetPosition();
        transform.SetLocalPosition({middle, world.y, world.z});
    }
}

}  // namespace Ar
