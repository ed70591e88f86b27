#pragma once
// A plain series menu: one button per series of the dealer's record, named by the series' text.
// Choosing one makes it the current series, hides the loading screen and closes the window,
// leaving the room to the user; the first choice also fetches the scene gallery.

#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace Engine {
class Grid;
class Picture;
class Widget;
}  // namespace Engine

namespace Server {
class Dealer;
class Gallery;
}  // namespace Server

namespace Ui {
class LoadingScreen;
class MaterialButton;
class WindowBase;
}  // namespace Ui

namespace Ui {

class DealerSeriesList : public Engine::Component {
    KORVAN_OBJECT(DealerSeriesList, Engine::Component)
public:
    Engine::Ref<Server::Dealer> dealer;
    Engine::Ref<Server::Gallery> gallery;
    Engine::Ref<LoadingScreen> loadingScreen;
    // None: the window on this object.
    Engine::Ref<WindowBase> window;
    // Copied once per series, under the template's own parent. Authored as "template".
    Engine::Ref<MaterialButton> buttonTemplate;
    Engine::Ref<Engine::Grid> grid;
    // The dealer's logo, fitted into its box; hidden while the dealer has none.
    Engine::Ref<Engine::Picture> logo;
    Engine::Ref<Engine::Widget> logoBox;
    // Raised after a series was chosen and the window closed.
    Engine::AuthoredEvent<> onSeriesChosen;

    // enabled, dealer, gallery, loadingScreen, window, template, grid, logo, logoBox,
    // onSeriesChosen.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Replaces the buttons by one per series of the dealer's record, in record order, and shows
    // the dealer's logo.
    void Setup();
    // The index-th series of the dealer's record.
    void OnSelectSeries(std::size_t index);

    [[nodiscard]] const std::vector<Engine::Ref<MaterialButton>>& GetButtons() const {
        return buttons;
    }

private:
    [[nodiscard]] WindowBase* GetWindow() const;

    std::vector<Engine::Ref<MaterialButton>> buttons;
    bool galleryRequested = false;
};

}  // namespace Ui
