/*
 * Lets the user choose a free stretch of wall, by two clicks or by typing a width, and lists the
 * module rows that fill it. PickAt, UseWidth and Choose all lead to Propose, which stores the
 * stretch, moves the marker and rebuilds the list; clicking a listed row runs Place, which also
 * closes the window. `kind` and `modules` determine the height band in which a stretch counts as
 * free, so modules must be reloaded before any stretch is tested. Positions along a wall are in
 * metres in that wall's own coordinates.
 */
#include "ui/SpanTool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ClickManager.h"
#include "core/ResourceLookup.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Widget.h"
#include "pricing/PriceFormat.h"
#include "pricing/Pricelist.h"
#include "server/DealerData.h"
#include "ui/FilledText.h"
#include "ui/ListEntries.h"
#include "ui/NumberInput.h"
#include "ui/PricelistWindow.h"

using namespace Furniture;
using namespace StandardConfigurator;

namespace Ui {

namespace {

// Below this (metres) two points of a wall are the same point.
constexpr float kSame = 1e-3f;
// The sine of the steepest tilt a wall's face may have.
constexpr float kUpright = 0.1f;
// Keeps the marker in front of the wall's plaster and behind what stands against it.
constexpr float kMarkerLift = 0.004f;

// "2 × Lunde wall cabinet 60 cm + Nordvik cabinet 40 cm": a row reads widest first, so equal
// modules stand together.
std::string ModulesText(const SpanFiller::Row& row) {
    std::string text;
    for (std::size_t i = 0; i < row.modules.size();) {
        std::size_t same = i;
        while (same < row.modules.size() && row.modules[same].source == row.modules[i].source)
            ++same;
        const std::size_t count = same - i;
        if (!text.empty())
            text += " + ";
        if (count > 1)
            text += std::to_string(count) + " × ";
        text += row.modules[i].source ? row.modules[i].source->key.Value() : std::string();
        i = same;
    }
    return text;
}

// Rounds to the nearest whole centimetre: 1.996 m reads "200".
std::string Centimetres(float metres) {
    return std::to_string(static_cast<int>(std::lround(metres * 100.0f)));
}

}  // namespace

// The picked points, the proposed rows and the list entries are not visited, as they belong to a
// single use of the window.
void SpanTool::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("order", order);
    visitor("width", width);
    visitor("status", status);
    visitor("floorChoice", floorChoice);
    visitor("wallChoice", wallChoice);
    visitor("onColor", onColor);
    visitor("offColor", offColor);
    visitor("onTextColor", onTextColor);
    visitor("offTextColor", offTextColor);
    visitor("entry", entry);
    visitor("entryHeight", entryHeight);
    visitor("shownRows", shownRows);
    visitor("marker", marker);
    visitor("markerColor", markerColor);
    visitor("tolerance", tolerance);
    visitor("snap", snap);
    visitor("hangAt", hangAt);
    visitor("pickFirst", pickFirst);
    visitor("pickSecond", pickSecond);
    visitor("notFree", notFree);
    visitor("noWidth", noWidth);
    visitor("noStretch", noStretch);
    visitor("noneFits", noneFits);
    visitor("fits", fits);
    visitor("orderTotal", orderTotal);
    visitor("valuta", valuta);
}

void SpanTool::OnFirstFrame() {
    WindowBase::OnFirstFrame();
    // The authored entry serves only as the pattern that ShowRows copies, so it is kept hidden.
    if (entry)
        entry->GetObject().SetActive(false);
    ShowMarker(std::nullopt);
    ShowKind();
}

void SpanTool::Open() {
    WindowBase::Open();
    // Loaded on each opening, because the current series or its prices may have changed since the
    // last one. The chosen kind is kept.
    LoadModules();
    first.reset();
    span.reset();
    ClearRows();
    ShowMarker(std::nullopt);
    ShowKind();
    Say(pickFirst.Value());
}

void SpanTool::Close() {
    first.reset();
    span.reset();
    // Forgets a press still held down, so its release after a reopening is not taken for a click.
    pressedAt.reset();
    ClearRows();
    ShowMarker(std::nullopt);
    WindowBase::Close();
}

