#pragma once
// The one registered implementation of an interface that a higher layer provides: the UI
// registers its inspector or popup, and the furniture layer calls it without knowing the UI.

namespace Furniture {

template <class Interface>
class RegisteredInstance {
public:
    // The registered implementation, or none.
    [[nodiscard]] static Interface* GetInstance() { return instance; }
    static void Register(Interface* implementation) { instance = implementation; }
    // Only the registered implementation clears itself; a newer one stays.
    static void Unregister(Interface* implementation) {
        if (instance == implementation)
            instance = nullptr;
    }

private:
    static inline Interface* instance = nullptr;
};

}  // namespace Furniture
