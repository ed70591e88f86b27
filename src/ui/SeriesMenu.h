#pragma once
// The first screen after start-up: one button per series the dealer offers, laid out by one of
// six screens for one to six series, with the AR entry right after the last series. Choosing a
// series empties the room and fills the left product menu; a scene named by the page address
// is opened instead of the menu.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "dvar/DVarString.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Fwd.h"
#include "ui/WindowBase.h"

namespace Dvar {
class DVarLabel;
}  // namespace Dvar

namespace Server {
class Dealer;
class Gallery;
}  // namespace Server

namespace Ui {
class LoadingScreen;
}  // namespace Ui

namespace Ui {

// One screen of series buttons: for n series at least n + 1 buttons, the series' first, then
// the AR entry.
struct SeriesButtons {
    // Active only while the screen is in use.
    Engine::Ref<Engine::SceneObject> container;
    std::vector<Engine::Ref<Engine::Button>> buttons;
    // The series' names, one per series button.
    std::vector<Engine::Ref<Dvar::DVarLabel>> label;

    void ClearListeners();

    void VisitFields(Engine::FieldVisitor& visitor);
};

class SeriesMenu : public WindowBase {
    KORVAN_OBJECT(SeriesMenu, WindowBase)
public:
    static constexpr std::size_t kScreenCount = 6;

    Engine::Ref<Server::Dealer> dealer;
    Engine::Ref<Server::Gallery> gallery;
    Engine::Ref<LoadingScreen> loadingScreen;
    // Authored as screen1 ... screen6, for 1 ... 6 series.
    std::array<SeriesButtons, kScreenCount> screens;
    // The AR camera's object; the AR camera's (ArCamera) when not authored.
    Engine::Ref<Engine::SceneObject> arCamera;
    // The dealer's logo, fitted into its box; hidden while the dealer has none.
    Engine::Ref<Engine::Picture> logo;
    Engine::Ref<Engine::Widget> logoBox;
    // Raised once a series was chosen, or a scene named by the page opened, and the room is
    // shown.
    Engine::AuthoredEvent<> onSeriesChosen;

    // The window's fields, dealer, gallery, loadingScreen, screen1 ... screen6,
    // arCamera, logo, logoBox, onSeriesChosen.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Open() override;
    void Close() override;

    // The index-th series of the dealer's record.
    void OnSelectSeries(std::size_t index);
    // The AR entry: an empty scene shown on the generic markers, without a series.
    void OnSelect3DMode();
    void OnSceneLoadFail(const std::string& id, const std::string& msg);
    Engine::Task LoadResources(std::size_t index);

    // The screen in use, or none (no series).
    [[nodiscard]] const SeriesButtons* GetActiveScreen() const;

private:
    void ShowScreen(const std::vector<std::size_t>& shown);
    void SetSeriesCurrent(std::size_t index);
    void ShowRoom();

    bool galleryRequested = false;
};

}  // namespace Ui
