// The commands that act on the scene: spawns and erasures with the products resting on them,
// snap moves, surface moves, and commands whose product no longer exists.

#include <memory>

#include <glm/geometric.hpp>

#include "core/ProductFixture.h"
#include "undo/MultiCommand.h"
#include "undo/SetSnapCommand.h"
#include "undo/SpawnCommand.h"
#include "undo/SurfaceObjectMoveCommand.h"

namespace StandardConfigurator {
namespace {

using Testing::Furniture;

class SceneCommandTest : public Testing::ProductFixture {
protected:
    // One spawn per product, the product first and then everything resting on it, as the drop
    // of a new product records it.
    template <class CommandType>
    static std::shared_ptr<MultiCommand> ForTree(Product& product) {
        // The supported products are read at the time of the call, so it must run while they still
        // rest on the product. For the cabinet the sequence is cabinet, vase, shelf, hook; redo
        // runs it in that order and undo in reverse.
        auto multi = std::make_shared<MultiCommand>();
        multi->Add(std::make_shared<CommandType>(product));
        for (Product* supported : product.GetSupportedProducts(true))
            multi->Add(std::make_shared<CommandType>(*supported));
        return multi;
    }
    // World positions pass through transforms, so they are compared within a distance of 1e-5
    // rather than exactly.
    static bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-5f; }
    // Looks at the object's own flag, so a product counts as hidden only when it is itself
    // switched off, not when a parent is.
    static bool Active(const Product* product) { return product->GetObject().IsActiveSelf(); }
};

TEST_F(SceneCommandTest, UndoingASpawnHidesTheTreeAndRedoRestoresPlaces) {
    // The vase stands on the cabinet's top, the shelf hangs on its shelf_point and the hook on the
    // shelf's hook_point.
    const Furniture f = BuildFurniture({0.5f, 0});
    SnapPoint* shelfPoint = PointOf(*f.cabinet, "shelf_point");
    SnapPoint* hookPoint = PointOf(*f.shelf, "hook_point");
    Surface* top = SurfaceOf(*f.cabinet, "top");
    // The furniture already stands, so the spawn is only recorded; the undo below is the first
    // time these commands run.
    RuntimeUndo::Record(ForTree<SpawnCommand>(*f.cabinet));

    RuntimeUndo::Undo();
    for (const Product* p : {f.cabinet, f.vase, f.shelf, f.hook})
        EXPECT_FALSE(Active(p)) << p->GetObject().name;
    // Hiding also releases the places: the surfaces forget the footprints and the snap points
    // become free for others.
    EXPECT_FALSE(f.floor->HasObject(*f.cabinet->surfaceCollider()));
    EXPECT_FALSE(top->HasObject(*f.vase->surfaceCollider()));
    EXPECT_FALSE(shelfPoint->occupied());
    EXPECT_FALSE(hookPoint->occupied());
    // Hidden, not destroyed, and each keeps its place for the redo.
    EXPECT_EQ(Product::All().size(), 4u);
    EXPECT_EQ(SnapOf(*f.shelf).point.Get(), shelfPoint);
    EXPECT_EQ(f.vase->surfaceCollider()->surface.Get(), top);

    RuntimeUndo::Redo();
    for (const Product* p : {f.cabinet, f.vase, f.shelf, f.hook})
        EXPECT_TRUE(Active(p)) << p->GetObject().name;
    EXPECT_TRUE(f.floor->HasObject(*f.cabinet->surfaceCollider()));
    EXPECT_TRUE(top->HasObject(*f.vase->surfaceCollider()));
    EXPECT_EQ(shelfPoint->GetOccupier(), &SnapOf(*f.shelf));
    EXPECT_EQ(hookPoint->GetOccupier(), &SnapOf(*f.hook));
    EXPECT_EQ(f.cabinet->GetSupportedProducts(true),
              (std::vector<Product*>{f.vase, f.shelf, f.hook}));

    // Restored products move with the product they rest on again.
    f.cabinet->surfaceCollider()->SetPosition({-1, 0.5f});
    EXPECT_TRUE(Near(f.vase->GetTransform().GetPosition(), top->GetTransform().GetPosition()));
    EXPECT_TRUE(
        Near(f.hook->GetTransform().GetPosition(), hookPoint->GetTransform().GetPosition()));
}

TEST_F(SceneCommandTest, AnErasureIsCarriedOutByRedoAndTakenBackByUndo) {
    const Furniture f = BuildFurniture();
    SnapPoint* shelfPoint = PointOf(*f.cabinet, "shelf_point");
    // The tree has to be collected before the erasure runs, since erased products drop out of
    // GetSupportedProducts(). Recording runs nothing, so Redo() is called first to carry the
    // erasure out.
    const std::shared_ptr<MultiCommand> erase = ForTree<DespawnCommand>(*f.shelf);
    erase->Redo();
    RuntimeUndo::Record(erase);
    EXPECT_FALSE(Active(f.shelf));
    EXPECT_FALSE(Active(f.hook));
    EXPECT_FALSE(shelfPoint->occupied());
    // Only the shelf and what hung on it went; the vase remains.
    EXPECT_EQ(f.cabinet->GetSupportedProducts(true), (std::vector<Product*>{f.vase}));

    RuntimeUndo::Undo();
    EXPECT_TRUE(Active(f.shelf));
    EXPECT_TRUE(Active(f.hook));
    EXPECT_EQ(f.cabinet->GetSupportedProducts(true),
              (std::vector<Product*>{f.vase, f.shelf, f.hook}));
}

TEST_F(SceneCommandTest, AnErasedSurfaceProductComesBackWithEverythingOnItShown) {
    const Furniture f = BuildFurniture();
    const std::shared_ptr<MultiCommand> erase = ForTree<DespawnCommand>(*f.cabinet);
    erase->Redo();
    RuntimeUndo::Record(erase);

    // Undone last to first: what rests on the cabinet is back before the cabinet is placed.
    RuntimeUndo::Undo();
    for (const Product* p : {f.cabinet, f.vase, f.shelf, f.hook})
        EXPECT_TRUE(Active(p)) << p->GetObject().name;
    EXPECT_TRUE(f.floor->HasObject(*f.cabinet->surfaceCollider()));
    EXPECT_EQ(f.cabinet->GetSupportedProducts(true),
              (std::vector<Product*>{f.vase, f.shelf, f.hook}));
    // Redo runs first to last, so the cabinet is hidden before the products on it, the reverse of
    // the undo.
    RuntimeUndo::Redo();
    for (const Product* p : {f.cabinet, f.vase, f.shelf, f.hook})
        EXPECT_FALSE(Active(p)) << p->GetObject().name;
}

TEST_F(SceneCommandTest, RedoOntoAPointTakenMeanwhileLeavesTheModuleDetached) {
    const Furniture f = BuildFurniture();
    SnapPoint* shelfPoint = PointOf(*f.cabinet, "shelf_point");
    // Only the shelf is recorded, without its hook. Its undo frees the point, which another shelf
    // then takes.
    RuntimeUndo::Record(std::make_shared<SpawnCommand>(*f.shelf));
    RuntimeUndo::Undo();
    Product* other = AtPoint("product_shelf", *shelfPoint);

    RuntimeUndo::Redo();
    // The newcomer keeps the point. The shelf is shown again without it, and the step still counts
    // as redone.
    EXPECT_EQ(shelfPoint->GetOccupier(), &SnapOf(*other));
    EXPECT_TRUE(Active(f.shelf));
    EXPECT_EQ(RuntimeUndo::undoHistory.size(), 1u);

    // Hiding the detached module again leaves the other module on its point.
    RuntimeUndo::Undo();
    EXPECT_EQ(shelfPoint->GetOccupier(), &SnapOf(*other));
}

TEST_F(SceneCommandTest, SnapAndSurfaceMovesGoBackAndForth) {
    const Furniture f = BuildFurniture();
    Product* second = OnSurface("product_cabinet", *f.floor, {2, 0});
    SnapPoint* from = PointOf(*f.cabinet, "shelf_point");
    SnapPoint* to = PointOf(*second, "shelf_point");
    DraggableSnap& shelf = SnapOf(*f.shelf);
    // Each action here is carried out first and then recorded with its old and new place, because
    // Record() runs nothing.
    ASSERT_TRUE(shelf.SetPoint(to));
    RuntimeUndo::Record(std::make_shared<SetSnapCommand>(shelf, from, to));

    SurfaceCollider& footprint = *second->surfaceCollider();
    footprint.SetPosition({2, 1});
    RuntimeUndo::Record(
        std::make_shared<SurfaceObjectMoveCommand>(footprint, glm::vec2(2, 0), glm::vec2(2, 1)));
    footprint.SetPosition({2, 2});
    RuntimeUndo::Record(
        std::make_shared<SurfaceObjectMoveCommand>(footprint, glm::vec2(2, 1), glm::vec2(2, 2)));

    // Rows give the state after each step. The undos go back from (2, 2) to (2, 1), then to (2,
    // 0), then take back the snap; the redos repeat them in the recorded order: snap, (2, 1), (2,
    // 2).
    const struct {
        void (*step)();
        glm::vec2 position;
        SnapPoint* shelfAt;
    } steps[] = {{&RuntimeUndo::Undo, {2, 1}, to},   {&RuntimeUndo::Undo, {2, 0}, to},
                 {&RuntimeUndo::Undo, {2, 0}, from}, {&RuntimeUndo::Redo, {2, 0}, to},
                 {&RuntimeUndo::Redo, {2, 1}, to},   {&RuntimeUndo::Redo, {2, 2}, to}};
    int index = 0;
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(footprint.localPos, s.position) << "step " << index;
        EXPECT_EQ(shelf.point.Get(), s.shelfAt) << "step " << index;
        EXPECT_EQ(s.shelfAt->GetOccupier(), &shelf) << "step " << index;
        // The shelf rides along with the cabinet it is on.
        EXPECT_TRUE(
            Near(f.shelf->GetTransform().GetPosition(), s.shelfAt->GetTransform().GetPosition()))
            << "step " << index;
        ++index;
    }
    // With all three steps redone the shelf is on the second cabinet, so the first one's point
    // must be free.
    EXPECT_FALSE(from->occupied());
}

