/*
 * Drives a hint widget's alpha from the marker tracking state. Show and Hide set the alpha at once
 * and record it in hidden; while hidden is false, OnFrame rewrites the alpha each frame, and while
 * it is true OnFrame leaves the widget alone.
 */
#include "ar/AROverlay.h"

#include "ar/KorvanMarker.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Widget.h"

namespace Ar {

Engine::Ref<AROverlay> AROverlay::instance;

void AROverlay::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("widget", widget);
    visitor("startHidden", startHidden);
}

void AROverlay::OnCreate() {
    instance = this;
    if (!widget) {
        widget = GetObject().GetComponent<Engine::Widget>();
    }
    hidden = startHidden;
}

void AROverlay::Show() {
    SetAlpha(1);
    hidden = false;
}

void AROverlay::Hide() {
    SetAlpha(0);
    hidden = true;
}

void AROverlay::OnFrame() {
    if (hidden) {
        return;
    }
    SetAlpha(KorvanMarker::IsTrackingAnything() ? 0.0f : 1.0f);
}

void AROverlay::SetAlpha(float alpha) {
    if (widget) {
        widget->SetAlpha(alpha);
    }
}

}  // namespace Ar
