// The gallery window of the shipped screens: at least 16 slots of the current series' scenes,
// the overlay while the gallery downloads, the retry 2 seconds after a failure, and opening a
// scene on a click.

#include "ui/GallerySelector.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/HttpTransfer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "server/Dealer.h"
#include "server/Gallery.h"
#include "ui/MaterialButton.h"
#include "ui/StartScreens.h"

using namespace Ui;

namespace {

// `count` scenes of series 12 ("Room 1" ...) and two of series 13.
std::string GalleryReply(int count) {
    std::string scenes;
    for (int i = 1; i <= count; ++i) {
        scenes += R"({"name":"Room )" + std::to_string(i) + R"(","image":"room)" +
                  std::to_string(i) + R"(.png","sceneID":"G)" + std::to_string(i) +
                  R"(","seriesID":12},)";
    }
    scenes += R"({"name":"Lunde stue","image":"l1.png","sceneID":"L1","seriesID":13},)"
              R"({"name":"Lunde entré","image":"l2.png","sceneID":"L2","seriesID":13})";
    return R"({"success":true,"imagePath":"http://127.0.0.1:9/images/gallery/","scenes":[)" +
           scenes + "]}";
}

class GallerySelectorTest : public ::testing::Test, public Testing::StartScreens {
protected:
    void SetUp() override {
        replies["getSceneGallery.aspx"] = GalleryReply(3);
        Build(1);
        Settle();
        SelectSeries(0);
    }

    [[nodiscard]] GallerySelector& Gallery() { return At<GallerySelector>("gallery"); }
    // Index 0 is series 12 and index 1 is series 13, as the scenes shown after each choice
    // confirm. An index outside the dealer's list makes at() throw.
    void SelectSeries(std::size_t index) {
        Get<Server::Dealer>("server/dealer").data->series.at(index).Set();
    }
    // Counts the gallery downloads since the screens were built, finished or not. Tests that start
    // downloads themselves take a `before` count and compare against it.
    [[nodiscard]] int GalleryRequests() const {
        int count = 0;
        for (const std::string& name : Requests())
            count += name == "getSceneGallery.aspx" ? 1 : 0;
        return count;
    }
    // The slots' usable flags and labels, in order.
    [[nodiscard]] std::vector<std::string> Slots() {
        std::vector<std::string> shown;
        for (const Engine::Ref<MaterialButton>& slot : Gallery().btns) {
            // A slot is usable or unusable as a whole: label and picture must agree with the
            // button, so the button alone can decide whether a name or "-" is reported.
            EXPECT_EQ(slot->label->IsEnabled(), slot->button->IsEnabled());
            EXPECT_EQ(slot->texture->IsEnabled(), slot->button->IsEnabled());
            shown.push_back(slot->button->IsEnabled() ? slot->label->GetText() : "-");
        }
        return shown;
    }
    // Reads the overlay's own flag, so the answer does not depend on whether the objects around it
    // are active.
    [[nodiscard]] bool OverlayShown() {
        return Object("gallery/panel/card/overlay").IsActiveSelf();
    }
    [[nodiscard]] std::string Status() { return Gallery().downloadingLabel->GetText(); }
    // Converts seconds to frames at 60 a second, cut to a whole number: Wait(2.1) settles 126
    // frames.
    void Wait(double seconds) { Settle(static_cast<int>(seconds * 60)); }
};

// Pads the expected names with "-" up to `slots`: three names and 16 slots give three names and 13
// dashes, the form Slots() reports.
std::vector<std::string> Usable(std::vector<std::string> names, std::size_t slots) {
    names.resize(slots, "-");
    return names;
}

TEST_F(GallerySelectorTest, ShowsTheSeriesScenesInAtLeastSixteenSlots) {
    Gallery().Open();
    Settle(2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Slots(), Usable({"ROOM 1", "ROOM 2", "ROOM 3"}, 16));
    EXPECT_EQ(GalleryRequests(), 1) << "the window started the one download";

    SelectSeries(1);
    Gallery().Open();
    Settle(2);
    // Labels show the names in upper case, and not just for ASCII letters: the é of the reply has
    // to come out as É.
    EXPECT_EQ(Slots(), Usable({"LUNDE STUE", "LUNDE ENTRÉ"}, 16));

    Server::Dealer::Series::SetCurrent(nullptr);
    Gallery().Open();
    // Checked without settling first, since the scenes have already arrived and Open() itself
    // refills the slots.
    EXPECT_EQ(Slots(), Usable({}, 16)) << "no series, no scene";
}

