/*
 * Hands the UI component and asset types, one by one, to the shared TypeRegistry instance. The
 * list is written out by hand, so a new type is registered here only once it has its own line and
 * its header is included.
 */
#include "platform/ui/UiTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragScrollView.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Font.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpringPosition.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UiRoot.h"

namespace Engine {

// Each type is passed as a template argument alone, with no object created here, so its name must
// already be declared by the headers above.
void RegisterUiTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<UiRoot>();
    registry.Register<Widget>();
    registry.Register<Panel>();
    registry.Register<Label>();
    registry.Register<Sprite>();
    registry.Register<Picture>();
    registry.Register<Button>();
    registry.Register<EventTrigger>();
    registry.Register<ScrollView>();
    registry.Register<DragScrollView>();
    registry.Register<Slider>();
    registry.Register<ScrollBar>();
    registry.Register<TextInput>();
    // LayoutGroup has no include of its own and comes in through the other headers, as do Widget
    // and Tween; dropping an include can therefore break more than one line.
    registry.Register<LayoutGroup>();
    registry.Register<Grid>();
    registry.Register<Table>();
    registry.Register<Tween>();
    registry.Register<TweenAlpha>();
    registry.Register<TweenPosition>();
    registry.Register<SpringPosition>();
    registry.Register<AnimationPlayer>();
    registry.Register<Font>();
    registry.Register<Atlas>();
}

}  // namespace Engine
