#pragma once
// Moves its object between two local positions depending on whether any of its snap points is
// occupied.

#include <vector>

#include <glm/vec3.hpp>

#include "core/Fwd.h"
#include "core/SnapOccupancyWatch.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace StandardConfigurator {

class SnapActivatedOffset : public Engine::Component {
    KORVAN_OBJECT(SnapActivatedOffset, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Engine::Ref<StandardConfigurator::SnapPoint>> points;
    glm::vec3 inactive{0, 0, 0};
    glm::vec3 active{0, 0, 0};

    void Evaluate();

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    StandardConfigurator::SnapOccupancyWatch watch;
};

}  // namespace StandardConfigurator
