/*
 * On its first frame, writes "v" and the build's version into the label, looking one up if needed.
 */
#include "ui/VersionLabel.h"

#include "KorvanVersion.h"
#include "platform/ui/Label.h"

namespace Ui {

std::string VersionLabel::ApplicationVersion() {
    return kKorvanVersion;
}

void VersionLabel::OnFirstFrame() {
    if (!label)
        label = GetComponent<Engine::Label>();
    if (label)
        label->SetText("v" + ApplicationVersion());
}

}  // namespace Ui
