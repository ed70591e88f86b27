#pragma once
// Shows its object while any of its snap points is occupied (or, inverted, while none is).

#include <utility>
#include <vector>

#include "core/Fwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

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
    // The listener added to each point, removed again when this component goes away.
    std::vector<std::pair<Engine::Ref<StandardConfigurator::SnapPoint>, int>> subscriptions;
};