TEST_F(GallerySelectorTest, MoreScenesGetMoreSlotsAndFewerDestroyTheSurplus) {
    replies["getSceneGallery.aspx"] = GalleryReply(20);
    // Fetches through the server object before the window opens. Of the 22 scenes in the reply,
    // the 20 of series 12 count here, which is above the minimum of 16.
    Get<Server::Gallery>("server/gallery").Download(world.World(), nullptr);
    Settle(3);
    Gallery().Open();
    EXPECT_EQ(Gallery().btns.size(), 20u);
    EXPECT_EQ(Slots().back(), "ROOM 20");

    // Held as a Ref because it turns false once its object is destroyed. Series 13 has two scenes,
    // so the list falls back to 16 and this twentieth slot is among the four that go.
    const Engine::Ref<MaterialButton> last = Gallery().btns.back();
    SelectSeries(1);
    Gallery().Open();
    EXPECT_EQ(Gallery().btns.size(), 16u);
    Settle(1);
    EXPECT_FALSE(last) << "the four surplus slots are destroyed";
}

TEST_F(GallerySelectorTest, AFailedDownloadIsRetriedEveryTwoSecondsUntilItArrives) {
    replies["getSceneGallery.aspx"] = R"({"success":false,"status":"Gallery offline"})";
    Get<Server::Gallery>("server/gallery").Download(world.World(), nullptr);
    Settle(3);
    // Taken after the failed download, so the counts below cover just what the window requests:
    // one on opening, then one for each retry.
    const int before = GalleryRequests();
    Gallery().Open();
    Settle(2);
    EXPECT_TRUE(OverlayShown());
    // rfind with position 0 matches at the start of the text alone, which makes this a prefix
    // check. The rest of the status is left open and printed on a failure.
    EXPECT_EQ(Status().rfind("Error: ", 0), 0u) << Status();
    EXPECT_EQ(GalleryRequests(), before + 1);

    // Two frames have passed since Open(), so this wait ends at frame 116, short of the 120 that
    // make 2 seconds. The next 0.2 seconds end at frame 128, just past it.
    Wait(1.9);
    EXPECT_EQ(GalleryRequests(), before + 1) << "not before 2 seconds";
    Wait(0.2);
    EXPECT_EQ(GalleryRequests(), before + 2);
    Wait(2.1);
    EXPECT_EQ(GalleryRequests(), before + 3) << "again and again";

    // The window is not told about the new answer. The retry that is already due picks it up, as
    // the fourth request since `before`.
    replies["getSceneGallery.aspx"] = GalleryReply(3);
    Wait(2.1);
    EXPECT_EQ(GalleryRequests(), before + 4);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Slots(), Usable({"ROOM 1", "ROOM 2", "ROOM 3"}, 16));
    // Four seconds would leave room for another retry if the timer were still running.
    Wait(4);
    EXPECT_EQ(GalleryRequests(), before + 4) << "no retry once it arrived";
}

TEST_F(GallerySelectorTest, OpenedDuringTheRunningDownloadItWaitsForThatOne) {
    // Without an entry in `replies` the request stays pending, which keeps the download running
    // until the test completes it by hand.
    replies.erase("getSceneGallery.aspx");
    Server::Gallery& gallery = Get<Server::Gallery>("server/gallery");
    gallery.Download(world.World(), nullptr);
    Settle(2);
    const int before = GalleryRequests();
    Gallery().Open();
    Settle(2);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(Status(), Gallery().downloading.Value());
    client.FindPending("getSceneGallery.aspx")->Complete(200, "OK", GalleryReply(2));
    Settle(3);
    EXPECT_EQ(GalleryRequests(), before) << "no second request";
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Slots(), Usable({"ROOM 1", "ROOM 2"}, 16));
}

TEST_F(GallerySelectorTest, AClickOpensTheSceneAndAFailedOneFetchesTheGalleryAgain) {
    Gallery().Open();
    Settle(2);
    replies["getScene.aspx"] = R"({"success":false,"status":"No scene with the id \"G2\""})";
    // Slot 1 holds the second scene, G2. Click() has to return true, or the rest of the test would
    // check a scene that was not requested.
    ASSERT_TRUE(Gallery().btns[1]->button->Click());
    Settle(2);
    EXPECT_EQ(Requests().back(), "getScene.aspx");
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(Status(), Gallery().downloadSceneFailed.Value());
    // Counted while the failure text is still up, before the 2 seconds that lead to the new
    // gallery download have passed.
    const int before = GalleryRequests();
    Wait(2.1);
    EXPECT_EQ(GalleryRequests(), before + 1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Gallery().IsOpen());

    // sceneData is a string that itself holds JSON, so its inner quotes are escaped.
    replies["getScene.aspx"] =
        R"({"success":true,"sceneData":"{\"seriesID\":12,\"products\":[],\"drivers\":0,\"faders\":0}"})";
    ASSERT_TRUE(Gallery().btns[0]->button->Click());
    // Read straight after the click, before any frame runs: the click itself has to set this text.
    EXPECT_EQ(Status(), Gallery().downloadingScene.Value());
    Settle(3);
    EXPECT_FALSE(Gallery().IsOpen());
    ASSERT_NE(Server::Dealer::Series::GetCurrent(), nullptr);
    EXPECT_EQ(Server::Dealer::Series::GetCurrent()->serieID, 12);
}

}  // namespace
