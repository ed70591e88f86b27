/*
 * Works out which modules fit a stretch of wall and puts a chosen row there. ModulesOf filters the
 * templates, Propose searches their combinations depth first and ranks the results, and
 * FreeStretches finds the gaps between the footprints on a surface. Place does not check for free
 * space, so its caller must pass a position found free beforehand. The functions keep no state
 * between calls; a placed row lives on in the undo history as a single command.
 */
#include "ui/SpanFiller.h"

#include <algorithm>
#include <memory>

#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "furniture/ProductSetCommand.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "undo/Command.h"
#include "undo/MultiCommand.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"

using namespace Furniture;
using namespace StandardConfigurator;

namespace Ui {

namespace {

// Widths are compared in tenths of a millimetre, so sums of modules do not drift.
long Units(float metres) {
    // Adding 0.5 before the cast rounds non-negative lengths to the nearest unit: 0.6 m becomes
    // 6000.
    return static_cast<long>(metres * 10000.0f + 0.5f);
}

// The state of one search. `current` is a stack shared by all levels of the recursion, so each
// push needs its pop; `sorted` must outlive the search.
struct Search {
    const std::vector<const SpanFiller::Module*>* sorted = nullptr;
    long span = 0;
    long tolerance = 0;
    std::vector<const SpanFiller::Module*> current;
    std::vector<SpanFiller::Row> found;

    // Modules from `from` on only, so each multiset is met once.
    void Extend(std::size_t from, long width, int total) {
        // A fitting row is recorded but still extended, as a narrower module may fit in what is
        // left. With a span of 12000, a tolerance of 500 and modules of 6000 and 4000, this
        // records 6000 + 6000 and 4000 + 4000 + 4000, while 6000 + 4000 falls short of 11500.
        if (width <= span && width >= span - tolerance && !current.empty()) {
            SpanFiller::Row row{{}, static_cast<float>(width) / 10000.0f, total};
            for (const SpanFiller::Module* module : current)
                row.modules.push_back(*module);
            found.push_back(std::move(row));
        }
        // Besides limiting the work, this ends the recursion for a module so narrow that its width
        // rounds to zero units.
        if (current.size() >= SpanFiller::kMaxModulesInRow)
            return;
        for (std::size_t i = from; i < sorted->size(); ++i) {
            const SpanFiller::Module* module = (*sorted)[i];
            const long next = width + Units(module->width);
            // Skips instead of stopping: the modules run from widest to narrowest, so a later one
            // may still fit.
            if (next > span)
                continue;
            current.push_back(module);
            // Passing i and not i + 1 lets the same module be used again.
            Extend(i, next, total + module->price);
            current.pop_back();
        }
    }
};

// A placed row as one step. What rests on its products (their start legs) arrives after the
// placing, so each product's set is taken when the row is undone, and given back on redo.
class PlacedRowCommand : public Command {
public:
    explicit PlacedRowCommand(const std::vector<KorvanProduct*>& placed) {
        for (KorvanProduct* product : placed)
            products.emplace_back(product);
    }

