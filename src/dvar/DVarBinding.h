#pragma once
// The common part of the components that write one dynamic variable into a widget or object:
// the key, the checks every refresh starts with, and the subscription that refreshes the
// binding on its first frame and after every download of the store.

#include <string>

#include "platform/scene/Component.h"

namespace Dvar {

class DVarBinding : public Engine::Component {
    KORVAN_OBJECT(DVarBinding, Engine::Component)
public:
    ~DVarBinding() override;

    std::string key;

    // enabled, key.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Key set, target present and variable data downloaded; otherwise one warning naming this
    // object and false.
    [[nodiscard]] bool Verify() const;
    // Reads the variable again and writes it into the target.
    virtual void Refresh() = 0;
    // Subscribed to DVar::onDataLoaded: from the first enabling until destruction.
    [[nodiscard]] bool IsSubscribed() const { return dataLoadedListener != 0; }

protected:
    DVarBinding() = default;

    [[nodiscard]] virtual bool HasTarget() const = 0;
    // The warning's text before the object's name.
    [[nodiscard]] virtual const char* MissingTargetWarning() const = 0;
    void WarnMissingTarget() const;
    // Fills an unset target with the matching widget of this object, as an authored binding
    // placed on that widget expects.
    virtual void TakeDefaultTarget() {}

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    int dataLoadedListener = 0;
};

}  // namespace Dvar
