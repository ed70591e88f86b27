#pragma once
// The fill-a-span window of the tools bar: the user picks a free stretch of a wall with two
// clicks on it, or types a width, and chooses from the rows of the current series' floor or wall
// modules that fill it, cheapest first; the chosen row is placed as one undo step.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "dvar/DVarString.h"
#include "platform/math/Color.h"
#include "platform/reflect/Ref.h"
#include "ui/SpanFiller.h"
#include "ui/WindowBase.h"

namespace Engine {
class MeshRenderer;
}  // namespace Engine

namespace Ui {

class NumberInput;
class PricelistWindow;

class SpanTool : public WindowBase {
    KORVAN_OBJECT(SpanTool, WindowBase)
public:
    using Kind = SpanFiller::Kind;

    // A stretch of `wall` from `left` to `right`, metres along it.
    struct Span {
        Engine::Ref<StandardConfigurator::Surface> wall;
        float left = 0;
        float right = 0;
        [[nodiscard]] float Width() const { return right - left; }
    };

    // The prices of the modules and the room's order total come from its price list and order.
    Engine::Ref<PricelistWindow> order;
    // The typed width, in centimetres.
    Engine::Ref<NumberInput> width;
    Engine::Ref<Engine::Label> status;
    // The faces of the floor and wall choice, each with its label child "caption"; the chosen one
    // is tinted `onColor` with its caption in `onTextColor`.
    Engine::Ref<Engine::Widget> floorChoice;
    Engine::Ref<Engine::Widget> wallChoice;
    Engine::Color onColor = Engine::Color::Black();
    Engine::Color offColor = Engine::Color::White();
    Engine::Color onTextColor = Engine::Color::White();
    Engine::Color offTextColor = Engine::Color::Black();
    // The proposal copied for each row (kept hidden): its label children "modules" and "price",
    // and a button of its own that places the row.
    Engine::Ref<Engine::Widget> entry;
    // Virtual pixels from one proposal to the next, and how many the window has room for.
    float entryHeight = 54;
    int shownRows = 4;
    // The picked stretch, shown on the wall while the window is open: a 1 x 1 panel.
    Engine::Ref<Engine::MeshRenderer> marker;
    Engine::Color markerColor = Engine::Color::White();
    // How much narrower than the stretch a row may be (metres): clicks are not exact.
    float tolerance = 0.1f;
    // A click this close to the end of its free stretch (metres) means the end.
    float snap = 0.15f;
    // Where wall modules hang: their bottom's height above the floor (metres).
    float hangAt = 1.4f;

    Dvar::DVarString pickFirst{"SPAN_PICK_FIRST",
                               "Click the wall at one end of the stretch, or type a width"};
    Dvar::DVarString pickSecond{"SPAN_PICK_SECOND", "Now click the other end"};
    Dvar::DVarString notFree{"SPAN_NOT_FREE", "That stretch of the wall is not free"};
    Dvar::DVarString noWidth{"SPAN_NO_WIDTH", "Type a width in cm"};
    Dvar::DVarString noStretch{"SPAN_NO_STRETCH", "No wall has a free stretch of {0} cm"};
    Dvar::DVarString noneFits{"SPAN_NONE_FITS", "No rows fit {0} cm"};
    Dvar::DVarString fits{"SPAN_FITS", "Rows for {0} cm, cheapest first"};
    Dvar::DVarString orderTotal{"SPAN_ORDER_TOTAL", "Order total {0}"};
    Dvar::DVarString valuta{"VALUTA", "#,-"};

    // The window's fields, then order, width, status, floorChoice, wallChoice,
    // onColor, offColor, onTextColor, offTextColor, entry, entryHeight, shownRows, marker,
    // markerColor, tolerance, snap, hangAt and the texts.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Opens on a fresh pick, asking for the first click.
    void Open() override;
    // Takes the marker and the proposals away.
    void Close() override;

    // The floor and wall choice: proposes again for a picked span.
    void ChooseFloor();
    void ChooseWall();
    void Choose(Kind chosen);
    [[nodiscard]] Kind GetKind() const { return kind; }

    // A click at `x` along `wall`: the first click of a pick, or its second one, which proposes
    // rows for the free stretch between the two.
    void PickAt(StandardConfigurator::Surface& wall, float x);
    // The width field's button: a span of the typed width in the free stretch nearest where the
    // view's centre meets a wall, else at the left of the first free stretch that is wide enough.
    void UseWidth();
    // Proposes the rows for `span`; false, saying why, when none fits.
    bool Propose(const Span& span);
    // Places the proposal `index` (in the shown order) and closes the window.
    void Place(std::size_t index);

    // The span between two points of `wall` inside one free stretch of its `kind` band, each end
    // snapped to the stretch's end within `snap`; none when not all of it is free.
    [[nodiscard]] std::optional<Span> Between(StandardConfigurator::Surface& wall, float a,
                                              float b) const;
    // The free stretches of `wall` in the band the current kind's modules take.
    [[nodiscard]] std::vector<SpanFiller::Stretch> FreeStretchesOf(
        StandardConfigurator::Surface& wall) const;
    // The room's walls (its upright surfaces that belong to no product), in scene order.
    [[nodiscard]] std::vector<StandardConfigurator::Surface*> Walls() const;

    [[nodiscard]] const std::optional<Span>& GetSpan() const { return span; }
    [[nodiscard]] const std::vector<SpanFiller::Row>& GetRows() const { return rows; }
    // What each shown proposal says: its modules, then its prices.
    [[nodiscard]] std::vector<std::string> ShownProposals() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // The current series' modules of the current kind, priced from the order's price list; taken
    // when the window opens and when the kind changes.
    void LoadModules();
    // The height above the floor the band of the current kind's modules starts and ends (metres).
    [[nodiscard]] std::pair<float, float> Band() const;
    // The wall under the screen point and where along it; none off every wall.
    [[nodiscard]] std::optional<std::pair<StandardConfigurator::Surface*, float>> WallAt(
        glm::vec2 pixel) const;
    void ShowKind();
    void ShowMarker(const std::optional<Span>& shown);
    void ShowRows();
    void ClearRows();
    void Say(const std::string& text);

    Kind kind = Kind::Floor;
    std::vector<SpanFiller::Module> modules;
    // The first click of a pick.
    std::optional<Span> first;
    std::optional<Span> span;
    std::vector<SpanFiller::Row> rows;
    int roomTotal = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> entries;
    // Where the primary press went down: a release near it is a click, else the view was turned.
    std::optional<glm::vec2> pressedAt;
};

}  // namespace Ui
