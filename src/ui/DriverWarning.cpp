#include "ui/DriverWarning.h"

#include "dvar/DVarString.h"
#include "platform/scene/ProcessState.h"
#include "ui/OneTimeWarning.h"

using namespace Dvar;

namespace Ui {

namespace {

// Back to the start of a run: the once-per-run flag.
const bool processStateRegistered = Engine::ProcessState::Register(&DriverWarning::Reset);

}  // namespace

bool DriverWarning::warned = false;

void DriverWarning::OnFrame() {
    OneTimeWarning::ShowOnce(
        *GetWorld(), warned, DVarString{"VELDRIN_DRIVER_929", ""},
        DVarString{"DRIVERINFO", "Husk driver på hvert skab med LED (1 per 6 led)"},
        DVarString{"POPUP_OK", "Ok"});
}

}  // namespace Ui
