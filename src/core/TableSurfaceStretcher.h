#pragma once
// Resizes the surfaces of an extendable table to its length whenever it is enabled.

#include <vector>

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace StandardConfigurator {

class TableSurfaceStretcher : public Engine::Component {
    KORVAN_OBJECT(TableSurfaceStretcher, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Engine::Ref<StandardConfigurator::Surface>> sides;
    std::vector<Engine::Ref<StandardConfigurator::Surface>> ends;
    float length = 1;

protected:
    void OnEnable() override;
};

}  // namespace StandardConfigurator
