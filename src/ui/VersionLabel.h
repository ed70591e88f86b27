#pragma once
// A label that shows the application's version ("v0.1.0"), the one the build was made from.

#include <string>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Ui {

class VersionLabel : public Engine::Component {
    KORVAN_OBJECT(VersionLabel, Engine::Component)
public:
    // The version text of the project the application was built from.
    [[nodiscard]] static std::string ApplicationVersion();

protected:
    void OnFirstFrame() override;

private:
    // The label on this object, looked up on first use.
    Engine::Ref<Engine::Label> label;
};

}  // namespace Ui
