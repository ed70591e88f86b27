#include "server/DealerIdentities.h"

#include "platform/settings/Settings.h"

DealerIdentities DealerIdentities::FromSettings(const Engine::Settings& settings) {
    return {settings.retailerDealerId, settings.developerTestIdentity};
}