    // Works from the last product to the first and skips products that no longer exist. The sets
    // are gathered afresh on each undo, because what rests on the products may have changed since.
    void Undo() override {
        sets.clear();
        for (auto it = products.rbegin(); it != products.rend(); ++it) {
            if (!*it)
                continue;
            sets.push_back(ProductSetCommand<SpawnCommand>(**it));
            sets.back()->Undo();
        }
    }
    // Placing A, B, C leaves the sets as C, B, A after an undo, so going backwards restores the
    // placing order. Before the first undo there are no sets and nothing happens.
    void Redo() override {
        for (auto it = sets.rbegin(); it != sets.rend(); ++it)
            (*it)->Redo();
    }

private:
    std::vector<Engine::Ref<KorvanProduct>> products;
    std::vector<std::shared_ptr<MultiCommand>> sets;
};

}  // namespace

// Null templates are allowed and skipped. The price is asked only for templates that pass every
// test.
std::vector<SpanFiller::Module> SpanFiller::ModulesOf(
    const std::vector<KorvanProduct*>& templates, Kind kind,
    const std::function<int(KorvanProduct&)>& priceOf) {
    std::vector<Module> modules;
    for (KorvanProduct* source : templates) {
        const auto* drag = source ? source->GetComponent<KorvanDraggableSurfaceObject>() : nullptr;
        const auto* footprint = source ? source->GetComponent<SurfaceCollider>() : nullptr;
        if (drag == nullptr || footprint == nullptr || !footprint->fitsOnWall() ||
            !source->spawnInstead.empty())
            continue;
        // A push direction other than down counts as wall-hung.
        const bool standsOnFloor = drag->push == Direction::Down;
        if (standsOnFloor != (kind == Kind::Floor) ||
            footprint->wallCollider.width < kMinModuleWidth)
            continue;
        modules.push_back({source, footprint->wallCollider.width, priceOf(*source)});
    }
    return modules;
}

std::vector<SpanFiller::Row> SpanFiller::Propose(const std::vector<Module>& modules, float span,
                                                 float tolerance) {
    // Pointers into the caller's list, valid for this call; the rows that are returned hold
    // copies.
    std::vector<const Module*> sorted;
    for (const Module& module : modules) {
        if (module.width > 0)
            sorted.push_back(&module);
    }
    // Widest first, so every row reads from the widest module to the narrowest.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Module* a, const Module* b) { return a->width > b->width; });
    Search search;
    search.sorted = &sorted;
    search.span = Units(span);
    search.tolerance = Units(tolerance);
    search.Extend(0, 0, 0);
    std::stable_sort(search.found.begin(), search.found.end(), [](const Row& a, const Row& b) {
        if (a.total != b.total)
            return a.total < b.total;
        return a.modules.size() < b.modules.size();
    });
    // Cut only after sorting, so the cheapest rows are the ones kept.
    if (search.found.size() > kMaxRows)
        search.found.resize(kMaxRows);
    return search.found;
}

std::vector<SpanFiller::Stretch> SpanFiller::FreeStretches(Surface& surface, float bottom,
                                                           float top) {
    const Engine::Rect wall = surface.ToRect();
    std::vector<std::pair<float, float>> taken;
    for (const Engine::Ref<SurfaceCollider>& footprint : surface.Objects()) {
        if (!footprint || !footprint->GetObject().IsActiveInHierarchy() ||
            footprint->GetObject().IsDestroyRequested())
            continue;
        const Engine::Rect& rect = footprint->rect;
        // Strict comparisons: a footprint that merely touches the edge of the band leaves its
        // stretch free.
        if (rect.yMax() > bottom && rect.yMin() < top)
            taken.emplace_back(rect.xMin(), rect.xMax());
    }
    // The sweep below needs the footprints ordered by left edge. On a wall from 0 to 4 with
    // footprints 1 to 2 and 1.5 to 2.5, it yields 0 to 1 and 2.5 to 4.
    std::sort(taken.begin(), taken.end());
    std::vector<Stretch> free;
    float from = wall.xMin();
    for (const auto& [left, right] : taken) {
        if (left > from)
            free.push_back({from, std::min(left, wall.xMax())});
        // The maximum keeps a short footprint lying inside a longer one from moving the sweep
        // back.
        from = std::max(from, right);
    }
    if (from < wall.xMax())
        free.push_back({from, wall.xMax()});
    return free;
}

std::vector<KorvanProduct*> SpanFiller::Place(const Row& row, Surface& surface, float left,
                                              float y) {
    std::vector<KorvanProduct*> placed;
    Engine::World* world = surface.GetObject().GetWorld();
    if (world == nullptr)
        return placed;
    float x = left;
    for (const Module& module : row.modules) {
        auto* product =
            world->Instantiate(module.source->GetObject()).GetComponent<KorvanProduct>();
        product->sourceTemplate = module.source;
        if (SurfaceCollider* footprint = product->surfaceCollider()) {
            footprint->SetSurface(&surface);
            // The position is the module's centre along the wall: from left = 1.0, widths 0.6 and
            // 0.4 give centres at 1.3 and 1.8.
            footprint->SetPosition({x + module.width / 2, y});
        }
        KorvanDraggableSurfaceObject::CheckGroundedOf(*product);
        placed.push_back(product);
        x += module.width;
    }
    // Recorded once after the loop, so a single undo removes the whole row; an empty row leaves no
    // step.
    if (!placed.empty())
        RuntimeUndo::Record(std::make_shared<PlacedRowCommand>(placed));
    return placed;
}

}  // namespace Ui
