#pragma once
// The room around the furniture (floor, walls): shown in the room view, hidden in AR, where the
// camera picture takes its place.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Ar {

class Environment : public Engine::Component {
    KORVAN_OBJECT(Environment, Engine::Component)
public:
    // The environment created last that still exists, or none.
    [[nodiscard]] static Environment* GetInstance() { return instance.Get(); }

    void Show();
    void Hide();

protected:
    void OnCreate() override;

private:
    static Engine::Ref<Environment> instance;
};

}  // namespace Ar
