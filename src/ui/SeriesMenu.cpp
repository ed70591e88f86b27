/*
 * Opens either a scene named by the page or a screen of series buttons, and carries out the choice
 * made there. Open picks the path; ShowScreen wires the buttons to OnSelectSeries and
 * OnSelect3DMode. A series choice empties the scene, shows the room and ends in SetSeriesCurrent,
 * either at once or through the coroutine LoadResources when the resource lookup is not built yet.
 * Callbacks that may run later hold a reference to the menu and test it before use.
 */
#include "ui/SeriesMenu.h"

#include "ar/ARButton.h"
#include "ar/ArView.h"
#include "ar/KorvanMarker.h"
#include "core/ResourceLookup.h"
#include "dvar/DVar.h"
#include "dvar/DVarLabel.h"
#include "persistence/SceneLoader.h"
#include "persistence/SerializedScene.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Widget.h"
#include "server/Dealer.h"
#include "server/Extensions.h"
#include "server/Gallery.h"
#include "server/ServerSession.h"
#include "ui/BtnClearScene.h"
#include "ui/DealerPicture.h"
#include "ui/LeftMenu.h"
#include "ui/LoadingScreen.h"
#include "ui/VorlinNav.h"
#include "undo/RuntimeUndo.h"

using namespace Dvar;
using namespace Server;

namespace Ui {

// Button slots may be unset, so each is tested before its handler is dropped.
void SeriesButtons::ClearListeners() {
    for (const Engine::Ref<Engine::Button>& button : buttons) {
        if (button) {
            button->SetOnClick(nullptr);
        }
    }
}

void SeriesButtons::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("container", container);
    visitor("buttons", buttons);
    visitor("label", label);
}

void SeriesMenu::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("dealer", dealer);
    visitor("gallery", gallery);
    visitor("loadingScreen", loadingScreen);
    // The names count from one while the array counts from zero: screens[0] is visited as
    // "screen1". Authored data is matched by these names.
    for (std::size_t i = 0; i < kScreenCount; ++i) {
        visitor(("screen" + std::to_string(i + 1)).c_str(), screens[i]);
    }
    visitor("arCamera", arCamera);
    visitor("logo", logo);
    visitor("logoBox", logoBox);
    visitor("onSeriesChosen", onSeriesChosen);
}

void SeriesMenu::Open() {
    Ostrum::ServerUtilities::ServerSession& session =
        Ostrum::ServerUtilities::ServerSession::Of(*GetWorld());
    // A pending scene id takes precedence: this branch returns before WindowBase::Open, so neither
    // the window nor its series screens are set up.
    if (!session.pageIds.sceneID.empty()) {
        const std::string id = session.pageIds.sceneID;
        // The id is copied and then cleared before loading starts, so a later Open, such as the
        // one behind the Continue button of OnSceneLoadFail, shows the menu instead of trying the
        // same scene again.
        session.pageIds.sceneID.clear();
        const Engine::Ref<SeriesMenu> self(this);
        // The scene's keys resolve through the lookup that a series choice would have built.
        if (!StandardConfigurator::ResourceLookup::Initialized()) {
            StandardConfigurator::ResourceLookup::Initialize();
        }
        Persistence::SceneLoader::LoadFromId(
            *GetWorld(), id,
            [self, id](const std::string& msg) {
                if (self) {
                    self->OnSceneLoadFail(id, msg);
                }
            },
            [self](const Persistence::SerializedScene&) {
                if (!self) {
                    return;
                }
                if (self->loadingScreen) {
                    self->loadingScreen->SetPanelAlpha(0);
                }
                // The reopened room is the user's to go on with, as after a series choice:
                // the scene's series is current.
                self->ShowRoom();
                // This path raises the event directly and does not pass through SetSeriesCurrent,
                // so galleryRequested stays as it was.
                self->onSeriesChosen.Invoke();
            });
        return;
    }
    WindowBase::Open();
    // All screens are hidden first, so at most the one that ShowScreen activates is visible and
    // GetActiveScreen finds that one, or none when there are no series.
    for (SeriesButtons& screen : screens) {
        if (screen.container) {
            screen.container->SetActive(false);
        }
    }
    DealerPicture::Show(logo, dealer && dealer->data ? dealer->data->logo : nullptr, logoBox,
                        DVarTextureScaleMode::Limit);
    const std::size_t count = dealer && dealer->data ? dealer->data->series.size() : 0;
    if (count == 0) {
        Engine::Log::Warning("No series defined in dealer data", this);
    } else {
        if (count > kScreenCount) {
            Engine::Log::Warning("The dealer offers " + std::to_string(count) +
                                     " series; the series menu shows the first " +
                                     std::to_string(kScreenCount),
                                 this);
        }
        std::vector<std::size_t> shown;
        // With eight series this collects the indices 0 to 5, and ShowScreen then uses the sixth
        // screen.
        for (std::size_t i = 0; i < count && i < kScreenCount; ++i) {
            shown.push_back(i);
        }
        ShowScreen(shown);
    }
    Dealer::Series::SetCurrent(nullptr);
}