void SpanTool::ChooseFloor() {
    Choose(Kind::Floor);
}

void SpanTool::ChooseWall() {
    Choose(Kind::Wall);
}

// The kind must be set before LoadModules, which filters by it, and the modules loaded before
// Between, whose band depends on their heights. A stretch already picked is tested again and gets
// new proposals if it is still free; a lone first point is dropped.
void SpanTool::Choose(Kind chosen) {
    kind = chosen;
    LoadModules();
    ShowKind();
    first.reset();
    // The band changes with the kind, so what was free may not be now.
    if (span && span->wall) {
        const Span picked = *span;
        if (const std::optional<Span> again = Between(*picked.wall, picked.left, picked.right)) {
            Propose(*again);
            return;
        }
        span.reset();
        ClearRows();
        ShowMarker(std::nullopt);
        Say(notFree.Value());
        return;
    }
    Say(pickFirst.Value());
}

// Surfaces that belong to a product are left out, so only those of the room itself remain. The
// forward direction's y is the sine of the tilt, so the limit of 0.1 admits just under 6 degrees.
std::vector<Surface*> SpanTool::Walls() const {
    std::vector<Surface*> walls;
    if (GetWorld() == nullptr)
        return walls;
    for (Surface* surface : GetWorld()->FindAll<Surface>()) {
        // Upright, unlike the floor and table tops.
        const bool upright = std::fabs(surface->GetObject().transform.Forward().y) < kUpright;
        if (!surface->product && upright && surface->GetObject().IsActiveInHierarchy())
            walls.push_back(surface);
    }
    return walls;
}

// Without a current series the list ends up empty, and keys that do not resolve are skipped.
void SpanTool::LoadModules() {
    std::vector<KorvanProduct*> templates;
    if (const Server::DealerData::Series* series = Server::DealerData::Series::GetCurrent()) {
        for (const Server::DealerData::Category& category : series->categories) {
            for (const Server::DealerData::Product& entry : category.products) {
                KorvanProduct* product = nullptr;
                // A product listed in several categories must enter once, otherwise the search
                // would propose the same row several times.
                if (ResourceLookup::TryGetReference(entry.key, product) && product != nullptr &&
                    std::find(templates.begin(), templates.end(), product) == templates.end())
                    templates.push_back(product);
            }
        }
    }
    const Pricing::Pricelist* prices = order ? order->pricelist.Get() : nullptr;
    modules = SpanFiller::ModulesOf(templates, kind, [prices](KorvanProduct& product) {
        // Without a pricelist all modules cost 0, so the proposals are ranked by number of modules
        // alone.
        return prices != nullptr ? prices->GetPrice(product.GetVarenr()) : 0;
    });
}

// Heights above the floor, not in the wall's coordinates. With hangAt at 1.4 and a tallest wall
// module of 0.7, the band is 1.4 to 2.1. Without modules it is still kSame high and never empty.
std::pair<float, float> SpanTool::Band() const {
    // As high as the tallest module reaches, so a row placed in a free stretch meets nothing.
    float tallest = 0;
    for (const SpanFiller::Module& module : modules) {
        const auto* footprint = module.source->GetComponent<SurfaceCollider>();
        const auto* drag = module.source->GetComponent<KorvanDraggableSurfaceObject>();
        const float lift = kind == Kind::Floor && drag != nullptr ? drag->pushOffset : 0.0f;
        if (footprint != nullptr)
            tallest = std::max(tallest, lift + footprint->wallCollider.height);
    }
    const float bottom = kind == Kind::Floor ? 0.0f : hangAt;
    return {bottom, bottom + std::max(tallest, kSame)};
}

std::vector<SpanFiller::Stretch> SpanTool::FreeStretchesOf(Surface& wall) const {
    const auto [bottom, top] = Band();
    // The wall's own heights put its lower edge at -extents().y, so the band is shifted by that:
    // on a wall with extents of 1.25, floor level is -1.25.
    const float floor = -wall.extents().y;
    return SpanFiller::FreeStretches(wall, floor + bottom, floor + top);
}

