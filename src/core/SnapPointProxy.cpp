/*
 * Finds, when a proxy is created, the other proxies that can block it, and answers on request
 * whether one of them is occupied. The list is built once, but occupancy is read live, so a change
 * of occupier needs no refresh.
 */
#include "core/SnapPointProxy.h"

#include <algorithm>

#include "core/SnapPoint.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace StandardConfigurator {

bool SnapPointProxy::IsBlocked() const {
    bool blocked = false;
    for (const Engine::Ref<SnapPointProxy>& other : blockedBy) {
        if (!other) {
            Engine::Log::Warning("nullref", this);
            continue;
        }
        blocked = blocked || other->occupied();
    }
    return blocked;
}

void SnapPointProxy::OnCreate() {
    blockedBy.clear();
    for (SnapPointProxy* inTree : GetObject().GetComponentsInChildren<SnapPointProxy>(true)) {
        blockedBy.emplace_back(inTree);
    }
    if (Engine::SceneObject* parent = GetObject().GetParent()) {
        if (auto* onParent = parent->GetComponent<SnapPointProxy>()) {
            blockedBy.emplace_back(onParent);
        }
    }
    // If its own entry stayed in the list, an occupied proxy would report itself as blocked.
    blockedBy.erase(std::remove_if(blockedBy.begin(), blockedBy.end(),
                                   [this](const Engine::Ref<SnapPointProxy>& entry) {
                                       return entry.Get() == this;
                                   }),
                    blockedBy.end());
}

}  // namespace StandardConfigurator
