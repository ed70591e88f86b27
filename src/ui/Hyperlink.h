#pragma once
// A link button: a click opens the text of its dynamic variable as an address in the system's
// browser (a new tab of the browser when the application runs in a web page).

#include "dvar/DVarString.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiPointerHandler.h"

namespace Ui {

class Hyperlink : public Engine::Component, public Engine::UiPointerHandler {
    KORVAN_OBJECT(Hyperlink, Engine::Component)
public:
    Dvar::DVarString url;

    // enabled, url.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void OnClick();
    void OnUiClick() override { OnClick(); }
};

}  // namespace Ui
