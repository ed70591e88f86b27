#include "core/Measurer.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "core/DeviceLocale.h"
#include "core/Product.h"
#include "platform/math/Bounds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace StandardConfigurator {

Engine::Ref<Measurer> Measurer::instance;

namespace {

// The side lines stand this far outside the box, the top line this far above it (millimetres).
constexpr float kLineGap = 160;
// 1 cm in front of the front face, so the lines are not hidden in the products.
constexpr float kFrontGap = 0.01f;
constexpr int kDecimals = 2;
constexpr float kRoundingSlack = 1e-3f;

}  // namespace

void Measurer::Line::SetLength(float totalLength) const {
    if (!a || !b)
        return;
    const float gap =
        glm::distance(a->GetTransform().localPosition, b->GetTransform().localPosition);
    // Shorter than the gap the label leaves: no line, rather than halves of negative width.
    const float half = std::max(0.0f, (totalLength - gap) / 2);
    // 0.8 m is 799.99994 mm in floats; that must not cost the line a whole unit.
    const auto whole = [](float units) { return std::trunc(units + kRoundingSlack); };
    a->SetWidth(whole(half / a->GetTransform().localScale.x));
    b->SetWidth(whole(half / b->GetTransform().localScale.x));
}

void Measurer::Line::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("a", a);
    visitor("b", b);
    visitor("label", label);
    visitor("container", container);
}

void Measurer::Line::SetActive(bool active) const {
    if (container)
        container->SetActive(active);
}

void Measurer::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("left", left);
    visitor("right", right);
    visitor("top", top);
    visitor("bottom", bottom);
}

void Measurer::OnCreate() {
    instance = this;
}

void Measurer::OnFirstFrame() {
    Hide();
}

void Measurer::Toggle() {
    if (on)
        Hide();
    else
        Show();
}

void Measurer::Show() {
    on = true;
    // Measured last: with nothing in the room the lines stay hidden.
    SetLinesActive(true);
    UpdatePositions();
}

void Measurer::Hide() {
    SetLinesActive(false);
    on = false;
}

void Measurer::Refresh() {
    if (Measurer* shown = instance.Get(); shown != nullptr && shown->on)
        shown->UpdatePositions();
}

void Measurer::SetLinesActive(bool active) {
    for (const Line* line : {&left, &right, &top, &bottom})
        line->SetActive(active);
}

void Measurer::UpdatePositions() {
    Engine::Bounds box = Engine::Bounds::Empty();
    for (Product* product : Product::All()) {
        if (!product->GetObject().IsActiveInHierarchy())
            continue;
        for (const Engine::MeshRenderer* renderer :
             product->GetObject().GetComponentsInChildren<Engine::MeshRenderer>())
            box.Encapsulate(renderer->GetBounds());
    }
    if (box.IsEmpty()) {
        SetLinesActive(false);
        return;
    }
    // Heights are measured from the floor, also for what hangs on a wall.
    box.Encapsulate(glm::vec3(box.center.x, 0, box.center.z));
    const glm::vec3 s = box.Size() * 1000.0f;
    GetTransform().SetPosition({box.center.x, 0, box.Min().z + kFrontGap});

    const auto place = [](const Line& line, const glm::vec3& position) {
        if (line.container)
            line.container->transform.SetLocalPosition(position);
    };
    place(top, {0, s.y + kLineGap, 0});
    place(left, {-kLineGap - s.x / 2, s.y / 2, 0});
    place(right, {s.x / 2 + kLineGap, s.y / 2, 0});
    place(bottom, {0, 0.01f, -s.z});
    top.SetLength(s.x);
    bottom.SetLength(s.x);
    left.SetLength(s.y);
    right.SetLength(s.y);

    const std::string width = FormatCentimetres(box.Size().x * 100);
    const std::string height = FormatCentimetres(box.Size().y * 100);
    for (const auto& [line, text] : {std::pair{&top, width}, std::pair{&bottom, width},
                                     std::pair{&left, height}, std::pair{&right, height}}) {
        if (line->label)
            line->label->SetText(text);
    }
    SetLinesActive(true);
}

std::string Measurer::FormatCentimetres(float centimetres) {
    // Only the separator is the locale's: its grouping would put a thousands mark into a
    // room-sized width.
    const char separator = std::use_facet<std::numpunct<char>>(DeviceLocale::Get()).decimal_point();
    std::ostringstream plain;
    plain.imbue(std::locale::classic());
    plain << std::fixed << std::setprecision(kDecimals) << centimetres;
    std::string number = plain.str();
    if (const std::size_t dot = number.find('.'); dot != std::string::npos)
        number[dot] = separator;
    return number + " cm";
}

void Measurer::SetLocale(const std::locale& locale) {
    DeviceLocale::Set(locale);
}

}  // namespace StandardConfigurator
