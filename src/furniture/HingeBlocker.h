#pragma once
// Marks where a door hinge sits: two doors whose hinges would meet cannot both hinge there.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace Furniture {

class HingeBlocker : public Engine::Component {
    KORVAN_OBJECT(HingeBlocker, Engine::Component)
public:
    // Hinges closer than this (scene units) clash.
    static constexpr float kMinDistance = 0.05f;

    // The enabled blockers.
    static std::vector<HingeBlocker*> all;

    // No other enabled blocker lies within kMinDistance of this one.
    [[nodiscard]] bool IsPointAvailable() const;
    // No enabled blocker lies within kMinDistance of `position`.
    [[nodiscard]] static bool IsPointAvailable(const glm::vec3& position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] static bool IsFree(const glm::vec3& position, const HingeBlocker* except);
};

}  // namespace Furniture
