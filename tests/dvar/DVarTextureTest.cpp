/*
 * Checks how a picture named by a dynamic variable reaches a widget: the address is read from the
 * texts, downloaded, decoded, shown and sized into an anchor. The sizing is first tested alone
 * with a table. The fixture then plays the server by hand, completing or failing individual
 * requests to control the order in which replies arrive. The last test downloads a real file from
 * a running server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DVarBindingScene.h"
#include "dvar/DVarTexture.h"
#include "dvar/DVarTextureExtensions.h"
#include "platform/codec/Image.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/render/Texture.h"
#include "platform/ui/Picture.h"
#include "support/LogCapture.h"

using namespace Dvar;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Mode = DVarTexture::ScaleMode;

// Four zeroed bytes per pixel are enough, because only the dimensions matter to the sizing.
std::shared_ptr<Engine::Texture> Picture(int width, int height) {
    auto picture = std::make_shared<Engine::Texture>();
    EXPECT_TRUE(picture->SetPixels(width, height, std::vector<std::uint8_t>(width * height * 4)));
    return picture;
}

std::string Png(int width, int height) {
    return Engine::Image(width, height, 4).EncodePng();
}

TEST(DVarTextureScaleToFit, SizesThePictureWidgetIntoItsAnchorByMode) {
    struct Case {
        Mode mode;
        int pictureWidth, pictureHeight;
        std::optional<glm::vec2> anchor;
        float width, height;
        Engine::AspectRatioSource driver;
    };
    using Engine::AspectRatioSource;
    // Box size over picture size gives one scale per side: for 200x100 in 100x100 these are 0.5
    // and 1. Fill takes the larger, giving 200x100 driven by the height; Limit takes the smaller,
    // giving 100x50 driven by the width. The 49x49 row guards the rounding: 1/49 times 49 need not
    // come out as exactly 1, and its integer part could then be 0.
    const Case cases[] = {
        // Fill covers the box and overflows it sideways; Limit fits inside it.
        {Mode::Fill, 200, 100, glm::vec2{100, 100}, 200, 100, AspectRatioSource::BasedOnHeight},
        {Mode::Limit, 200, 100, glm::vec2{100, 100}, 100, 50, AspectRatioSource::BasedOnWidth},
        {Mode::Fill, 100, 200, glm::vec2{100, 100}, 100, 200, AspectRatioSource::BasedOnWidth},
        {Mode::Limit, 100, 200, glm::vec2{100, 100}, 50, 100, AspectRatioSource::BasedOnHeight},
        // Equal scales: the width drives in both modes.
        {Mode::Fill, 300, 100, glm::vec2{150, 50}, 150, 50, AspectRatioSource::BasedOnWidth},
        {Mode::Limit, 300, 100, glm::vec2{150, 50}, 150, 50, AspectRatioSource::BasedOnWidth},
        // The driving side takes the integer part of the box's size.
        {Mode::Limit, 200, 100, glm::vec2{100.9f, 100}, 100, 50, AspectRatioSource::BasedOnWidth},
        {Mode::Fill, 49, 49, glm::vec2{1, 1}, 1, 1, AspectRatioSource::BasedOnWidth},
        // Every other mode, or no anchor, leaves the size alone.
        {Mode::None, 200, 100, glm::vec2{100, 100}, 10, 10, AspectRatioSource::Free},
        {Mode::FitWidth_Unsupported, 200, 100, glm::vec2{100, 100}, 10, 10,
         AspectRatioSource::Free},
        {Mode::FitHeight_Unsupported, 200, 100, glm::vec2{100, 100}, 10, 10,
         AspectRatioSource::Free},
        {Mode::OriginalSize_Unsupported, 200, 100, glm::vec2{100, 100}, 10, 10,
         AspectRatioSource::Free},
        {Mode::Fill, 200, 100, std::nullopt, 10, 10, AspectRatioSource::Free},
        // No picture: nothing to take an aspect from.
        {Mode::Fill, 0, 0, glm::vec2{100, 100}, 10, 10, AspectRatioSource::Free},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(EnumTableOf(test.mode).NameOf(static_cast<int>(test.mode))) +
                     " picture " + std::to_string(test.pictureWidth) + "x" +
                     std::to_string(test.pictureHeight) +
                     (test.anchor ? " anchor " + std::to_string(test.anchor->x) + "x" +
                                        std::to_string(test.anchor->y)
                                  : " no anchor"));
        Engine::World world;
        Engine::SceneObject& box = world.CreateObject("box");
        auto& anchor = box.AddComponent<Engine::Widget>();
        auto& target = world.CreateObject("logo", &box).AddComponent<Engine::Picture>();
        // The rows that expect 10 by 10 are those where ScaleToFit must leave the size as it was.
        target.width = 10;
        target.height = 10;
        // Anchors are set first so that the check after the call can see them removed.
        target.SetAnchors(nullptr, 1, 1, 1, 1);
        std::shared_ptr<Engine::Texture> picture;
        // A width of zero stands for a widget without a texture, so none is created or assigned.
        if (test.pictureWidth > 0) {
            picture = Picture(test.pictureWidth, test.pictureHeight);
            target.SetMainTexture(picture.get());
        }
        if (test.anchor) {
            anchor.width = test.anchor->x;
            anchor.height = test.anchor->y;
        }

        DVarTextureExtensions::ScaleToFit(&target, test.anchor ? &anchor : nullptr, test.mode);
        // Holds for every row, so the anchors are dropped even when the mode, a missing anchor or
        // a missing picture leaves the size alone.
        EXPECT_FALSE(target.HasAnchors());
        EXPECT_FLOAT_EQ(target.width, test.width);
        EXPECT_FLOAT_EQ(target.height, test.height);
        EXPECT_EQ(target.keepAspectRatio, test.driver);
    }
}

class DVarTextureTest : public ::testing::Test, public DVarTesting::BindingScene {
protected:
    DVarTextureTest() {
        Engine::SceneObject& box = Object("box");
        anchor = &box.AddComponent<Engine::Widget>();
        anchor->width = 100;
        anchor->height = 100;
        Engine::SceneObject& logo = Object("logo", &box);
        logo.AddComponent<Engine::Picture>();
        binding = &logo.AddComponent<DVarTexture>();
        binding->key = "LOGO";
        binding->anchor = anchor;
        binding->scaleMode = Mode::Limit;
        // Counts the announced picture changes; the tests use it to tell a new picture from a
        // refresh that did nothing.
        binding->onTextureChanged.AddListener([this] { ++changes; });
        Frame();
    }

    // The address is pasted into the JSON without escaping, so it must not contain quotes or
    // backslashes.
    void LoadLogo(const std::string& url) {
        Load(R"([{"key":"LOGO","value":")" + url + R"(","type":5}])");
    }
    // Counts the text downloads as well as the pictures: one LoadLogo with a new address adds two
    // requests, the texts first and the picture last.
    [[nodiscard]] std::size_t Sent() const { return client.GetSent().size(); }
    [[nodiscard]] Engine::HttpTransfer& Last() const { return *client.GetSent().back(); }

    Engine::Widget* anchor = nullptr;
    DVarTexture* binding = nullptr;
    int changes = 0;
};

TEST_F(DVarTextureTest, DownloadsTheAddressOnceAsAGetAndShowsItSizedIntoTheAnchor) {
    LoadLogo("http://pictures.test/vamo.png");
    ASSERT_EQ(Sent(), 2u);
    const Engine::HttpRequest& request = Last().GetRequest();
    EXPECT_EQ(request.method, Engine::HttpMethod::Get);
    EXPECT_EQ(request.url, "http://pictures.test/vamo.png");
    EXPECT_THAT(request.form, IsEmpty());
    // The current address changes only once the picture has arrived, not when its download starts.
    EXPECT_EQ(binding->currentImageUrl, "");
    // A refresh while that address is on its way asks for nothing more.
    binding->LoadTexture();
    EXPECT_EQ(Sent(), 2u);

    Last().Complete(200, "OK", Png(200, 100));
    Frame();
    EXPECT_EQ(binding->currentImageUrl, "http://pictures.test/vamo.png");
    ASSERT_TRUE(binding->GetPicture());
    EXPECT_EQ(binding->uiTexture->GetMainTexture(), binding->GetPicture().get());
    EXPECT_FALSE(binding->GetPicture()->readable);
    // Limit mode with a 200x100 picture in the 100x100 anchor: the scale is 0.5, hence 100 by 50.
    EXPECT_FLOAT_EQ(binding->uiTexture->width, 100);
    EXPECT_FLOAT_EQ(binding->uiTexture->height, 50);
    EXPECT_EQ(changes, 1);

    // Another language with the same address downloads nothing.
    LoadLogo("http://pictures.test/vamo.png");
    // The third request is the reload of the texts; the unchanged address adds no picture request.
    EXPECT_EQ(Sent(), 3u);
    EXPECT_EQ(changes, 1);
}

TEST_F(DVarTextureTest, AFailedDownloadIsSilentKeepsThePictureAndIsTriedAgainNextTime) {
    LoadLogo("http://pictures.test/a.png");
    Last().Complete(200, "OK", Png(2, 2));
    Frame();
    // Holding the texture keeps it alive, so the later pointer comparisons cannot match a new
    // texture that reuses its memory.
    const std::shared_ptr<Engine::Texture> shown = binding->GetPicture();

    Testing::LogCapture log;
    LoadLogo("http://pictures.test/b.png");
    Last().Complete(404, "Not Found", "");
    Frame();
    EXPECT_THAT(log.Warnings(), IsEmpty());
    EXPECT_EQ(binding->GetPicture(), shown);
    EXPECT_EQ(binding->uiTexture->GetMainTexture(), shown.get());
    // The address still names the picture on screen. It therefore differs from the variable's
    // b.png, and the next LoadTexture asks for that again.
    EXPECT_EQ(binding->currentImageUrl, "http://pictures.test/a.png");

    const std::size_t before = Sent();
    binding->LoadTexture();
    ASSERT_EQ(Sent(), before + 1);
    EXPECT_EQ(Last().GetRequest().url, "http://pictures.test/b.png");
    // A transport failure, where no HTTP reply exists at all, must behave like the 404 above.
    Last().Fail("Could not resolve host: pictures.test");
    Frame();
    EXPECT_EQ(binding->GetPicture(), shown);
    // The one change is a.png; neither failure announces anything.
    EXPECT_EQ(changes, 1);
}

TEST_F(DVarTextureTest, AReplyForAnAddressTheVariableNoLongerHoldsIsDropped) {
    LoadLogo("http://pictures.test/da.png");
    // Keeps hold of the Danish picture request, because the next LoadLogo puts newer ones behind
    // it in the sent list.
    const std::shared_ptr<Engine::HttpTransfer> danish = client.GetSent().back();
    LoadLogo("http://pictures.test/en.png");
    Last().Complete(200, "OK", Png(4, 2));
    Frame();
    // The older request is answered last, after the English picture is already shown.
    danish->Complete(200, "OK", Png(2, 4));
    Frame();
    EXPECT_EQ(binding->currentImageUrl, "http://pictures.test/en.png");
    ASSERT_TRUE(binding->GetPicture());
    // The English picture is 4 wide and the Danish one 2, so the width tells which reply was kept.
    EXPECT_EQ(binding->GetPicture()->GetWidth(), 4);
    EXPECT_EQ(changes, 1);
}

TEST_F(DVarTextureTest, ABindingDestroyedWhileDownloadingIgnoresTheReply) {
    LoadLogo("http://pictures.test/a.png");
    // The widget is a separate component and outlives the binding, so it is fetched while the
    // binding can still be asked for it.
    Engine::Picture& widget = *binding->uiTexture;
    World().Destroy(*binding);
    // Lets a frame pass after the destruction, so that the reply arrives when the binding is gone.
    Frame();
    Last().Complete(200, "OK", Png(2, 2));
    Frame();
    EXPECT_EQ(widget.GetMainTexture(), nullptr);
}

TEST(DVarTextureServer, ShowsAPictureServedByKorvanServer) {
    CLIENT_REQUIRE_SERVER(ClientTesting::SharedServer());
    Engine::CurlHttpClient client;
    ClientTesting::ClientWorld clientWorld(client, ClientTesting::SharedServer().BaseAddress());
    DVarContainer texts;
    texts.Enable();
    const std::string url = ClientTesting::SharedServer().BaseAddress() + "images/logos/vamo.png";
    DVarData data;
    // The variable is put into the container by hand, so no text download is needed and the server
    // only delivers the picture.
    data.variables.push_back({"LOGO", url, DVarType::ImageURL, ""});
    texts.data = data;

    Engine::SceneObject& logo = clientWorld.World().CreateObject("logo");
    auto& picture = logo.AddComponent<Engine::Picture>();
    auto& binding = logo.AddComponent<DVarTexture>();
    binding.key = "LOGO";
    int changes = 0;
    binding.onTextureChanged.AddListener([&changes] { ++changes; });
    // The download is real here, so frames are run until the change is announced instead of
    // completing a request by hand.
    EXPECT_TRUE(clientWorld.RunUntil([&] { return changes > 0; }));

    // The expected size comes from decoding the file in the server's data folder, so the test does
    // not depend on fixed dimensions.
    std::ifstream file(std::string(KORVAN_SERVER_DATA_DIR) + "/images/logos/vamo.png",
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const Engine::ImageDecodeResult expected = Engine::Image::Decode(bytes.str());
    ASSERT_TRUE(expected);
    ASSERT_NE(picture.GetMainTexture(), nullptr);
    EXPECT_EQ(picture.GetMainTexture()->GetWidth(), expected.image->Width());
    EXPECT_EQ(picture.GetMainTexture()->GetHeight(), expected.image->Height());
    EXPECT_EQ(binding.currentImageUrl, url);

    // Announces the texts again with an unchanged address. An empty requested address afterwards
    // means that no second download was started.
    DVar::onDataLoaded.Invoke();
    EXPECT_EQ(binding.GetRequestedImageUrl(), "");
    // The container is a local of this test and must not stay registered after it.
    DVar::SetContainer(nullptr);
}

}  // namespace
