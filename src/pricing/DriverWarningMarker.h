#pragma once
// Carried by products with LED lighting (the driver-warning component implements it): a scene
// holding one needs LED drivers and faders, so its order gets their lines.

namespace Pricing {

class DriverWarningMarker {
public:
    virtual ~DriverWarningMarker() = default;
};

}  // namespace Pricing
