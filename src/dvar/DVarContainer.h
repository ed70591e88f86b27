#pragma once
// The dynamic-variable store: downloads the variable list of one language from the endpoint the
// deployment names, signed with that endpoint's own secret and hash method.

#include <string>

#include "dvar/DVarData.h"
#include "server/ServerDataObjectOf.h"
#include "server/WWWFormPlus.h"

namespace Dvar {

class DVarContainer final : public Server::ServerDataObjectOf<DVarData> {
    KORVAN_OBJECT(DVarContainer, Server::ServerDataObjectOf<DVarData>)
public:
    using ServerDataObjectOf::Download;

    DVarContainer();
    ~DVarContainer() override;

    // The language whose variables are requested; the country list and selector set it.
    int languageID = 0;
    // Reused for every download; authored fixed fields come before the three signed ones.
    Ostrum::ServerUtilities::WWWFormPlus form;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Registers this container with DVar.
    void Enable();

    // The deployment's dynamic-variable address.
    [[nodiscard]] std::string Url(const ServerSession& session) const override;
    // `form` after adding or replacing `tokenID` (the local time), `languageID` and `token`.
    [[nodiscard]] Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(
        const ServerSession& session) override;
    // The base download; on success the caller's handler, then DVar::onDataLoaded.
    void Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess,
                  ProgressHandler onProgress) override;

    // The first container created that still exists, or none.
    [[nodiscard]] static DVarContainer* FirstExisting();
};

}  // namespace Dvar
