#pragma once
// A clipboard of its own that nothing outside the process sees: the scripted input's, so that
// tests and the headless robot can paste.

#include <string>
#include <string_view>

#include "platform/input/Clipboard.h"

namespace Engine {

class MemoryClipboard final : public Clipboard {
public:
    [[nodiscard]] std::string GetText() const override { return text; }
    void SetText(std::string_view value) override { text = value; }

private:
    std::string text;
};

}  // namespace Engine
