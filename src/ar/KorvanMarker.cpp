/*
 * Decides which printed markers count and keeps the shared list of those recognised now. A marker
 * joins all at creation and subscribes to its tracked image on its first frame; from then on the
 * image's reports reach OnTrackingStateChanged, which updates currentTracked and the target
 * objects. SetActiveMarkers selects the markers whose reports are heeded. Both lists hold raw
 * pointers, so OnDestroy must take the marker out of them.
 */
#include "ar/KorvanMarker.h"

#include <algorithm>

#include "platform/ar/TrackedImage.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "server/Dealer.h"

namespace Ar {
namespace {

void Erase(std::vector<KorvanMarker*>& list, const KorvanMarker* marker) {
    list.erase(std::remove(list.begin(), list.end(), marker), list.end());
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::vector<KorvanMarker*> KorvanMarker::all;
std::vector<KorvanMarker*> KorvanMarker::currentTracked;

void KorvanMarker::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("dealer", dealer);
    visitor("seriesID", seriesID);
    visitor("enableTargets", enableTargets);
}

void KorvanMarker::SetActiveMarkers(int seriesId) {
    for (KorvanMarker* marker : all) {
        // A marker listing 3 and 7 counts for 7 but not for 5 or -1. One with an empty list counts
        // only for -1, and one listing -1 and 3 counts for both of these.
        marker->active = seriesId == -1 ? marker->seriesID.empty() || Contains(marker->seriesID, -1)
                                        : Contains(marker->seriesID, seriesId);
        // The runtime places the AR camera on enabled tracked images only: a marker that does not
        // count must not move the view away from the one that does.
        if (auto* image = marker->GetObject().GetComponent<Engine::TrackedImage>()) {
            image->SetEnabled(marker->active && marker->IsForCurrentDealer());
        }
    }
}

bool KorvanMarker::IsForCurrentDealer() const {
    if (dealer.empty()) {
        return true;
    }
    const Server::Dealer* current = Server::Dealer::GetInstance();
    // Without a current dealer, a marker that names one does not count.
    return current != nullptr && dealer == current->email;
}

void KorvanMarker::OnTrackingStateChanged(Engine::TrackingState, Engine::TrackingState current) {
    const std::string& name = GetObject().name;
    if (!active) {
        Engine::Log::Message("Found/lost tracker " + name + " but ignored because it was inactive",
                             this);
        return;
    }
    if (!IsForCurrentDealer()) {
        Engine::Log::Message("Found/lost tracker " + name + " but ignored because incorrect dealer",
                             this);
        return;
    }
    const bool found = Engine::HasPose(current);
    Engine::Log::Message((found ? "Found tracker " : "Lost tracker ") + name, this);
    if (found) {
        // A change between two states that both have a pose is reported as found again; the test
        // keeps the marker in the list only once.
        if (std::find(currentTracked.begin(), currentTracked.end(), this) == currentTracked.end()) {
            currentTracked.push_back(this);
        }
    } else {
        Erase(currentTracked, this);
    }
    for (const Engine::Ref<Engine::SceneObject>& target : enableTargets) {
        if (target) {
            target->SetActive(found);
        }
    }
}

void KorvanMarker::OnCreate() {
    all.push_back(this);
}

void KorvanMarker::OnFirstFrame() {
    trackedImage = GetObject().GetComponent<Engine::TrackedImage>();
    if (!trackedImage) {
        return;
    }
    // The listener holds a Ref instead of this, so a report that arrives after the marker is gone
    // does nothing.
    const Engine::Ref<KorvanMarker> self(this);
    listener = trackedImage->onStateChanged.AddListener(
        [self](Engine::TrackingState previous, Engine::TrackingState current) {
            if (self) {
                self->OnTrackingStateChanged(previous, current);
            }
        });
}

void KorvanMarker::OnDestroy() {
    // The image may be gone before the marker, and listener is still 0 when the first frame never
    // came or found no image.
    if (trackedImage && listener != 0) {
        trackedImage->onStateChanged.RemoveListener(listener);
    }
    Erase(all, this);
    Erase(currentTracked, this);
}

}  // namespace Ar
