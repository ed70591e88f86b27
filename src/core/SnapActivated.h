#pragma once
// Shows its object while any of its snap points is occupied (or, inverted, while none is).

#include <vector>

#include "core/Fwd.h"
#include "core/SnapOccupancyWatch.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace StandardConfigurator {

class SnapActivated : public Engine::Component {
    KORVAN_OBJECT(SnapActivated, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Engine::Ref<StandardConfigurator::SnapPoint>> points;
    bool inverse = false;

    void Evaluate();

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    StandardConfigurator::SnapOccupancyWatch watch;
};

}  // namespace StandardConfigurator
