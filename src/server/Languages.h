#pragma once
// The languages the server offers. The language in use comes from the chosen country, not from
// this list.

#include "server/LanguagesData.h"
#include "server/ServerDataObjectOf.h"

namespace Server {

class Languages final : public ServerDataObjectOf<LanguagesData> {
    KORVAN_OBJECT(Languages, ServerDataObjectOf<LanguagesData>)
public:
    using Language = LanguagesData::Language;

    [[nodiscard]] std::string Url(const ServerSession& session) const override;
    [[nodiscard]] Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(
        const ServerSession& session) override;
};

}  // namespace Server
