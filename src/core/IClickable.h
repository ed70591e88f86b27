#pragma once
// What the pointer router calls on the components of a pressed object.

namespace StandardConfigurator {

class IClickable {
public:
    static constexpr const char* kTypeName = "IClickable";
    virtual ~IClickable() = default;

    // The pointer went down (true) or up (false) on this object.
    virtual void OnPress(bool isDown) = 0;
    // The press ended without a drag.
    virtual void OnClick() = 0;
    // Every frame while a drag of this object is in progress.
    virtual void OnDrag() = 0;
};

}  // namespace StandardConfigurator
