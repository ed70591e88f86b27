#pragma once
// The dealer whose catalogue is shown: series, categories, products, logo, splash and e-mail
// texts, shop addresses and excluded finishes. The one dealer asset registers itself as the
// instance when the application enables it.

#include <string>

#include "platform/reflect/Ref.h"
#include "server/DealerData.h"
#include "server/DealerIdentities.h"
#include "server/ServerDataObjectOf.h"

namespace Server {

class Dealer final : public ServerDataObjectOf<DealerData> {
    KORVAN_OBJECT(Dealer, ServerDataObjectOf<DealerData>)
public:
    using Series = DealerData::Series;
    using ServerDataObjectOf::Download;

    // The dealer identity sent to the server: an e-mail address or a dealer id ("vamo-dk");
    // empty means the server's default dealer.
    std::string email;

    // Clears `email`, registers this asset as the instance with the deployment's identities and
    // logs "<color=lightblue>Dealer initialized</color>".
    void Enable(DealerIdentities identities);
    // None, with "Dealer hasn't been initialized yet" logged, before a dealer was enabled.
    [[nodiscard]] static Dealer* GetInstance();
    // The instance's identity is the retailer's dealer id in any letter case, or exactly the
    // developer's test identity (each only when the deployment sets it).
    [[nodiscard]] static bool IsVAMO();

    [[nodiscard]] std::string Url(const ServerSession& session) const override;
    [[nodiscard]] Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(
        const ServerSession& session) override;
    // The base download, then the splash picture and the logo, then onSuccess.
    void Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess,
                  ProgressHandler onProgress) override;

    [[nodiscard]] const Series* GetSeriesByID(int serieId) const;
    // The first series, in reply order, with a product of this key in any category.
    [[nodiscard]] const Series* GetSeriesByProductKey(const std::string& productKey) const;

private:
    static Engine::Ref<Dealer> instance;
    DealerIdentities identities;
};

}  // namespace Server
