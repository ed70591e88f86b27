/*
 * Each frame, until the shared flag is set, hands that flag and the popup's texts to
 * OneTimeWarning::ShowOnce, which decides when to show them.
 */
#include "ui/ColiWarning.h"

#include "dvar/DVarString.h"
#include "furniture/KorvanProduct.h"
#include "platform/scene/ProcessState.h"
#include "ui/OneTimeWarning.h"

using namespace Dvar;
using namespace Furniture;

namespace Ui {

namespace {

// Back to the start of a run: the once-per-run flag.
const bool processStateRegistered = Engine::ProcessState::Register(&ColiWarning::Reset);

}  // namespace

bool ColiWarning::warned = false;

void ColiWarning::OnFrame() {
    if (warned)
        return;
    if (!product)
        product = GetComponent<KorvanProduct>();
    // The title is the product's key, or an empty DVarString when the object has no KorvanProduct.
    OneTimeWarning::ShowOnce(
        *GetWorld(), warned, product ? product->key : DVarString{},
        DVarString{"WARNING_LORBA_063", "Det er ikke mulight at købe 063 enkeltvis."},
        DVarString{"POPUP_OK", "Ok"});
}

}  // namespace Ui
