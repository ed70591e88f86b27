/*
 * Exchanges real HTTP requests with a server process and checks the records, error texts and
 * signatures at each endpoint. Fetch and Post turn the asynchronous calls into blocking ones by
 * running frames until a handler has fired, so a test reads as a plain sequence. Several objects
 * affect one another through shared state, such as the current text container and the enabled
 * dealer, so tests set that up before fetching. The last two tests concern signing: which hash
 * method is used, and which value a token is made from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Image.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/render/Texture.h"
#include "pricing/Pricelist.h"
#include "server/ClientTestSupport.h"
#include "server/Dealer.h"
#include "server/Extensions.h"
#include "server/Gallery.h"
#include "server/ImageDownloader.h"
#include "server/Languages.h"
#include "server/RequestEnvelope.h"
#include "support/LogCapture.h"
#include "ui/Countries.h"

using namespace Dvar;
using namespace Pricing;
using namespace Server;
using namespace Ui;

namespace {

using Ostrum::ServerUtilities::Extensions;
using Ostrum::ServerUtilities::RequestEnvelope;
using Ostrum::ServerUtilities::WWWFormPlus;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Every endpoint of the configurator server, over HTTP, against the seed catalogue.
class ServerEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CLIENT_REQUIRE_SERVER(ClientTesting::SharedServer());
        // The world needs the server's address, so it is created here after the server check and
        // held by pointer.
        clientWorld = std::make_unique<ClientTesting::ClientWorld>(
            client, ClientTesting::SharedServer().BaseAddress());
    }

    // Downloads `object` and runs frames until it has an outcome; the failure text or empty.
    std::string Fetch(ServerDataObject& object) {
        std::string failure;
        bool finished = false;
        object.Download(
            clientWorld->World(),
            [&](const std::string& error) {
                failure = error;
                finished = true;
            },
            [&] { finished = true; });
        // Handlers run only while frames are run, so this loop is what lets the reply arrive
        // before the local variables are read.
        EXPECT_TRUE(clientWorld->RunUntil([&] { return finished; })) << "no reply in time";
        return failure;
    }

    // A signed request of the scene endpoints, answered with the reply text.
    std::string Post(const std::string& path, const WWWFormPlus& form, std::string* failure) {
        // The failure text is written only by the error handler. A success leaves the caller's
        // string as it was, so it should be empty before the first call.
        std::string reply;
        bool finished = false;
        (void)Extensions::DownloadRequest(
            clientWorld->World(), form, clientWorld->Session().EndpointUrl(path),
            [&](const std::string& error) {
                *failure = error;
                finished = true;
            },
            [&](const std::string& text) {
                reply = text;
                finished = true;
            });
        EXPECT_TRUE(clientWorld->RunUntil([&] { return finished; }));
        return reply;
    }

    // Reads the secret from the session's current settings, which a test may replace.
    const Engine::Secret& Secret() { return clientWorld->Session().settings.requestSecret; }

    Engine::CurlHttpClient client;
    std::unique_ptr<ClientTesting::ClientWorld> clientWorld;
};

TEST_F(ServerEndpointsTest, CountriesChooseTheLanguageAndDealerOfTheCountry) {
    Pricelist pricelist;
    pricelist.countryId = 2;
    Dealer dealer;
    DVarContainer texts;
    // Countries is given no pointer to the texts; it reaches them through the current container,
    // which must be set before the fetch.
    DVar::SetContainer(&texts);
    Countries countries;
    countries.pricelist = &pricelist;
    countries.dealer = &dealer;

    ASSERT_EQ(Fetch(countries), "");
    ASSERT_TRUE(countries.IsDownloaded());
    ASSERT_EQ(countries.data->country.size(), 3u);
    const Countries::Country& denmark = countries.data->country[0];
    EXPECT_EQ(denmark.name, "Danmark");
    EXPECT_EQ(denmark.ID, 1);
    EXPECT_TRUE(denmark.showOnCountryList);
    // A country hidden from the list is still part of the record, which is why the count above is
    // 3.
    EXPECT_FALSE(countries.data->country[2].showOnCountryList);
    // The chosen country has ID 2, so its language and dealer email are applied as part of the
    // download, before Fetch returns.
    EXPECT_EQ(texts.languageID, 2);
    EXPECT_EQ(dealer.email, "sales@brightwood.example");
    DVar::SetContainer(nullptr);
}

TEST_F(ServerEndpointsTest, LanguagesListTheServersLanguages) {
    Languages languages;
    ASSERT_EQ(Fetch(languages), "");
    ASSERT_EQ(languages.data->language.size(), 2u);
    EXPECT_EQ(languages.data->language[1].name, "English");
    EXPECT_EQ(languages.data->language[1].ID, 2);
}

TEST_F(ServerEndpointsTest, TheDealerRecordComesWithItsTwoPictures) {
    Testing::LogCapture log;
    Dealer dealer;
    dealer.Enable(DealerIdentities::FromSettings(clientWorld->Session().settings));
    dealer.email = "VAMO-dk";
    ASSERT_EQ(Fetch(dealer), "");
    ASSERT_TRUE(dealer.data);
    EXPECT_EQ(dealer.data->name, "Vamo");
    EXPECT_EQ(dealer.data->countryID, 1);
    EXPECT_TRUE(dealer.data->splashEnabled);
    // The counter stands at 2 once both pictures are in. Both textures are checked right after
    // Fetch, so success must not be reported before they have loaded.
    EXPECT_EQ(dealer.data->downloadProgess, 2);
    ASSERT_TRUE(dealer.data->splashImage);
    ASSERT_TRUE(dealer.data->logo);
    EXPECT_GT(dealer.data->splashImage->GetWidth(), 0);
    EXPECT_GT(dealer.data->logo->GetWidth(), 0);
    ASSERT_FALSE(dealer.data->series.empty());
    // Comparing addresses shows that the lookup returns the element inside the record, not a copy.
    EXPECT_EQ(dealer.GetSeriesByID(12), &dealer.data->series[0]);
    EXPECT_TRUE(Dealer::IsVAMO());
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

TEST_F(ServerEndpointsTest, AnUnknownDealerIsTheServersStatus) {
    Dealer dealer;
    dealer.email = "nobody@example.com";
    // The refusal's status text comes through unchanged as the error.
    EXPECT_EQ(Fetch(dealer), "Unknown dealer \"nobody@example.com\"");
    EXPECT_FALSE(dealer.IsDownloaded());
}

TEST_F(ServerEndpointsTest, TheGalleryListsTheDealersScenesAndItsThumbnailsLoad) {
    Dealer dealer;
    // The gallery is not handed a dealer, so the one it lists scenes for has to be enabled and
    // given its email beforehand.
    dealer.Enable(DealerIdentities::FromSettings(clientWorld->Session().settings));
    dealer.email = "sales@brightwood.example";
    Gallery gallery;
    ASSERT_EQ(Fetch(gallery), "");
    ASSERT_EQ(gallery.data->scenes.size(), 3u);
    // The path must end in a slash because the image name is appended to it directly below.
    EXPECT_THAT(gallery.data->imagePath, EndsWith("images/gallery/"));
    const Gallery::Scene& first = gallery.data->scenes[0];
    EXPECT_EQ(first.sceneID, "gallery-nordvik-living");
    EXPECT_EQ(first.seriesID, 12);

    std::shared_ptr<Engine::Texture> thumbnail;
    std::string failure;
    (void)Ostrum::ServerUtilities::ImageDownloader::Download(
        clientWorld->World(), gallery.data->imagePath + first.image,
        [&](std::shared_ptr<Engine::Texture> picture) { thumbnail = std::move(picture); },
        [&](const std::string& error) { failure = error; });
    // Either outcome ends the wait; the next check then prints the error text if no picture came.
    ASSERT_TRUE(clientWorld->RunUntil([&] { return thumbnail || !failure.empty(); }));
    ASSERT_TRUE(thumbnail) << failure;
    EXPECT_GT(thumbnail->GetWidth(), 0);
    EXPECT_TRUE(thumbnail->readable);
}

TEST_F(ServerEndpointsTest, ThePriceListIsTheChosenCountrys) {
    Pricelist pricelist;
    pricelist.countryId = 1;
    ASSERT_EQ(Fetch(pricelist), "");
    ASSERT_FALSE(pricelist.data->item.empty());
    EXPECT_EQ(pricelist.GetPrice("1240-10"), 1495);
    EXPECT_EQ(pricelist.GetPriceProduct("1240-10")->countryID, 1);

    pricelist.countryId = 42;
    EXPECT_EQ(Fetch(pricelist), "No price list for countryID 42");
    EXPECT_FALSE(pricelist.IsDownloaded());
    // The failed request for country 42 leaves the earlier price list in place, so the price from
    // country 1 is still found although the object no longer counts as downloaded.
    EXPECT_EQ(pricelist.GetPrice("1240-10"), 1495);
}

TEST_F(ServerEndpointsTest, DynamicVariablesComeInTheRequestedLanguage) {
    DVarContainer texts;
    DVar::SetContainer(&texts);
    texts.languageID = 1;
    ASSERT_EQ(Fetch(texts), "");
    EXPECT_EQ(DVar::GetString("VALUTA", "?"), "#,-");
    // Kept for comparison: the later checks only need the text to differ from this one, whatever
    // the other language says.
    const std::string danish = DVar::GetString("POPUP_CANCEL", "?");
    EXPECT_EQ(danish, "Annuller");
    texts.languageID = 2;
    ASSERT_EQ(Fetch(texts), "");
    EXPECT_NE(DVar::GetString("POPUP_CANCEL", "?"), danish);
    texts.languageID = 77;
    EXPECT_EQ(Fetch(texts), "No dynamic variables for languageID 77");
    // Language 77 was refused, so the texts of language 2 remain and still differ from the Danish
    // one.
    EXPECT_NE(DVar::GetString("POPUP_CANCEL", "?"), danish);
    DVar::SetContainer(nullptr);
}

TEST_F(ServerEndpointsTest, DynamicVariablesAreSignedWithTheConfiguredHashMethod) {
    // The first pair is spelled out because the element type of the braced list is deduced from
    // it; the second can then use plain braces.
    for (const auto& [name, method] :
         {std::pair<const char*, Engine::HashMethod>{"Sha256", Engine::HashMethod::Sha256},
          {"Sha256Base64", Engine::HashMethod::Sha256Base64}}) {
        Testing::ServerProcess server(ClientTesting::ServerOptions(name));
        CLIENT_REQUIRE_SERVER(server);
        // Its own client, gone before the server, so no kept-alive connection delays the stop.
        Engine::CurlHttpClient perServer;
        // The world is switched to the new client before its settings point to the new server, so
        // the following fetches go through both.
        Engine::WorldHttp::Of(clientWorld->World()).Install(&perServer);
        clientWorld->Session().settings = ClientTesting::TestSettings(server.BaseAddress(), method);
        DVarContainer texts;
        texts.languageID = 1;
        EXPECT_EQ(Fetch(texts), "") << name;
        EXPECT_TRUE(texts.IsDownloaded()) << name;

        // Signed the other way, the same request is refused.
        clientWorld->Session().settings.dynamicVariableHashMethod = Engine::HashMethod::Md5;
        EXPECT_NE(Fetch(texts), "") << name;
        // The world holds a pointer to the per-server client, which is destroyed at the end of
        // this pass, so the fixture's client has to be put back first.
        Engine::WorldHttp::Of(clientWorld->World()).Install(&client);
    }
}

TEST_F(ServerEndpointsTest, ScenesAreSignedWithTheirIdAndMailsWithTheRecipient) {
    std::ifstream file(std::string(KORVAN_SERVER_DATA_DIR) + "/scenes/lunde-study.json");
    // Stream buffer iterators copy every character, whitespace included, which the exact
    // comparison at the end relies on. The extra parentheses keep the line from being parsed as a
    // function declaration.
    const std::string document((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    ASSERT_FALSE(document.empty());
    const std::string address = "kunde@example.dk";
    WWWFormPlus save;
    // Saving mails the scene, and this request is signed over the recipient's address, the same
    // value sent in the email field.
    RequestEnvelope::Sign(save, address, Secret());
    save.AddField("sceneData", document);
    save.AddField("tekst", "Hej");
    // The picture is compressed to JPEG and then encoded as Base64, so it can travel as text in a
    // form field.
    save.AddField("image", Engine::Base64::Encode(Engine::Image(64, 48, 3).EncodeJpeg(80)));
    save.AddField("email", address);
    save.AddField("languageID", 1);
    save.AddField("dealerID", "vamo-dk");
    save.AddField("seriesID", 13);
    std::string failure;
    const std::string saved = Post("app/SaveAndSandScene.aspx", save, &failure);
    ASSERT_EQ(failure, "");
    // ReadRecord fills a type through its VisitFields, so a small local record naming one field is
    // enough to pick the id out of the reply.
    struct Saved {
        std::string sceneID;
        void VisitFields(Engine::FieldVisitor& visitor) { visitor("sceneID", sceneID); }
    };
    const Saved reply = Extensions::ReadRecord<Saved>(saved, "save");
    ASSERT_FALSE(reply.sceneID.empty());

    WWWFormPlus load;
    // Loading is signed over the scene id that the save returned, so this step depends on the one
    // before.
    load.AddField("token", RequestEnvelope::Token(reply.sceneID, Secret()));
    load.AddField("sceneID", reply.sceneID);
    struct Loaded {
        std::string sceneData;
        void VisitFields(Engine::FieldVisitor& visitor) { visitor("sceneData", sceneData); }
    };
    const std::string loaded = Post("app/getScene.aspx", load, &failure);
    ASSERT_EQ(failure, "");
    // The scene must come back as the same text that was sent, character for character.
    EXPECT_EQ(Extensions::ReadRecord<Loaded>(loaded, "load").sceneData, document);

    // This token is made from a different id than the one in the sceneID field, so the request
    // must be refused. The failure text was still empty after the load, so any text now comes from
    // this call.
    load.AddField("token", RequestEnvelope::Token("another-id", Secret()));
    (void)Post("app/getScene.aspx", load, &failure);
    EXPECT_FALSE(failure.empty());
}

}  // namespace
