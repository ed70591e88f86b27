#pragma once
// The window of the very first start: one button per country the country list offers. Picking
// one switches the texts to that country's language and asks for confirmation; confirming keeps
// the country for later starts and loads the catalogue for it.

#include <string>
#include <vector>

#include "platform/reflect/Ref.h"
#include "ui/WindowBase.h"

namespace Engine {
class Grid;
class Label;
class SceneObject;
}  // namespace Engine

namespace Ui {
class Countries;
class LoadingScreen;
class MaterialButton;
}  // namespace Ui

namespace Ui {

class CountrySelector : public WindowBase {
    KORVAN_OBJECT(CountrySelector, WindowBase)
public:
    Engine::Ref<Countries> countries;
    // Copied once per country, under the template's own parent. Authored as "template".
    Engine::Ref<MaterialButton> buttonTemplate;
    // Holds the country buttons.
    Engine::Ref<Engine::Grid> grid;
    Engine::Ref<LoadingScreen> loadingScreen;
    // The confirmation shown in place of the grid once a country is picked.
    Engine::Ref<Engine::SceneObject> popup;
    Engine::Ref<Engine::Label> popupCountryLabel;
    // The country picked last.
    int countryID = 0;

    // The window's fields, then countries, template, grid, loadingScreen, popup,
    // popupCountryLabel, countryID.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Setup, then the base Open.
    void Open() override;
    // Replaces the buttons of an earlier Setup by one per offered country, in list order.
    void Setup();
    // A country whose language is -1 cannot be chosen: only the popup label changes.
    void OnSelectCountry(int pickedCountryID, int languageID, const std::string& countryName);
    // Keeps the picked country, closes the window and loads the catalogue for it.
    void OnConfirmCountry();
    // Back from the confirmation to the list of countries.
    void OnChooseAgain();
    // Forgets the stored country: the next start asks again.
    void ClearCountry();

    // The buttons the last Setup made.
    [[nodiscard]] const std::vector<Engine::Ref<MaterialButton>>& GetButtons() const {
        return buttons;
    }

private:
    void ShowList(bool list);

    std::vector<Engine::Ref<MaterialButton>> buttons;
};

}  // namespace Ui
