#pragma once
// Listens to the occupancy changes of a set of snap points for a component that shows, hides or
// moves a part of a model with them; the listeners go when the watch is cleared.

#include <functional>
#include <utility>
#include <vector>

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"

namespace StandardConfigurator {

class SnapOccupancyWatch {
public:
    using Points = std::vector<Engine::Ref<SnapPoint>>;

    [[nodiscard]] static bool AnyOccupied(const Points& points);

    // `changed` runs after every occupier assignment of any of the points, while `owner` lives.
    void Watch(const Points& points, const Engine::Ref<Engine::Object>& owner,
               std::function<void()> changed);
    void Clear();

private:
    std::vector<std::pair<Engine::Ref<SnapPoint>, int>> subscriptions;
};

}  // namespace StandardConfigurator
