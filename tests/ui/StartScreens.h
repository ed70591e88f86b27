#pragma once
// The shipped start-up screens (assets/ui) in a test world, optionally after the demo catalogue
// with the resource lookup built on it: every layout instantiated together under the UI root as
// the application does, the key-value store in a temporary folder, and a
// scripted HTTP backend that answers each endpoint from the table `replies` (an endpoint
// without an entry waits). Frames are stepped by hand.

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/ResourceLookup.h"
#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "dvar/DVarTypes.h"
#include "furniture/KorvanProduct.h"
#include "platform/PlatformTypes.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/KeyValueStoreService.h"
#include "pricing/Pricelist.h"
#include "pricing/PricelistTypes.h"
#include "server/ClientTestSupport.h"
#include "server/Dealer.h"
#include "server/ServerTypes.h"
#include "ui/Countries.h"
#include "ui/SeriesMenu.h"
#include "ui/StoredCountry.h"
#include "ui/UiLayerTypes.h"
#include "ui/WindowBase.h"

namespace Testing {

// The seed's shown and hidden countries, in their languages.
inline const std::string kCountriesReply =
    R"({"success":true,"country":[)"
    R"({"name":"Danmark","ID":1,"dealerMail":"","languageID":1,"showOnCountryList":true},)"
    R"({"name":"Hidden","ID":99,"dealerMail":"vamo-dk","languageID":1,"showOnCountryList":false},)"
    R"({"name":"United Kingdom","ID":2,"dealerMail":"uk@dealer.example","languageID":2,)"
    R"("showOnCountryList":true},)"
    R"({"name":"Nowhere","ID":7,"dealerMail":"","languageID":-1,"showOnCountryList":true}]})";
inline const std::string kDealerReply =
    R"({"success":true,"name":"Showroom","countryID":0,"series":[)"
    R"({"serieID":12,"key":"SERIENAVN_NORDVIK"},{"serieID":13,"key":"SERIENAVN_LUNDE"}]})";

class StartScreens {
public:
    explicit StartScreens(bool withCatalogue = false) {
        Engine::RegisterPlatformTypes();
        StandardConfigurator::RegisterCoreTypes();
        StandardConfigurator::RegisterResourceLookupTypes();
        Furniture::RegisterFurnitureTypes();
        Server::RegisterServerTypes();
        Pricing::RegisterPricelistTypes();
        Dvar::RegisterDVarTypes();
        Ui::RegisterUiLayerTypes();
        if (withCatalogue) {
            const Engine::AssetLoadResult catalogue = assets.LoadFolder(KORVAN_CATALOGUE_DIR);
            EXPECT_TRUE(catalogue) << catalogue.ToString();
            StandardConfigurator::ResourceLookup::SetSources({&assets, &world.World()});
            StandardConfigurator::ResourceLookup::Initialize();
        }
        const Engine::AssetLoadResult loaded =
            assets.LoadFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/ui");
        EXPECT_TRUE(loaded) << loaded.ToString();
        storeFile = std::filesystem::path(::testing::TempDir()) /
                    ("korvan-start-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     ".json");
        std::filesystem::remove(storeFile);
        replies = {
            {"getCountries.aspx", kCountriesReply},
            {"getLanguages.aspx", R"({"success":true,"language":[]})"},
            {"getDynamicVariables.aspx",
             R"({"success":true,"variables":[{"key":"SERIENAVN_NORDVIK","value":"Nordvik"}]})"},
            {"getDealer.aspx", kDealerReply},
            {"getPricelist.aspx", R"({"success":true,"item":[]})"},
            {"getSceneGallery.aspx", R"({"success":true,"scenes":[]})"}};
        client.SetResponder([this](Engine::HttpTransfer& transfer) {
            const std::string& url = transfer.GetRequest().url;
            const std::string endpoint = url.substr(url.rfind('/') + 1);
            const auto reply = replies.find(endpoint);
            if (reply != replies.end()) {
                transfer.Complete(200, "OK", reply->second);
            }
        });
        world.test.input.SetScreenSize(1280, 720);
    }

    ~StartScreens() {
        Dvar::DVar::SetContainer(nullptr);
        Server::Dealer::Series::SetCurrent(nullptr);
        std::filesystem::remove(storeFile);
    }

    // Builds the screens (first with `storedCountry` in the store, when given) without running
    // a frame, so a test can set things up before the loading screen's first frame.
    void Build(std::optional<int> storedCountry = std::nullopt) {
        Engine::World& scene = world.World();
        Engine::KeyValueStoreService::Of(scene).Open(storeFile);
        if (storedCountry) {
            Ui::StoredCountry::Set(scene, *storedCountry);
        }
        Get<Server::Dealer>("server/dealer").Enable({});
        Get<Dvar::DVarContainer>("server/texts").Enable();
        std::vector<const Engine::SceneObject*> sources{assets.FindTemplate("ui")};
        for (const std::string& name : assets.GetTemplateNames()) {
            if (name != "ui") {
                sources.push_back(assets.FindTemplate(name));
            }
        }
        root = &scene.InstantiateTogether(sources);
    }

    template <class T>
    [[nodiscard]] T& Get(const std::string& assetId) const {
        T* found = assets.FindAsset<T>(assetId);
        if (found == nullptr) {
            throw std::runtime_error("no asset " + assetId);
        }
        return *found;
    }
    // A component of the screens by its object's path below the UI root ("start/loading").
    template <class T>
    [[nodiscard]] T& At(const std::string& path) const {
        Engine::SceneObject* object = root->Find(path);
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (component == nullptr) {
            throw std::runtime_error(path + " has no " + T::kTypeName);
        }
        return *component;
    }
    [[nodiscard]] Engine::SceneObject& Object(const std::string& path) const {
        Engine::SceneObject* object = root->Find(path);
        if (object == nullptr) {
            throw std::runtime_error("no object " + path);
        }
        return *object;
    }

    // The endpoints requested so far, in order.
    [[nodiscard]] std::vector<std::string> Requests() const {
        std::vector<std::string> names;
        for (const std::string& url : client.GetSentUrls()) {
            names.push_back(url.substr(url.rfind('/') + 1));
        }
        return names;
    }
    // The requests after the first `skip`.
    [[nodiscard]] std::vector<std::string> RequestsAfter(std::size_t skip) const {
        const std::vector<std::string> all = Requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end()};
    }
    // Frames until the replies have been handled (the scripted backend answers at once).
    void Settle(int frames = 30) { world.Frames(frames); }