TEST_F(SceneCommandTest, CommandsWhoseTargetsAreGoneAreSkippedAndTheHistoryMovesOn) {
    const Furniture f = BuildFurniture();
    Product* second = OnSurface("product_cabinet", *f.floor, {2, 0});
    Product* box = S().Place("product_box");
    DraggableSnap& shelf = SnapOf(*f.shelf);
    SnapPoint* to = PointOf(*second, "shelf_point");
    // Moving the shelf to the second cabinet keeps it and its hook alive when the first cabinet is
    // destroyed.
    ASSERT_TRUE(shelf.SetPoint(to));

    // Three steps that each lose something with the cabinet: the snap loses its origin, the
    // surface move loses the vase, and the composite loses one of its two spawns.
    RuntimeUndo::Record(
        std::make_shared<SetSnapCommand>(shelf, PointOf(*f.cabinet, "shelf_point"), to));
    RuntimeUndo::Record(std::make_shared<SurfaceObjectMoveCommand>(
        *f.vase->surfaceCollider(), glm::vec2(0.1f, 0), glm::vec2(0, 0)));
    RuntimeUndo::Record(std::make_shared<MultiCommand>(std::vector<std::shared_ptr<Command>>{
        std::make_shared<SpawnCommand>(*f.cabinet), std::make_shared<SpawnCommand>(*box)}));
    W().Destroy(f.cabinet->GetObject());  // takes the vase with it; the shelf sits elsewhere
    S().Frame();
    // From here on f.cabinet and f.vase point to destroyed products and must not be dereferenced.
    ASSERT_EQ(Product::All(), (std::vector<Product*>{f.shelf, f.hook, second, box}));

    for (int i = 0; i < 3; ++i)
        RuntimeUndo::Undo();
    EXPECT_TRUE(RuntimeUndo::undoHistory.empty());
    // Each undo moves its step to the redo list even when nothing in it could run, so a dead
    // command does not block the older ones.
    EXPECT_EQ(RuntimeUndo::redoHistory.size(), 3u);
    EXPECT_FALSE(Active(box));         // the live part of the step still runs
    EXPECT_EQ(shelf.point.Get(), to);  // the point it came from no longer exists
    EXPECT_EQ(to->GetOccupier(), &shelf);

    // Redo likewise walks through all three steps; of their targets only the shelf, already at its
    // point, and the box still exist.
    for (int i = 0; i < 3; ++i)
        RuntimeUndo::Redo();
    EXPECT_EQ(RuntimeUndo::undoHistory.size(), 3u);
    EXPECT_TRUE(RuntimeUndo::redoHistory.empty());
    EXPECT_TRUE(Active(box));
    // Drops the commands that refer to this test's products from the static history.
    RuntimeUndo::ClearHistory(true, true);
}

}  // namespace
}  // namespace StandardConfigurator
