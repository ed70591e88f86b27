#pragma once
// The dealer identities a deployment singles out: the retailer's dealer id, whose customers get
// the retailer's basket and shop, and the developer's test identity, which behaves the same.

#include <string>

namespace Engine {
struct Settings;
}

namespace Server {

struct DealerIdentities {
    // Compared with the dealer identity lower-cased, so it is written in lower case.
    std::string retailerDealerId;
    // Compared exactly.
    std::string developerTestIdentity;

    // The deployment's identities: dealer.Enable(DealerIdentities::FromSettings(session.settings)).
    [[nodiscard]] static DealerIdentities FromSettings(const Engine::Settings& settings);
};

}  // namespace Server
