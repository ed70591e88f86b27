/*
 * Loads authored data objects and a start-up template from JSON text, then checks the values that
 * were read and the references between the objects. The data objects sit in one source and the
 * downloader that lists them in another, so references are followed both within a source and
 * across two.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dvar/DVarContainer.h"
#include "dvar/DVarTypes.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/scene/SceneObject.h"
#include "pricing/Pricelist.h"
#include "pricing/PricelistTypes.h"
#include "server/Dealer.h"
#include "server/LogoResources.h"
#include "server/ServerDataDownloader.h"
#include "server/ServerTypes.h"
#include "ui/Countries.h"
#include "ui/UiLayerTypes.h"

using namespace Dvar;
using namespace Pricing;
using namespace Server;
using namespace Ui;

namespace {

// The start-up screen's data as a project authors it: the data objects, their references and
// the downloader's list.
TEST(AuthoredServerData, TheStartUpDataLoadsFromItsFiles) {
    // The sources name their types by "$type" strings, so the types are registered before anything
    // is loaded.
    RegisterServerTypes();
    RegisterPricelistTypes();
    RegisterDVarTypes();
    RegisterUiLayerTypes();
    Engine::AssetDatabase database;
    const Engine::AssetLoadResult result =
        database.LoadSources({{"server.json", R"([
            { "$type": "Pricelist", "$id": "server/pricelist", "countryId": 2 },
            { "$type": "Dealer", "$id": "server/dealer" },
            { "$type": "DVarContainer", "$id": "server/texts", "languageID": 1,
              "form": { "fields": [ { "key": "app", "value": "configurator" } ] } },
            { "$type": "Countries", "$id": "server/countries",
              "pricelist": "asset:server/pricelist", "dealer": "asset:server/dealer" },
            { "$type": "LogoResources", "$id": "server/logos", "logos": [
              { "id": "Veldrin", "sprite": { "atlas": "logos", "sprite": "veldrin" },
                "smallSprite": { "atlas": "logos", "sprite": "veldrin_small" } } ] } ])"},
                              {"startup.json", R"({ "$template": "startup", "components": [
            { "$type": "ServerDataDownloader", "stopOnError": false,
              "downloadSimultaneusly": true, "serverDataObjects": [
                "asset:server/countries", "asset:server/texts", "asset:server/dealer",
                "asset:server/pricelist" ] } ] })"}});
    // A failed load ends the test here with the loader's own description, before the checks reach
    // for the objects.
    ASSERT_TRUE(result) << result.ToString();

    const auto* countries = database.FindAsset<Countries>("server/countries");
    ASSERT_NE(countries, nullptr);
    // Compares addresses: the reference must lead to the database's own pricelist, not to a copy
    // with equal values.
    EXPECT_EQ(countries->pricelist.Get(), database.FindAsset<Pricelist>("server/pricelist"));
    EXPECT_EQ(countries->pricelist->countryId, 2);
    EXPECT_EQ(countries->dealer.Get(), database.FindAsset<Dealer>("server/dealer"));
    const auto* texts = database.FindAsset<DVarContainer>("server/texts");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->languageID, 1);
    EXPECT_EQ(texts->form.GetValue("app"), "configurator");
    // The logo is authored with the text id "Veldrin" and must be found through Series::Veldrin.
    EXPECT_TRUE(database.FindAsset<LogoResources>("server/logos")->HasLogo(Series::Veldrin));

    const auto* downloader = database.FindTemplate("startup")->GetComponent<ServerDataDownloader>();
    ASSERT_NE(downloader, nullptr);
    EXPECT_FALSE(downloader->stopOnError);
    EXPECT_TRUE(downloader->downloadSimultaneusly);
    // The source does not mention downloadOnStart, so true is the component's default, unlike the
    // two flags above, which are written out in the JSON.
    EXPECT_TRUE(downloader->downloadOnStart);
    ASSERT_EQ(downloader->serverDataObjects.size(), 4u);
    // The list keeps its authored order: "asset:server/texts" is the second entry, hence index 1.
    EXPECT_EQ(downloader->serverDataObjects[1].Get(), texts);
}

}  // namespace