    // The dealer offers one series, Nordvik, with these categories (key, product keys), and the
    // series menu chooses it.
    using SeriesCategories = std::vector<std::pair<std::string, std::vector<std::string>>>;
    void ChooseSeries(const SeriesCategories& categories) {
        Server::DealerData::Series series;
        series.serieID = 12;
        series.key = "SERIENAVN_NORDVIK";
        for (const auto& [key, products] : categories) {
            Server::DealerData::Category category;
            category.key = key;
            for (const std::string& product : products) {
                Server::DealerData::Product entry;
                entry.key = product;
                category.products.push_back(entry);
            }
            series.categories.push_back(category);
        }
        Get<Server::Dealer>("server/dealer").data->series = {series};
        Ui::SeriesMenu& seriesMenu = At<Ui::SeriesMenu>("series_menu");
        seriesMenu.Open();
        Settle(1);
        seriesMenu.OnSelectSeries(0);
        Settle();
    }

    [[nodiscard]] std::optional<int> Stored() { return Ui::StoredCountry::Get(world.World()); }

    Engine::AssetDatabase assets;
    Engine::ScriptedHttpClient client;
    ClientTesting::ClientWorld world{client};
    std::map<std::string, std::string> replies;
    std::filesystem::path storeFile;
    Engine::SceneObject* root = nullptr;
};

}  // namespace Testing
