#pragma once
// Forward declarations of the UI toolkit's types, for headers that only point at them.

namespace Engine {

class AnimationPlayer;
class Atlas;
class Button;
class DragScrollView;
class EventTrigger;
class Font;
class FontFace;
class FontLibrary;
class GlyphAtlas;
class Grid;
class Label;
class Panel;
class Picture;
class ScrollBar;
class ScrollView;
class Slider;
class SpringPosition;
class Sprite;
class Table;
class TextInput;
class Tween;
class TweenAlpha;
class TweenPosition;
class UiEventSystem;
class UiLayoutSystem;
class UiPointerHandler;
class UiRoot;
class Widget;
struct UiDrawItem;

}  // namespace Engine
