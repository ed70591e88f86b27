#pragma once
// A volume that several snap points share: occupying one point through it hides the points that
// use an overlapping proxy.

#include <vector>

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace StandardConfigurator {

class SnapPointProxy : public Engine::Component {
    KORVAN_OBJECT(SnapPointProxy, Engine::Component)
public:
    Engine::Ref<SnapPoint> occupier;
    // Every proxy in this object's hierarchy plus the one on its parent, itself excluded; built
    // when created.
    std::vector<Engine::Ref<SnapPointProxy>> blockedBy;

    [[nodiscard]] bool occupied() const { return static_cast<bool>(occupier); }
    [[nodiscard]] bool blocked() const { return IsBlocked(); }
    [[nodiscard]] bool IsBlocked() const;

protected:
    void OnCreate() override;
};

}  // namespace StandardConfigurator
