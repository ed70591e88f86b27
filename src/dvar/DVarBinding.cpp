#include "dvar/DVarBinding.h"

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"

namespace Dvar {

DVarBinding::~DVarBinding() {
    // A binding torn down without its destroyed hook (its world going away) must not stay behind
    // in the static notification.
    Unsubscribe();
}

void DVarBinding::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("key", key);
}

bool DVarBinding::Verify() const {
    if (key.empty()) {
        Engine::Log::Warning("No key set on " + GetObject().name, this);
        return false;
    }
    if (!HasTarget()) {
        WarnMissingTarget();
        return false;
    }
    const DVarContainer* store = DVar::GetContainer();
    if (store == nullptr || !store->data) {
        Engine::Log::Warning("DVar.container.data is null", this);
        return false;
    }
    return true;
}

void DVarBinding::WarnMissingTarget() const {
    Engine::Log::Warning(MissingTargetWarning() + GetObject().name, this);
}

void DVarBinding::OnCreate() {
    TakeDefaultTarget();
}

void DVarBinding::OnEnable() {
    // Removing first keeps one subscription however often the binding is enabled.
    Unsubscribe();
    dataLoadedListener = DVar::onDataLoaded.AddListener([this] { Refresh(); });
}

void DVarBinding::OnFirstFrame() {
    Refresh();
}

void DVarBinding::OnDestroy() {
    Unsubscribe();
}

void DVarBinding::Unsubscribe() {
    if (dataLoadedListener != 0) {
        DVar::onDataLoaded.RemoveListener(dataLoadedListener);
        dataLoadedListener = 0;
    }
}

}  // namespace Dvar
