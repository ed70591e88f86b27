#include "platform/host/HostPage.h"

#include <string>

#include "platform/host/HostPageService.h"

namespace Engine {

void HostPage::OpenInNewTab(std::string_view link) {
    EvaluateScript("window.open(" + HostPageService::ScriptStringLiteral(link) + ", \"_blank\")");
}

}  // namespace Engine
