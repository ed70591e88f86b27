#pragma once
// The screen's one-button message popup as the furniture layer reaches it: the UI's popup
// implements this and registers itself.

#include <string>

#include "furniture/RegisteredInstance.h"

namespace Furniture {

class MessagePopup : public RegisteredInstance<MessagePopup> {
public:
    virtual ~MessagePopup() = default;

    // Shows the texts with an OK button that only closes the popup.
    virtual void ShowMessage(const std::string& title, const std::string& text,
                             const std::string& ok) = 0;
};

}  // namespace Furniture