// Accepts the two points in either order and returns nothing unless both lie in the same free
// stretch. With a stretch from 1.0 to 3.0 and a snap of 0.1, the points 2.95 and 1.05 give the
// whole stretch.
std::optional<SpanTool::Span> SpanTool::Between(Surface& wall, float a, float b) const {
    float left = std::min(a, b);
    float right = std::max(a, b);
    for (const SpanFiller::Stretch& free : FreeStretchesOf(wall)) {
        if (left < free.left - kSame || left > free.right + kSame)
            continue;
        // The left point is in this stretch but the right one is past its end, so something stands
        // between them or the wall ends.
        if (right > free.right + kSame)
            return std::nullopt;
        if (left - free.left <= snap)
            left = free.left;
        if (free.right - right <= snap)
            right = free.right;
        if (right - left < kSame)
            return std::nullopt;
        return Span{&wall, left, right};
    }
    return std::nullopt;
}

// The first click, or a click on a different wall, clears the earlier result and starts a new
// stretch; the second click on the same wall completes it. `first` alone tells which of the two is
// due.
void SpanTool::PickAt(Surface& wall, float x) {
    if (!first || first->wall.Get() != &wall) {
        span.reset();
        ClearRows();
        // Probes a piece 2 mm wide, because Between rejects anything narrower than kSame and a
        // single point has no width.
        if (!Between(wall, x, x + kSame * 2)) {
            first.reset();
            ShowMarker(std::nullopt);
            Say(notFree.Value());
            return;
        }
        first = Span{&wall, x, x};
        ShowMarker(first);
        Say(pickSecond.Value());
        return;
    }
    const float from = first->left;
    // Dropped whether or not the second point works out, so the next click starts over.
    first.reset();
    const std::optional<Span> picked = Between(wall, from, x);
    if (!picked) {
        ShowMarker(std::nullopt);
        Say(notFree.Value());
        return;
    }
    Propose(*picked);
}

// Takes the width in centimetres and looks for room by itself. On the wall at the centre of the
// view the nearest wide enough stretch wins; on any other wall it is the first one from the left,
// filled from its left end.
void SpanTool::UseWidth() {
    first.reset();
    const std::string typed = width && width->inputField ? width->inputField->GetValue() : "";
    // An empty field counts as 0 and ends in the same message as a width that is not positive.
    const int centimetres = typed.empty() ? 0 : width->GetValue();
    if (centimetres <= 0) {
        Say(noWidth.Value());
        return;
    }
    const float wanted = static_cast<float>(centimetres) / 100.0f;
    // Where the view's centre meets a wall: that wall is tried first, nearest that point.
    const std::optional<std::pair<Surface*, float>> centre =
        WallAt(glm::vec2(Engine::Input::StateOf(*GetWorld()).GetScreenSize()) * 0.5f);
    std::vector<Surface*> tried = Walls();
    if (centre) {
        // Brings the wall in view to the front and leaves the others in their order.
        std::stable_partition(tried.begin(), tried.end(),
                              [&](Surface* wall) { return wall == centre->first; });
    }
    for (Surface* wall : tried) {
        std::optional<Span> best;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const SpanFiller::Stretch& free : FreeStretchesOf(*wall)) {
            if (free.Width() < wanted - kSame)
                continue;
            if (!centre || centre->first != wall) {
                best = Span{wall, free.left, free.left + wanted};
                break;
            }
            const float x = centre->second;
            // Zero while the point lies inside the stretch, otherwise the gap to the nearer end:
            // for a stretch from 1.0 to 3.0, a point at 3.4 is 0.4 away.
            const float distance = std::max({0.0f, free.left - x, x - free.right});
            if (distance >= bestDistance)
                continue;
            bestDistance = distance;
            const float left = std::clamp(x - wanted / 2, free.left, free.right - wanted);
            best = Span{wall, left, left + wanted};
        }
        if (best) {
            Propose(*best);
            return;
        }
    }
    // No wall has room, so an earlier stretch and its proposals must not stay on show beside the
    // message.
    span.reset();
    ClearRows();
    ShowMarker(std::nullopt);
    Say(FilledText(noStretch.Value(), {std::to_string(centimetres)}));
}

