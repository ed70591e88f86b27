/*
 * Builds the series menu from the dealer's record and acts on the choice. Setup drops the old
 * buttons, shows the logo and makes one button per series, each remembering its index.
 * OnSelectSeries looks that index up again, makes the series current, and then clears the way to
 * the room before onSeriesChosen is raised. Setup needs the dealer's data downloaded first, else
 * the list stays empty.
 */
#include "ui/DealerSeriesList.h"

#include <string>

#include "dvar/DVar.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "server/Dealer.h"
#include "server/Gallery.h"
#include "ui/DealerPicture.h"
#include "ui/LoadingScreen.h"
#include "ui/MaterialButton.h"
#include "ui/WindowBase.h"

using namespace Dvar;
using namespace Server;

namespace Ui {

void DealerSeriesList::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("dealer", dealer);
    visitor("gallery", gallery);
    visitor("loadingScreen", loadingScreen);
    visitor("window", window);
    visitor("template", buttonTemplate);
    visitor("grid", grid);
    visitor("logo", logo);
    visitor("logoBox", logoBox);
    visitor("onSeriesChosen", onSeriesChosen);
}

WindowBase* DealerSeriesList::GetWindow() const {
    return window ? window.Get() : GetObject().GetComponent<WindowBase>();
}

void DealerSeriesList::Setup() {
    MaterialButton::RemoveCopies(buttons);
    if (!buttonTemplate || !dealer) {
        Engine::Log::Warning(
            "DealerSeriesList::Setup(): set template and dealer, so the series can be listed",
            this);
        return;
    }
    // Comes before the check for series, so the logo is updated even when there is no record; the
    // null image then hides it.
    DealerPicture::Show(logo, dealer->data ? dealer->data->logo : nullptr, logoBox,
                        DVarTextureScaleMode::Limit);
    if (!dealer->data || dealer->data->series.empty()) {
        Engine::Log::Warning("No series defined in dealer data", this);
        return;
    }
    const Engine::Ref<DealerSeriesList> self(this);
    const std::vector<Dealer::Series>& series = dealer->data->series;
    for (std::size_t i = 0; i < series.size(); ++i) {
        MaterialButton* copy = buttonTemplate->CreateCopy();
        if (copy == nullptr) {
            continue;
        }
        copy->GetObject().name = series[i].key;
        if (copy->label) {
            // The series key is also the key of its name; a missing name shows the key.
            copy->label->SetText(DVar::GetString(series[i].key, series[i].key));
        }
        if (copy->button) {
            // Only the index is captured, so no reference into the record is held until the click.
            copy->button->SetOnClick([self, i] {
                if (self) {
                    self->OnSelectSeries(i);
                }
            });
        }
        buttons.emplace_back(copy);
    }
    if (grid) {
        grid->Reposition();
    }
}

void DealerSeriesList::OnSelectSeries(std::size_t index) {
    // The record may have been replaced by a shorter one since Setup: with two series left, index
    // 2 is refused.
    if (!dealer || !dealer->data || index >= dealer->data->series.size()) {
        return;
    }
    dealer->data->series[index].Set();
    // The flag is set before the download starts, so a second choice does not request the gallery
    // again. With no gallery set it stays false.
    if (!galleryRequested && gallery) {
        galleryRequested = true;
        gallery->Download(*GetWorld(), nullptr);
    }
    if (loadingScreen) {
        loadingScreen->SetPanelAlpha(0);
    }
    if (WindowBase* menu = GetWindow()) {
        menu->Close();
    }
    onSeriesChosen.Invoke();
}

}  // namespace Ui