// Needs between one and kScreenCount indices and a loaded dealer record, which Open has checked;
// an empty list would wrap the subtraction below. For three series it takes screens[2], gives
// buttons 0 to 2 to the series and button 3 to the AR entry.
void SeriesMenu::ShowScreen(const std::vector<std::size_t>& shown) {
    SeriesButtons& screen = screens[shown.size() - 1];
    if (screen.container) {
        screen.container->SetActive(true);
    }
    // Handlers from an earlier opening go first, so a button left unassigned this time does not
    // keep an old action.
    screen.ClearListeners();
    const Engine::Ref<SeriesMenu> self(this);
    const std::vector<Dealer::Series>& series = dealer->data->series;
    for (std::size_t i : shown) {
        if (i < screen.label.size() && screen.label[i]) {
            DVarLabel& name = *screen.label[i];
            // The series key is also the key of its name; a missing name shows the key.
            if (name.label) {
                name.label->SetText(series[i].key);
            }
            name.key = series[i].key;
            name.LoadText();
        }
        if (i < screen.buttons.size() && screen.buttons[i]) {
            // The handler keeps the index and not the series, so OnSelectSeries checks it again
            // against the record as it is at the click.
            screen.buttons[i]->SetOnClick([self, i] {
                if (self) {
                    self->OnSelectSeries(i);
                }
            });
        }
    }
    if (shown.size() < screen.buttons.size() && screen.buttons[shown.size()]) {
        screen.buttons[shown.size()]->SetOnClick([self] {
            if (self) {
                self->OnSelect3DMode();
            }
        });
    } else {
        Engine::Log::Warning("SeriesMenu: screen" + std::to_string(shown.size()) +
                                 " has no button for the AR entry after its series",
                             this);
    }
}

const SeriesButtons* SeriesMenu::GetActiveScreen() const {
    for (const SeriesButtons& screen : screens) {
        if (screen.container && screen.container->IsActiveSelf()) {
            return &screen;
        }
    }
    return nullptr;
}

void SeriesMenu::Close() {
    WindowBase::Close();
}

// Shared by a series choice and a reopened scene: leaves AR and brings back the two menus that
// OnSelect3DMode hides. Either menu may be absent.
void SeriesMenu::ShowRoom() {
    Ar::ArView::ShowRoom(Ar::ArView::FindArCamera(*GetWorld(), arCamera.Get()));
    Ar::ARButton::SetArOn(false);
    if (LeftMenu* menu = LeftMenu::GetInstance()) {
        menu->Show();
    }
    if (VorlinNav* nav = VorlinNav::GetInstance()) {
        nav->Show();
    }
}

