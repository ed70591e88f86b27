/*
 * Passes the link's text to the host page service, reading it afresh on each click instead of
 * caching it.
 */
#include "ui/Hyperlink.h"

#include "platform/host/HostPageService.h"
#include "platform/reflect/FieldVisitor.h"

namespace Ui {

void Hyperlink::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("url", url);
}

void Hyperlink::OnClick() {
    Engine::HostPageService::Of(*GetWorld()).OpenInNewTab(url.Value());
}

}  // namespace Ui