// The one place where a stretch becomes the current one; marker, rows and status are updated
// together so they describe the same stretch.
bool SpanTool::Propose(const Span& picked) {
    span = picked;
    ShowMarker(span);
    rows = SpanFiller::Propose(modules, picked.Width(), tolerance);
    // Read before ShowRows, which adds each row's total to it.
    roomTotal = order ? order->GetOverview().GetTotalPrice() : 0;
    ShowRows();
    if (rows.empty()) {
        Say(FilledText(noneFits.Value(), {Centimetres(picked.Width())}));
        return false;
    }
    Say(FilledText(fits.Value(), {Centimetres(picked.Width())}));
    return true;
}

void SpanTool::Place(std::size_t index) {
    // Ignores a click that comes after the rows were cleared or the wall was removed.
    if (!span || !span->wall || index >= rows.size())
        return;
    Surface& wall = *span->wall;
    const float floor = -wall.extents().y;
    SpanFiller::Place(rows[index], wall, span->left, kind == Kind::Floor ? floor : floor + hangAt);
    // Must come last, because Close clears the span and the rows that the placing reads.
    Close();
}

// Reads the texts back from the active entries, joined as "modules | price"; a missing label
// counts as empty text.
std::vector<std::string> SpanTool::ShownProposals() const {
    std::vector<std::string> shown;
    for (const Engine::Ref<Engine::SceneObject>& each : entries) {
        if (!each || !each->IsActiveSelf())
            continue;
        std::string text;
        for (const char* part : {"modules", "price"}) {
            const Engine::SceneObject* child = each->Find(part);
            const auto* label = child ? child->GetComponent<Engine::Label>() : nullptr;
            text += (text.empty() ? "" : " | ") + (label ? label->GetText() : std::string());
        }
        shown.push_back(text);
    }
    return shown;
}

// Returns the nearest wall under the pixel together with the position along it. Hits outside a
// wall's bounds do not count, and without a main camera there is no result.
std::optional<std::pair<Surface*, float>> SpanTool::WallAt(glm::vec2 pixel) const {
    const Engine::Camera* camera = GetWorld() ? Engine::Camera::GetMain(*GetWorld()) : nullptr;
    if (camera == nullptr)
        return std::nullopt;
    const Engine::Ray ray = camera->ScreenPointToRay(pixel);
    std::optional<std::pair<Surface*, float>> nearest;
    float nearestEnter = std::numeric_limits<float>::infinity();
    for (Surface* wall : Walls()) {
        SurfaceHit hit;
        if (wall->Raycast(ray, hit) && hit.inBounds && hit.enter < nearestEnter) {
            nearestEnter = hit.enter;
            nearest = std::make_pair(wall, hit.pointUnclamped.x);
        }
    }
    return nearest;
}

void SpanTool::OnFrame() {
    if (!IsOpen())
        return;
    Engine::World& world = *GetWorld();
    const Engine::InputState& input = Engine::Input::StateOf(world);
    if (input.GetKeyDown(Engine::Key::Escape)) {
        Close();
        return;
    }
    const glm::vec2 pointer = input.GetPointerPosition();
    // A press that begins over the interface leaves pressedAt empty, so using a button does not
    // also pick the wall behind it.
    if (input.GetMouseButtonDown(0))
        pressedAt =
            ClickManager::IsHoveringUI(world) ? std::nullopt : std::optional<glm::vec2>(pointer);
    if (input.GetMouseButtonUp(0) && pressedAt) {
        // A pointer that moved further than the drag threshold was dragging, so its release picks
        // nothing.
        const bool click = glm::distance(pointer, *pressedAt) <= ClickManager::DragThreshold(world);
        pressedAt.reset();
        if (click) {
            if (const auto at = WallAt(pointer)) {
                PickAt(*at->first, at->second);
                // PickAt has just set the marker, so the preview below is skipped for this frame.
                return;
            }
        }
    }
    // Between the two clicks the stretch follows the pointer.
    if (first && first->wall) {
        const auto at = WallAt(pointer);
        std::optional<Span> preview;
        if (at && at->first == first->wall.Get())
            preview = Between(*at->first, first->left, at->second);
        // Off the wall, or across something that stands in the way, the marker falls back to the
        // first point.
        ShowMarker(preview ? preview : first);
    }
}

