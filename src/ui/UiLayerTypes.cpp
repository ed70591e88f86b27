#include "ui/UiLayerTypes.h"

#include <string>

#include "platform/PlatformTypes.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/Countries.h"
#include "ui/Duplicator.h"
#include "ui/GenericPopup.h"
#include "ui/MaterialButton.h"
#include "ui/ProductInspector.h"
#include "ui/UIDragScrollViewConstrained.h"
#include "ui/UITablePlus.h"
#include "ui/WindowBase.h"

namespace Ui {

namespace {

// CreateCopy returns the copy, which an authored call has no use for.
void CreateCopyFromLayout(Engine::Object& target, const std::string&) {
    (void)static_cast<MaterialButton&>(target).CreateCopy();
}

}  // namespace

void RegisterUiLayerTypes() {
    Engine::RegisterPlatformTypes();
    Engine::TypeRegistry& types = Engine::TypeRegistry::Instance();
    types.Register<Countries>();
    types.Register<WindowBase>();
    types.Register<GenericPopup>();
    types.Register<MaterialButton>();
    types.Register<UITablePlus>();
    types.Register<UIDragScrollViewConstrained>();
    types.Register<ProductInspector>();
    types.Register<Duplicator>();
    RegisterControlTypes();
    RegisterMenuTypes();

    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register<WindowBase>("Open", &WindowBase::Open);
    methods.Register<WindowBase>("Close", &WindowBase::Close);
    methods.Register<WindowBase>("Toggle", &WindowBase::Toggle);
    methods.Register<GenericPopup>("OnOk", &GenericPopup::OnOk);
    methods.Register<GenericPopup>("OnCancel", &GenericPopup::OnCancel);
    methods.Register(Engine::TypeOf<MaterialButton>(), "CreateCopy", &CreateCopyFromLayout);
    methods.Register<UITablePlus>("Reposition", &UITablePlus::Reposition);
}

}  // namespace Ui
