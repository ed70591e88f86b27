#include "ui/DriverWarning.h"

#include "dvar/DVarString.h"
#include "ui/OneTimeWarning.h"

using namespace Dvar;

namespace Ui {

bool DriverWarning::warned = false;

void DriverWarning::OnFrame() {
    OneTimeWarning::ShowOnce(
        *GetWorld(), warned, DVarString{"VELDRIN_DRIVER_929", ""},
        DVarString{"DRIVERINFO", "Husk driver på hvert skab med LED (1 per 6 led)"},
        DVarString{"POPUP_OK", "Ok"});
}

}  // namespace Ui
