/*
 * Sizes a fill widget from a clamped fraction and the track's current rectangle, again on each
 * late frame, so a new layout needs no notice.
 */
#include "ui/DownloadProgressBar.h"

#include <algorithm>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Widget.h"

namespace Ui {

void DownloadProgressBar::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("fill", fill);
    visitor("value", value);
}

void DownloadProgressBar::SetValue(float fraction) {
    value = std::clamp(fraction, 0.0f, 1.0f);
    UpdateFill();
}

void DownloadProgressBar::UpdateFill() {
    // The track itself is refused as fill, since sizing it would change the rectangle it is
    // measured against.
    const Engine::Widget* track = GetObject().GetComponent<Engine::Widget>();
    if (!fill || track == nullptr || fill.Get() == track) {
        return;
    }
    fill->DetachAnchors();
    const Engine::Rect area = track->GetVirtualRect();
    // A started bar shows at least a round dot, so its rounded ends never squash.
    const float width = value <= 0 ? 0 : std::max(area.height, area.width * value);
    fill->SetEnabled(width > 0);
    // On a 200 by 20 track, 0.05 gives 10, raised to 20; 0.5 gives 100.
    fill->SetVirtualRect({area.x, area.y, std::min(width, area.width), area.height});
}

}  // namespace Ui