// Colours both choices on every call, so exactly one looks chosen. The faces and their captions
// may be missing.
void SpanTool::ShowKind() {
    const auto show = [this](Engine::Widget* face, bool chosen) {
        if (face == nullptr)
            return;
        face->color = chosen ? onColor : offColor;
        if (Engine::SceneObject* caption = face->GetObject().Find("caption")) {
            if (auto* label = caption->GetComponent<Engine::Label>())
                label->color = chosen ? onTextColor : offTextColor;
        }
    };
    show(floorChoice.Get(), kind == Kind::Floor);
    show(wallChoice.Get(), kind == Kind::Wall);
}

void SpanTool::ShowMarker(const std::optional<Span>& shown) {
    Engine::MeshRenderer* panel = marker.Get();
    if (panel == nullptr)
        return;
    Engine::SceneObject& object = panel->GetObject();
    // Also hides the marker when the wall itself is gone.
    if (!shown || !shown->wall) {
        object.SetActive(false);
        return;
    }
    Surface& wall = *shown->wall;
    const auto [bottom, top] = Band();
    const float floor = -wall.extents().y;
    // A single first point has no width, so it is drawn 2 cm wide to be visible.
    const float width = std::max(shown->Width(), 0.02f);
    const glm::vec2 centre{(shown->left + shown->right) / 2, floor + (bottom + top) / 2};
    const Engine::Transform& place = wall.GetObject().transform;
    object.SetActive(true);
    object.transform.SetPositionAndRotation(
        wall.LocalToWorld(centre) - place.Forward() * kMarkerLift, place.GetRotation());
    object.transform.SetLocalScale({width, top - bottom, 1});
    // Starts from the renderer's present block, so properties other than the colour keep their
    // values.
    Engine::MaterialPropertyBlock block = panel->GetPropertyBlock();
    block.SetColor(Engine::ShaderProperty::kColor, markerColor);
    panel->SetPropertyBlock(block);
}

// Going through ShowRows with no rows is what removes the entries from the list.
void SpanTool::ClearRows() {
    rows.clear();
    ShowRows();
}

// Rebuilds the list from `rows`: the old copies go first, even when no entry pattern is set and
// nothing new can be shown.
void SpanTool::ShowRows() {
    Engine::World* world = GetWorld();
    if (world == nullptr)
        return;
    for (const Engine::Ref<Engine::SceneObject>& old : entries) {
        // Deferred: a proposal's own click may be what clears them.
        if (old) {
            old->SetActive(false);
            world->Destroy(*old);
        }
    }
    entries.clear();
    if (!entry)
        return;
    Engine::SceneObject& source = entry->GetObject();
    source.SetActive(false);
    // A negative shownRows counts as 0; eight rows with shownRows at 5 give five entries.
    const std::size_t count =
        std::min(rows.size(), static_cast<std::size_t>(std::max(0, shownRows)));
    const std::string format = valuta.Value();
    for (std::size_t i = 0; i < count; ++i) {
        Engine::SceneObject& copy = ListEntries::Copy(*world, source, i, entryHeight);
        entries.emplace_back(&copy);
        ListEntries::SetText(copy, "modules", ModulesText(rows[i]));
        // Two amounts: the row alone, then the whole order with it. A row of 450 in a room of 1200
        // shows 450 and 1650.
        ListEntries::SetText(
            copy, "price",
            Pricing::PriceFormat::FormatPrice(rows[i].total, format) + "  ·  " +
                FilledText(orderTotal.Value(),
                           {Pricing::PriceFormat::FormatPrice(roomTotal + rows[i].total, format)}));
        // The index refers to `rows`, which stays right because the entries are rebuilt whenever
        // the rows change.
        if (auto* button = copy.GetComponent<Engine::Button>())
            button->SetOnClick([this, i] { Place(i); });
    }
}

void SpanTool::Say(const std::string& text) {
    if (status)
        status->SetText(text);
}

}  // namespace Ui
