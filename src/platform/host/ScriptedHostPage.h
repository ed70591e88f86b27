#pragma once
// A hosting page for tests and the headless robot: its address is set by code and every call
// the application makes into it is recorded in order.

#include <string>
#include <utility>
#include <vector>

#include "platform/host/HostPage.h"

namespace Engine {

enum class HostPageCallKind { RequestAttributes, CallFunction, EvaluateScript, CloseLoadScreen };

struct HostPageCall {
    HostPageCallKind kind = HostPageCallKind::RequestAttributes;
    // The function name for CallFunction, the script for EvaluateScript; else empty.
    std::string name;
    // The argument of CallFunction; else empty.
    std::string argument;

    friend bool operator==(const HostPageCall&, const HostPageCall&) = default;
};

class ScriptedHostPage final : public HostPage {
public:
    explicit ScriptedHostPage(std::string pageAddress = {}) : address(std::move(pageAddress)) {}

    [[nodiscard]] bool HasPage() const override { return true; }
    [[nodiscard]] std::string GetAddress() const override { return address; }
    void RequestAttributes() override;
    void CallFunction(std::string_view function, std::string_view argument) override;
    void EvaluateScript(std::string_view script) override;
    void CloseLoadScreen() override;

    // Oldest first.
    [[nodiscard]] const std::vector<HostPageCall>& GetCalls() const { return calls; }
    void ClearCalls() { calls.clear(); }

    std::string address;

private:
    std::vector<HostPageCall> calls;
};

}  // namespace Engine
