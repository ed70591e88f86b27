#include "ui/ButtonTooltip.h"

#include <algorithm>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"

namespace Ui {

namespace {

// How long after a click the tooltip has faded out; the last second of it is the fade.
constexpr float kShowSeconds = 2.0f;

}  // namespace

void ButtonTooltip::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("tooltip", tooltip);
    visitor("lastClick", lastClick);
}

void ButtonTooltip::OnCreate() {
    if (!tooltip)
        tooltip = GetObject().GetComponentInChildren<Engine::Label>(true);
}

void ButtonTooltip::OnFirstFrame() {
    SetAlpha(0);
}

void ButtonTooltip::OnClick() {
    lastClick = static_cast<float>(GetWorld()->GetTime()) + kShowSeconds;
}

void ButtonTooltip::OnFrame() {
    SetAlpha(std::clamp(lastClick - static_cast<float>(GetWorld()->GetTime()), 0.0f, 1.0f));
}

void ButtonTooltip::SetAlpha(float alpha) {
    if (tooltip)
        tooltip->SetAlpha(alpha);
}

}  // namespace Ui
