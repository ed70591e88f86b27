#pragma once
// The web page the configurator runs in, seen from inside: its address, its script functions,
// its loading screen. What the page sends (its address attributes, or that it gave up) arrives
// between frames through the exported functions KorvanGetAttributes and
// KorvanGetAttributesTimeout and is handed to the application at the next frame's start.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostPage.h"

namespace Engine {

class HostPageService;

class BrowserHostPage final : public HostPage {
public:
    // The page's own functions this calls: the loading screen's closer and the one that asks
    // the page for its attributes (the page answers later, or gives up).
    static constexpr std::string_view closeLoadScreenFunction = "KorvanCloseLoadScreen";
    static constexpr std::string_view requestAttributesFunction = "KorvanRequestAttributes";

    [[nodiscard]] bool HasPage() const override { return true; }
    [[nodiscard]] std::string GetAddress() const override;
    void RequestAttributes() override;
    void CallFunction(std::string_view function, std::string_view argument) override;
    void EvaluateScript(std::string_view script) override;
    void CloseLoadScreen() override;

    // Page to application, kept until the next frame.
    void ReceiveAttributes(std::string param);
    void ReceiveTimeout(std::string id);
    // Hands what arrived to `service`, in arrival order.
    void Deliver(HostPageService& service);

private:
    struct Arrival {
        bool timeout = false;
        std::string text;
    };
    std::vector<Arrival> arrivals;
};

}  // namespace Engine
