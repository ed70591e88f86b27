/*
 * Keeps a shared list of enabled hinges and answers whether a position is far enough from them,
 * optionally ignoring the hinge that asks.
 */
#include "furniture/HingeBlocker.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/scene/SceneObject.h"

namespace Furniture {

std::vector<HingeBlocker*> HingeBlocker::all;

bool HingeBlocker::IsPointAvailable() const {
    return IsFree(GetTransform().GetPosition(), this);
}

bool HingeBlocker::IsPointAvailable(const glm::vec3& position) {
    return IsFree(position, nullptr);
}

// The comparison is strict: a hinge exactly kMinDistance away is still free. `except` keeps a
// hinge from clashing with itself at distance 0.
bool HingeBlocker::IsFree(const glm::vec3& position, const HingeBlocker* except) {
    return std::none_of(all.begin(), all.end(), [&](const HingeBlocker* other) {
        return other != except &&
               glm::distance(other->GetTransform().GetPosition(), position) < kMinDistance;
    });
}

void HingeBlocker::OnEnable() {
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.push_back(this);
}

void HingeBlocker::OnDisable() {
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace Furniture
