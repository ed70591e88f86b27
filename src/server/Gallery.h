#pragma once
// The prepared scenes of the current dealer's gallery.

#include "server/GalleryData.h"
#include "server/ServerDataObjectOf.h"

namespace Server {

class Gallery final : public ServerDataObjectOf<GalleryData> {
    KORVAN_OBJECT(Gallery, ServerDataObjectOf<GalleryData>)
public:
    using Scene = GalleryData::Scene;

    [[nodiscard]] std::string Url(const ServerSession& session) const override;
    // Signed with a GUID, then `dealer`: the identity of the dealer instance.
    [[nodiscard]] Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(
        const ServerSession& session) override;
};

}  // namespace Server
