#pragma once
// The hosting page of a run without one: an empty address, no attributes, and script calls that
// only leave a message in the log.

#include "platform/host/HostPage.h"

namespace Engine {

class NativeHostPage final : public HostPage {
public:
    [[nodiscard]] bool HasPage() const override { return false; }
    [[nodiscard]] std::string GetAddress() const override { return {}; }
    void RequestAttributes() override;
    void CallFunction(std::string_view function, std::string_view argument) override;
    void EvaluateScript(std::string_view script) override;
    void CloseLoadScreen() override;
};

}  // namespace Engine
