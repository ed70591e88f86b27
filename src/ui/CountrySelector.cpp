/*
 * Turns the downloaded country list into buttons and leads the user through picking and confirming
 * one. Setup makes the buttons, each click goes to OnSelectCountry, and ShowList swaps the grid
 * for the confirmation popup. From there OnConfirmCountry stores countryID and starts loading, or
 * OnChooseAgain goes back to the grid. The list must have been downloaded before Open, otherwise
 * Setup logs a warning and makes no buttons.
 */
#include "ui/CountrySelector.h"

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "ui/Countries.h"
#include "ui/LoadingScreen.h"
#include "ui/MaterialButton.h"
#include "ui/StoredCountry.h"

using namespace Dvar;

namespace Ui {

void CountrySelector::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("countries", countries);
    visitor("template", buttonTemplate);
    visitor("grid", grid);
    visitor("loadingScreen", loadingScreen);
    visitor("popup", popup);
    visitor("popupCountryLabel", popupCountryLabel);
    visitor("countryID", countryID);
}

void CountrySelector::Open() {
    Setup();
    ShowList(true);
    WindowBase::Open();
}

void CountrySelector::Setup() {
    // Opening the selector again (to change the country) must not list every country twice.
    MaterialButton::RemoveCopies(buttons);
    if (!buttonTemplate || !countries || !countries->data) {
        Engine::Log::Warning(
            "CountrySelector::Setup(): no country list to show; set template and countries, and "
            "download the countries first",
            this);
        return;
    }
    const Engine::Ref<CountrySelector> self(this);
    for (const Countries::Country& country : countries->data->country) {
        if (!country.showOnCountryList) {
            continue;
        }
        MaterialButton* copy = buttonTemplate->CreateCopy();
        if (copy == nullptr) {
            continue;
        }
        copy->GetObject().name = country.name;
        if (copy->label) {
            copy->label->SetText(country.name);
        }
        if (copy->button) {
            // Copied by value, because the click comes after this loop and must not depend on the
            // downloaded list still being there.
            const int id = country.ID;
            const int language = country.languageID;
            const std::string name = country.name;
            copy->button->SetOnClick([self, id, language, name] {
                if (self) {
                    self->OnSelectCountry(id, language, name);
                }
            });
        }
        buttons.emplace_back(copy);
    }
    // After the loop, so that the grid lays out all copies at once.
    if (grid) {
        grid->Reposition();
    }
}

void CountrySelector::OnSelectCountry(int pickedCountryID, int languageID,
                                      const std::string& countryName) {
    if (popupCountryLabel) {
        popupCountryLabel->SetText(countryName);
    }
    // Leaves before countryID changes, so an earlier pick stays in force and the grid stays up.
    if (languageID == -1) {
        return;
    }
    countryID = pickedCountryID;
    Engine::Log::Message("Select country " + std::to_string(pickedCountryID));
    // The language is set before the download, so the texts are fetched for the picked country and
    // the popup can ask in its language.
    if (DVarContainer* container = DVar::GetContainer()) {
        container->languageID = languageID;
        container->Download(*GetWorld(), nullptr);
    }
    ShowList(false);
}

void CountrySelector::OnConfirmCountry() {
    StoredCountry::Set(*GetWorld(), countryID);
    Close();
    if (loadingScreen) {
        loadingScreen->ShowAndLoad();
    }
}

void CountrySelector::OnChooseAgain() {
    ShowList(true);
}

void CountrySelector::ClearCountry() {
    StoredCountry::Clear(*GetWorld());
}

void CountrySelector::ShowList(bool list) {
    // Popup and grid are given opposite states, so that only one of them is on screen.
    if (popup) {
        popup->SetActive(!list);
    }
    if (grid) {
        grid->GetObject().SetActive(list);
    }
}

}  // namespace Ui
