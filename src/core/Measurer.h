#pragma once
// Dimension lines around everything placed in the room: the overall width along the top and the
// bottom, the height (from the floor) at both sides, labelled in centimetres. Its object is laid
// out in millimetres; the furniture layer refreshes it after drops and erases while it shows.

#include <locale>
#include <string>

#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace StandardConfigurator {

class Measurer : public Engine::Component {
    KORVAN_OBJECT(Measurer, Engine::Component)
public:
    // One dimension line: two halves growing from its middle, where the label sits.
    struct Line {
        Engine::Ref<Engine::Sprite> a;
        Engine::Ref<Engine::Sprite> b;
        Engine::Ref<Engine::Label> label;
        Engine::Ref<Engine::SceneObject> container;

        // In millimetres: the halves fill what the gap between them leaves, in whole units of
        // their own scale.
        void SetLength(float totalLength) const;
        void SetActive(bool active) const;
        // Out of line: the references need the complete widget types.
        void VisitFields(Engine::FieldVisitor& visitor);
    };

    // The measurer created last that still exists, or none.
    static Engine::Ref<Measurer> instance;

    Line left;
    Line right;
    Line top;
    Line bottom;
    bool on = false;

    // enabled, left, right, top, bottom.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Toggle();
    void Show();
    void Hide();
    void UpdatePositions();
    // UpdatePositions when a measurer shows; what the furniture layer calls after a change.
    static void Refresh();

    // "80.00 cm" in the user's locale (its decimal separator; two decimals).
    [[nodiscard]] static std::string FormatCentimetres(float centimetres);
    // The locale labels are written in; the user's own unless set (tests and scripted runs fix
    // it).
    static void SetLocale(const std::locale& locale);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void SetLinesActive(bool active);
};

}  // namespace StandardConfigurator
