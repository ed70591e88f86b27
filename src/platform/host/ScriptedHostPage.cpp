/*
 * Performs none of the requests: each is appended to `calls` with its kind and its own copy of the
 * texts, so a record outlives the string views it was made from.
 */
#include "platform/host/ScriptedHostPage.h"

namespace Engine {

void ScriptedHostPage::RequestAttributes() {
    calls.push_back({HostPageCallKind::RequestAttributes, {}, {}});
}

void ScriptedHostPage::CallFunction(std::string_view function, std::string_view argument) {
    calls.push_back({HostPageCallKind::CallFunction, std::string(function), std::string(argument)});
}

void ScriptedHostPage::EvaluateScript(std::string_view script) {
    calls.push_back({HostPageCallKind::EvaluateScript, std::string(script), {}});
}

void ScriptedHostPage::CloseLoadScreen() {
    calls.push_back({HostPageCallKind::CloseLoadScreen, {}, {}});
}

}  // namespace Engine
