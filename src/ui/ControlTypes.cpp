// The small controls and platform switches, registered by name for authored layouts and product
// templates, with the methods their buttons call.

#include <optional>
#include <string>

#include "dvar/DVarParsing.h"
#include "platform/log/Log.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/ActiveIfMesse.h"
#include "ui/ButtonTooltip.h"
#include "ui/CloseExternalLoadScreen.h"
#include "ui/ColiWarning.h"
#include "ui/DeviceToggle.h"
#include "ui/DriverWarning.h"
#include "ui/Hyperlink.h"
#include "ui/MesseDisableAllChildren.h"
#include "ui/MesseTablePlateTarget.h"
#include "ui/NumberInput.h"
#include "ui/PlatformEnabled.h"
#include "ui/ToggleActive.h"
#include "ui/UICameraAdder.h"
#include "ui/UiLayerTypes.h"
#include "ui/VersionLabel.h"

using namespace Dvar;

namespace Ui {

namespace {

// The plus and minus buttons name their step as the call's argument ("1", "-1").
void AddFromLayout(Engine::Object& target, const std::string& argument) {
    // The registry hands over a plain Object. The unchecked cast holds because this function is
    // registered under NumberInput's type only.
    auto& field = static_cast<NumberInput&>(target);
    const std::optional<int> amount = DVarParsing::ParseInt(argument);
    // The argument is authored text, so it may not parse: "-1" gives Add(-1), while text without a
    // number is logged and leaves the field as it was.
    if (!amount) {
        Engine::Log::Warning(
            "NumberInput.Add: the authored amount \"" + argument + "\" is not a whole number",
            &field);
        return;
    }
    field.Add(*amount);
}

// Passes the authored text on unparsed. As above, the cast relies on the registration under
// MesseDisableAllChildren's type.
void DisableAllButFromLayout(Engine::Object& target, const std::string& argument) {
    static_cast<MesseDisableAllChildren&>(target).DisableAllBut(argument);
}

}  // namespace

// Fills two process-wide registries: first the types, then the methods callable on them by name.
// The method names are strings that authored data may refer to, so renaming a C++ method needs no
// layout change while its string stays, but changing the string breaks the layouts that call it.
void RegisterControlTypes() {
    Engine::TypeRegistry& types = Engine::TypeRegistry::Instance();
    types.Register<ButtonTooltip>();
    types.Register<ColiWarning>();
    types.Register<DriverWarning>();
    types.Register<NumberInput>();
    types.Register<VersionLabel>();
    types.Register<Hyperlink>();
    types.Register<UICameraAdder>();
    types.Register<DeviceToggle>();
    types.Register<PlatformEnabled>();
    types.Register<ActiveIfMesse>();
    types.Register<MesseTablePlateTarget>();
    types.Register<ToggleActive>();
    types.Register<MesseDisableAllChildren>();
    types.Register<CloseExternalLoadScreen>();

    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register<ButtonTooltip>("OnClick", &ButtonTooltip::OnClick);
    // Registered through a free function with the type given separately, since Add takes a number
    // and the layout supplies text.
    methods.Register(Engine::TypeOf<NumberInput>(), "Add", &AddFromLayout);
    methods.Register<Hyperlink>("OnClick", &Hyperlink::OnClick);
    methods.Register<ToggleActive>("Set", &ToggleActive::Set);
    methods.Register<ToggleActive>("Toggle", &ToggleActive::Toggle);
    methods.Register<MesseDisableAllChildren>("Execute", &MesseDisableAllChildren::Execute);
    methods.Register(Engine::TypeOf<MesseDisableAllChildren>(), "DisableAllBut",
                     &DisableAllButFromLayout);
    methods.Register<MesseDisableAllChildren>("ToggleAll", &MesseDisableAllChildren::ToggleAll);
}

}  // namespace Ui
