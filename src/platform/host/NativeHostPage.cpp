#include "platform/host/NativeHostPage.h"

#include <string>

#include "platform/log/Log.h"

namespace Engine {

void NativeHostPage::RequestAttributes() {
    Log::Message("NativeHostPage: no hosting page, so no address attributes will arrive");
}

void NativeHostPage::CallFunction(std::string_view function, std::string_view argument) {
    (void)argument;
    Log::Message("NativeHostPage: no hosting page, the script function " + std::string(function) +
                 " is not called");
}

void NativeHostPage::EvaluateScript(std::string_view script) {
    Log::Message("NativeHostPage: no hosting page, the script is not evaluated: " +
                 std::string(script));
}

void NativeHostPage::CloseLoadScreen() {
    Log::Message("NativeHostPage: no hosting page, so no loading screen to close");
}

}  // namespace Engine
