#pragma once
// Shows its object only on the platforms whose flag is set: when created, the object is made
// active or inactive by the running platform's flag. The desktop build has no flag and keeps the
// object as authored.

#include "platform/scene/Component.h"

namespace Ui {

class PlatformEnabled : public Engine::Component {
    KORVAN_OBJECT(PlatformEnabled, Engine::Component)
public:
    // In a web page.
    bool webgl = true;
    bool android = true;
    bool ios = true;

    // enabled, webgl, android, ios.
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
};

}  // namespace Ui
