#pragma once
// Marks where the web page's own loading screen is closed: when created, it tells the hosting
// page that the application runs. Phones and tablets have no such page and do nothing.

#include "platform/scene/Component.h"

namespace Ui {

class CloseExternalLoadScreen : public Engine::Component {
    KORVAN_OBJECT(CloseExternalLoadScreen, Engine::Component)

protected:
    void OnCreate() override;
};

}  // namespace Ui
