/*
 * Walks a root's widgets in draw order and turns each visible one into a draw item, shared fields
 * first and then whatever the widget itself appends.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"

namespace Engine {

std::vector<UiDrawItem> BuildUiDrawList(const UiRoot& root) {
    std::vector<UiDrawItem> items;
    for (const Widget* widget : root.GetWidgetsInDrawOrder()) {
        if (!widget->IsVisible()) {
            continue;
        }
        UiDrawItem item;
        item.widget = widget;
        item.screenRect = widget->GetScreenRect();
        item.color = widget->GetFinalColor();
        item.pixelScale = root.GetScale();
        if (const std::optional<Rect> clip = widget->GetClipRect()) {
            item.clipRect = root.VirtualToScreen(*clip);
        }
        // Comes last, when the shared fields are filled in; a widget that returns false adds no
        // item.
        if (widget->AppendDrawData(item)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

}  // namespace Engine
