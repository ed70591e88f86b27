/*
 * Checks the dealer's welcome window: whether it appears at all, and which texts and pictures it
 * takes from the dealer record. Tests fill the record first and call Open() afterwards, since
 * opening copies the texts into the labels and enables only the pictures that exist. Pressing the
 * button hides the window again.
 */
#include "ui/DealerSplash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "ui/StartScreens.h"

using namespace Server;
using namespace Ui;

namespace {

class DealerSplashTest : public ::testing::Test, public Testing::StartScreens {
protected:
    void SetUp() override {
        Build(1);
        Settle(1);
    }
    [[nodiscard]] DealerSplash& Splash() { return At<DealerSplash>("start/splash"); }
    // Hands out the dealer's live record for editing in place. After the single frame of SetUp()
    // there may be no data yet, so an empty record is put there first.
    [[nodiscard]] DealerData& Record() {
        Dealer& dealer = Get<Dealer>("server/dealer");
        if (!dealer.data) {
            dealer.data.emplace();
        }
        return *dealer.data;
    }
    [[nodiscard]] std::string Text(const std::string& path) {
        return At<Engine::Label>("start/splash/panel/card/" + path).GetText();
    }
};

TEST_F(DealerSplashTest, ADealerWithoutASplashShowsNone) {
    Record().splashEnabled = false;
    // The header is filled although the splash is off, so an empty label proves that Open() left
    // the texts alone.
    Record().splashHeader = "Welcome";
    Splash().Open();
    EXPECT_FALSE(Splash().IsShown());
    EXPECT_EQ(Text("header"), "");
}

TEST_F(DealerSplashTest, ShowsTheDealersTextsAndThePicturesThatArrived) {
    EXPECT_FALSE(Splash().logo->IsEnabled()) << "hidden from the start";
    EXPECT_FALSE(Splash().texture->IsEnabled());
    DealerData& record = Record();
    record.splashEnabled = true;
    record.splashHeader = "Brightwood Interiors";
    record.splashText = "Plan your furniture";
    record.splashButton = "Start planning";
    record.logo = std::make_shared<Engine::Texture>();
    // The 16 bytes are 4 x 1 pixels of four channels, all at 255.
    ASSERT_TRUE(record.logo->SetPixels(4, 1, std::vector<std::uint8_t>(16, 255)));
    Splash().Open();
    EXPECT_TRUE(Splash().IsShown());
    EXPECT_EQ(Text("header"), "Brightwood Interiors");
    EXPECT_EQ(Text("description"), "Plan your furniture");
    EXPECT_EQ(Text("button/label"), "Start planning");
    EXPECT_TRUE(Splash().logo->IsEnabled());
    // Compares addresses: the picture has to show the record's own texture.
    EXPECT_EQ(Splash().logo->GetMainTexture(), record.logo.get());
    // A 4 x 1 logo fits inside its box by its height.
    const Engine::Widget& box = *Splash().logoBox;
    EXPECT_FLOAT_EQ(Splash().logo->height, box.height);
    EXPECT_FLOAT_EQ(Splash().logo->width, 4 * box.height);
    // The height limits the logo only while four box heights are less than the box's width. In a
    // narrower box the two sizes expected above would not hold.
    ASSERT_LT(4 * box.height, box.width) << "the box is wider than the logo's aspect";
    EXPECT_FALSE(Splash().texture->IsEnabled()) << "no splash picture arrived";

    Splash().OnButton();
    EXPECT_FALSE(Splash().IsShown());
}

}  // namespace