// An index outside the record does nothing, and the scene stays untouched. Otherwise the room is
// emptied before the new series becomes current.
void SeriesMenu::OnSelectSeries(std::size_t index) {
    if (!dealer || !dealer->data || index >= dealer->data->series.size()) {
        return;
    }
    StandardConfigurator::RuntimeUndo::ClearHistory(true, true);
    BtnClearScene::ClearAll();
    ShowRoom();
    Ar::KorvanMarker::SetActiveMarkers(dealer->data->series[index].serieID);
    // Building the lookup is left to LoadResources, which also closes the window and sets the
    // series; returning here keeps both from happening twice.
    if (!StandardConfigurator::ResourceLookup::Initialized()) {
        (void)Ostrum::ServerUtilities::Extensions::RunTask(*GetWorld(), LoadResources(index));
        return;
    }
    if (loadingScreen) {
        loadingScreen->SetPanelAlpha(0);
    }
    Close();
    SetSeriesCurrent(index);
}

// The last step of both ways to choose a series. Set runs before the event, so listeners find the
// choice already made.
void SeriesMenu::SetSeriesCurrent(std::size_t index) {
    if (!dealer || !dealer->data || index >= dealer->data->series.size()) {
        return;
    }
    dealer->data->series[index].Set();
    // The gallery is fetched once, after the first choice; the catalogue of products may have
    // been looked up long before, at start.
    if (!galleryRequested && gallery) {
        // Marked before the download starts, so another choice made meanwhile does not request the
        // gallery again.
        galleryRequested = true;
        gallery->Download(*GetWorld(), nullptr);
    }
    onSeriesChosen.Invoke();
}

Engine::Task SeriesMenu::LoadResources(std::size_t index) {
    const Engine::Ref<SeriesMenu> self(this);
    Close();
    if (loadingScreen) {
        loadingScreen->SetStatus(DVarString{"LOADING_PRODUCTS", "Loading products"});
    }
    // The wait hands control back to the main loop, which lets the loading status appear before
    // the lookup is built.
    co_await Engine::Seconds(0.3);
    // The menu may be destroyed during the wait, so no member may be touched before this test.
    if (!self) {
        co_return;
    }
    StandardConfigurator::ResourceLookup::Initialize();
    // The index is checked again inside, since the dealer's record may have changed during the
    // wait.
    SetSeriesCurrent(index);
    if (loadingScreen) {
        loadingScreen->SetPanelAlpha(0);
    }
}

// The counterpart of ShowRoom: the scene is emptied too, but AR goes on and both menus are hidden.
// No series becomes current and onSeriesChosen is not raised.
void SeriesMenu::OnSelect3DMode() {
    StandardConfigurator::RuntimeUndo::ClearHistory(true, true);
    BtnClearScene::ClearAll();
    Engine::SceneObject* camera = Ar::ArView::FindArCamera(*GetWorld(), arCamera.Get());
    Ar::ArView::InitializeTracking(camera);
    Ar::ArView::ShowAr(camera);
    Ar::ARButton::SetArOn(true);
    if (loadingScreen) {
        loadingScreen->SetPanelAlpha(0);
    }
    if (LeftMenu* menu = LeftMenu::GetInstance()) {
        menu->Hide();
    }
    if (VorlinNav* nav = VorlinNav::GetInstance()) {
        nav->Hide();
    }
    Ar::KorvanMarker::SetActiveMarkers(-1);
    Close();
    Dealer::Series::SetCurrent(nullptr);
}

// Without a loading screen the failure is only logged. Otherwise the error stays up with a
// Continue button, which leads to the menu because Open has already cleared the id.
void SeriesMenu::OnSceneLoadFail(const std::string& id, const std::string& msg) {
    Engine::Log::Warning("Load sceneID " + id + " failed with message: " + msg, this);
    if (!loadingScreen) {
        return;
    }
    loadingScreen->SetStatus(DVarString{"COULD_NOT_FIND_SCENEID", "Error, couldn't find sceneID"});
    const Engine::Ref<SeriesMenu> self(this);
    loadingScreen->SetCustomButton(DVarString{"CONTINUE", "Continue"}, [self] {
        if (self) {
            self->Open();
        }
    });
}

}  // namespace Ui
