#pragma once
// Fades the alpha of the widget (or panel) on its object from `from` to `to`.

#include "platform/reflect/Ref.h"
#include "platform/ui/Tween.h"

namespace Engine {

class SceneObject;
class Widget;

class TweenAlpha : public Tween {
    KORVAN_OBJECT(TweenAlpha, Tween)
public:
    float from = 1;
    float to = 1;

    // The tween's fields, then from, to.
    void VisitFields(FieldVisitor& visitor) override;

    // Fades `object`'s widget from its current alpha to `alpha` over `duration` seconds, with
    // the object's TweenAlpha (added when it has none), played forward from the start.
    static TweenAlpha& Begin(SceneObject& object, float duration, float alpha);

    // The faded widget's alpha (1 without one).
    [[nodiscard]] float GetValue() const;

protected:
    void OnSample(float value, bool finished) override;

private:
    [[nodiscard]] Widget* GetTarget() const;
    mutable Ref<Widget> target;
    bool missingReported = false;
};

}  // namespace Engine
