#pragma once
// The marker on LED product templates: once per run, after the drag that placed the first such
// product has ended, a one-button popup reminds the user that every lit cabinet needs a driver.
// The product overview also reads its presence to add the driver and fader lines.

#include "platform/scene/Component.h"
#include "pricing/DriverWarningMarker.h"

namespace Ui {

class DriverWarning : public Engine::Component, public Pricing::DriverWarningMarker {
    KORVAN_OBJECT(DriverWarning, Engine::Component)
public:
    // Shared by every instance for the whole run, never reset by the application.
    static bool warned;

    // For tests: as at start, not yet shown.
    static void Reset() { warned = false; }

protected:
    void OnFrame() override;
};

}  // namespace Ui
