/*
 * Copies both identities into the result, so later changes to the settings do not reach it.
 */
#include "server/DealerIdentities.h"

#include "platform/settings/Settings.h"

namespace Server {

DealerIdentities DealerIdentities::FromSettings(const Engine::Settings& settings) {
    return {settings.retailerDealerId, settings.developerTestIdentity};
}

}  // namespace Server
