/*
 * Copies the dealer's record into a panel's pictures and texts and shows or hides the whole
 * through the panel's alpha. That alpha is the only shown state, so IsShown reads it back instead
 * of a flag.
 */
#include "ui/DealerSplash.h"

#include <string>

#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "server/Dealer.h"
#include "ui/DealerPicture.h"
#include "ui/SetLabelText.h"

using namespace Dvar;
using namespace Server;

namespace Ui {

void DealerSplash::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("dealer", dealer);
    visitor("panel", panel);
    visitor("logo", logo);
    visitor("texture", texture);
    visitor("logoBox", logoBox);
    visitor("textureBox", textureBox);
    visitor("header", header);
    visitor("description", description);
    visitor("buttonText", buttonText);
}

void DealerSplash::OnCreate() {
    if (logo) {
        logo->SetEnabled(false);
    }
    if (texture) {
        texture->SetEnabled(false);
    }
}

void DealerSplash::Open() {
    // Each test reads through the one before it, so the order matters. Returning here leaves the
    // panel's alpha as it was.
    if (!dealer || !dealer->data || !dealer->data->splashEnabled) {
        return;
    }
    const DealerData& data = *dealer->data;
    DealerPicture::Show(logo, data.logo, logoBox, DVarTextureScaleMode::Limit);
    DealerPicture::Show(texture, data.splashImage, textureBox, DVarTextureScaleMode::Fill);
    SetLabelText(header, data.splashHeader);
    SetLabelText(description, data.splashText);
    SetLabelText(buttonText, data.splashButton);
    // Comes last, so the panel appears with its pictures and texts already set.
    if (panel) {
        panel->SetAlpha(1);
    }
}

void DealerSplash::Close() {
    if (panel) {
        panel->SetAlpha(0);
    }
}

void DealerSplash::OnButton() {
    Close();
}

// Without a panel the splash counts as not shown.
bool DealerSplash::IsShown() const {
    return panel && panel->GetAlpha() > 0;
}

}  // namespace Ui
