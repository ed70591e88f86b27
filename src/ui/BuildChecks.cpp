/*
 * Turns the buildability rules and the products now in the room into a list of faults, each with a
 * closure that repairs it. Find gathers the placed products once, then sends a lighting or pack
 * rule to a count over the whole room and the other kinds to a check product by product. A fix may
 * run long after its fault was found, so those that concern a product hold references and test
 * them first. Apart from the hinge fix, which leaves the work to HingeSelector::Flip, a fix makes
 * its change and then records a command for it.
 */
#include "ui/BuildChecks.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>

#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/HingeBlocker.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "furniture/KorvanSnapPoint.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "pricing/DriverWarningMarker.h"
#include "pricing/KorvanProductOverview.h"
#include "ui/FilledText.h"
#include "ui/HingeSelector.h"
#include "undo/Command.h"
#include "undo/MultiCommand.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"
#include "undo/SurfaceObjectMoveCommand.h"

using namespace Furniture;
using namespace StandardConfigurator;
using Pricing::KorvanProductOverview;

namespace Ui {

namespace {

// The user's driver and fader counts before and after a fix.
class LightingCountsCommand : public Command {
public:
    // The present counts become the undo state here, so the command has to be built before they
    // change; it alters nothing itself until Redo is called.
    LightingCountsCommand(int drivers, int faders)
        : fromDrivers(KorvanProductOverview::driverCountOffset()),
          fromFaders(KorvanProductOverview::faderCountOffset()),
          toDrivers(drivers),
          toFaders(faders) {}

    void Undo() override { Set(fromDrivers, fromFaders); }
    void Redo() override { Set(toDrivers, toFaders); }

private:
    static void Set(int drivers, int faders) {
        KorvanProductOverview::SetDriverCountOffset(drivers);
        KorvanProductOverview::SetFaderCountOffset(faders);
    }

    int fromDrivers;
    int fromFaders;
    int toDrivers;
    int toFaders;
};

// The products the user placed: shown, and made from a template.
std::vector<KorvanProduct*> PlacedProducts() {
    std::vector<KorvanProduct*> placed;
    for (Product* each : Product::All()) {
        // The rules are matched against a product's template, so one without a template could not
        // be judged and is left out along with the hidden ones.
        auto* product = dynamic_cast<KorvanProduct*>(each);
        if (product != nullptr && product->GetObject().IsActiveInHierarchy() &&
            product->sourceTemplate)
            placed.push_back(product);
    }
    return placed;
}

// None if no template is set or it is not a KorvanProduct, since the cast then gives null.
const KorvanProduct* SourceOf(const KorvanProduct& product) {
    return dynamic_cast<const KorvanProduct*>(product.sourceTemplate.Get());
}

std::string NameOf(const KorvanProduct& product) {
    return product.key.Value();
}

void FindMissingBases(KorvanProduct& product, std::vector<BuildFault>& faults) {
    for (const Engine::Ref<SnapPoint>& each : product.snapPoints()) {
        auto* point = dynamic_cast<KorvanSnapPoint*>(each.Get());
        // Only a free point that names a start product asks for a base. Each such point gives a
        // fault of its own, so a product with two of them is listed twice, with one fix per point.
        if (point == nullptr || !point->startProduct || point->occupied())
            continue;
        Engine::Ref<KorvanSnapPoint> base(point);
        Engine::Ref<KorvanProduct> holder(&product);
        faults.push_back({BuildCheckKind::NeedsBase,
                          holder,
                          {"BUILDCHECK_NO_BASE", "{0} stands without legs or plinth"},
                          {NameOf(product)},
                          [base, holder] {
                              if (!base || !holder)
                                  return;
                              DraggableSnap* legs = base->PlaceStartProduct();
                              // If no base came of it, the fix ends here and leaves no undo step
                              // behind.
                              if (legs == nullptr || legs->product() == nullptr)
                                  return;
                              KorvanDraggableSurfaceObject::CheckGroundedOf(*holder);
                              RuntimeUndo::Record(std::make_shared<SpawnCommand>(*legs->product()));
                          }});
    }
}

// Climbs from the hinge's own object through its parents, so the nearest enclosing product wins;
// none if there is no product up to the root.
KorvanProduct* OwnerOf(const HingeBlocker& hinge) {
    for (Engine::SceneObject* object = &hinge.GetObject(); object != nullptr;
         object = object->GetParent()) {
        if (auto* product = object->GetComponent<KorvanProduct>())
            return product;
    }
    return nullptr;
}

// One fault per clashing pair: the product whose neighbour was listed already is not listed again.
void FindHingeClashes(KorvanProduct& product, std::vector<BuildFault>& faults,
                      std::vector<const KorvanProduct*>& listed) {
    // Set once any close hinge belongs to a product not listed yet. With A, B and C in a row, each
    // clashing with the next, A is listed because of B, B because of C, and C is skipped as B is
    // listed already: two faults for two pairs.
    bool unlisted = false;
    product.GetObject().ForEachInTree(
        [&](Engine::SceneObject& object) {
            const auto* hinge = object.GetComponent<HingeBlocker>();
            if (hinge == nullptr || !hinge->IsEnabled())
                return;
            const glm::vec3 at = hinge->GetTransform().GetPosition();
            for (const HingeBlocker* other : HingeBlocker::all) {
                // Hinges exactly kMinDistance apart do not clash; only a smaller distance counts.
                if (other == hinge || glm::distance(other->GetTransform().GetPosition(), at) >=
                                          HingeBlocker::kMinDistance)
                    continue;
                const KorvanProduct* neighbour = OwnerOf(*other);
                unlisted =
                    unlisted || std::find(listed.begin(), listed.end(), neighbour) == listed.end();
            }
        },
        false);
    if (!unlisted)
        return;
    listed.push_back(&product);
    Engine::Ref<KorvanProduct> door(&product);
    faults.push_back({BuildCheckKind::HingeClash,
                      door,
                      {"BUILDCHECK_HINGE_CLASH", "{0}: its door hinges against its neighbour's"},
                      {NameOf(product)},
                      [door] {
                          // The mirroring is read when the fix runs, not when the fault was found,
                          // as the door may have been flipped in between.
                          if (door)
                              HingeSelector::Flip(*door, door->GetTransform().localScale.x < 0);
                      }});
}

// Flush against an end counts as inside: the fix puts a product exactly there.
bool WithinSurface(const SurfaceCollider& footprint) {
    // Absorbs rounding: with a wall ending at 3.0, a product ending at 3.00005 is still inside,
    // while one ending at 3.001 is outside.
    constexpr float kTolerance = 1e-4f;
    const Engine::Rect wall = footprint.surface->ToRect();
    const Engine::Rect& own = footprint.rect;
    return own.xMin() >= wall.xMin() - kTolerance && own.xMax() <= wall.xMax() + kTolerance &&
           own.yMin() >= wall.yMin() - kTolerance && own.yMax() <= wall.yMax() + kTolerance;
}

void FindOutsideOrOverlapping(KorvanProduct& product, std::vector<BuildFault>& faults) {
    // A product that cannot be dragged, has no footprint or is on no surface has nothing to be
    // measured against and gives no fault.
    auto* drag = product.GetComponent<KorvanDraggableSurfaceObject>();
    SurfaceCollider* footprint = drag ? drag->surfaceCollider() : nullptr;
    if (footprint == nullptr || !footprint->surface)
        return;
    // Reaching outside takes precedence: the overlap is tested only for a product within its
    // surface, so a product gets at most one fault here, and the text follows the same flag.
    const bool outside = !WithinSurface(*footprint);
    if (!outside && !footprint->CollidesWithAnything(true))
        return;
    Engine::Ref<KorvanProduct> placed(&product);
    faults.push_back(
        {BuildCheckKind::InsideWall,
         placed,
         outside
             ? Dvar::DVarString{"BUILDCHECK_OUTSIDE_WALL", "{0} reaches past the end of its wall"}
             : Dvar::DVarString{"BUILDCHECK_OVERLAP", "{0} overlaps another product"},
         {NameOf(product)},
         [placed] {
             auto* move = placed ? placed->GetComponent<KorvanDraggableSurfaceObject>() : nullptr;
             SurfaceCollider* collider = move ? move->surfaceCollider() : nullptr;
             if (collider == nullptr || !collider->surface)
                 return;
             // Taken before the two moves below, since it is both the undo position and the
             // measure of whether anything moved. If the product ends up where it was, no undo
             // step is recorded.
             const glm::vec2 from = collider->localPos;
             collider->KeepInsideSurface(move->snapSpacing);
             move->MoveToValidPosition();
             if (collider->localPos != from)
                 RuntimeUndo::Record(std::make_shared<SurfaceObjectMoveCommand>(
                     *collider, from, collider->localPos));
         }});
}

// The missing units of an open pack, each a copy of the last one placed in its finishes, beside it
// on its surface; one undo step for all of them.
void CompletePack(KorvanProduct& last, int missing) {
    const auto* source = SourceOf(last);
    SurfaceCollider* beside = last.surfaceCollider();
    Engine::World* world = last.GetObject().GetWorld();
    if (source == nullptr || beside == nullptr || !beside->surface || world == nullptr)
        return;
    std::vector<std::shared_ptr<Command>> spawned;
    for (int i = 0; i < missing; ++i) {
        auto* copy = world->Instantiate(source->GetObject()).GetComponent<KorvanProduct>();
        // PlacedProducts passes over products without a template, so the copy needs it to count
        // towards the pack on the next check.
        copy->sourceTemplate = const_cast<KorvanProduct*>(source);
        // Finishes are carried over by group index; a group in which the last unit has no material
        // keeps what the template gave the copy.
        for (std::size_t g = 0; g < last.hMaterials.size(); ++g) {
            if (last.hMaterials[g])
                copy->ChangeMaterial(last.hMaterials[g].Get(), static_cast<int>(g), false);
        }
        // Each copy starts on the very spot of the last unit, so it overlaps until
        // MoveToValidPosition below has found it a place. The surface comes first because the
        // position is one on that surface.
        if (SurfaceCollider* footprint = copy->surfaceCollider()) {
            footprint->SetSurface(beside->surface.Get());
            footprint->SetPosition(beside->localPos);
        }
        if (auto* move = copy->GetComponent<KorvanDraggableSurfaceObject>())
            move->MoveToValidPosition();
        KorvanDraggableSurfaceObject::CheckGroundedOf(*copy);
        spawned.push_back(std::make_shared<SpawnCommand>(*copy));
    }
    // The caller passes at least one missing unit, so the combined step is not empty.
    RuntimeUndo::Record(std::make_shared<MultiCommand>("complete the pack", std::move(spawned)));
}

void FindOpenPacks(const BuildCheck& rule, const std::vector<KorvanProduct*>& placed,
                   std::vector<BuildFault>& faults) {
    std::vector<KorvanProduct*> units;
    for (KorvanProduct* each : placed) {
        if (rule.AppliesTo(SourceOf(*each)))
            units.push_back(each);
    }
    // A pack size of zero or less would break the remainder below; as 1 it leaves no remainder, so
    // such a rule finds no fault.
    const int pack = std::max(1, rule.packSize);
    const int open = static_cast<int>(units.size()) % pack;
    if (open == 0)
        return;
    Engine::Ref<KorvanProduct> last(units.back());
    // With packs of 4 and 10 units placed, 2 are in the open pack and 2 are missing. As a
    // remainder of zero has returned above, there is at least one unit and fewer than a whole pack
    // is added.
    const int missing = pack - open;
    faults.push_back({BuildCheckKind::PackOnly,
                      last,
                      {"BUILDCHECK_OPEN_PACK", "{0} is sold in packs of {1}: {2} placed"},
                      {NameOf(*units.back()), std::to_string(pack), std::to_string(units.size())},
                      [last, missing] {
                          if (last)
                              CompletePack(*last, missing);
                      }});
}

// Singular and plural apart, as a language may inflect the words for one differently (one LED
// always needs exactly one driver).
Dvar::DVarString LightingText(long leds, int drivers) {
    if (leds == 1)
        return {"BUILDCHECK_DRIVER_ONE_LED", "{0} LED needs {1} driver and a fader"};
    if (drivers == 1)
        return {"BUILDCHECK_DRIVER", "{0} LEDs need {1} driver and a fader"};
    return {"BUILDCHECK_DRIVERS", "{0} LEDs need {1} drivers and as many faders"};
}

}  // namespace

// Filled in on each call instead of being stored, so the text follows a change of language.
std::string BuildFault::Text() const {
    return FilledText(text.Value(), arguments);
}

std::vector<BuildFault> BuildChecks::Find(const std::vector<BuildCheck*>& rules) {
    std::vector<BuildFault> faults;
    const std::vector<KorvanProduct*> placed = PlacedProducts();
    // Kept across all products and rules, because a clash is recognised as already reported only
    // by finding the neighbour in here.
    std::vector<const KorvanProduct*> listedHinges;
    for (const BuildCheck* rule : rules) {
        if (rule == nullptr)
            continue;
        // Lighting and packs depend on how many products match, not on any one of them, so both
        // are settled before the loop over single products.
        if (rule->check == BuildCheckKind::Lighting) {
            const auto lit = std::count_if(
                placed.begin(), placed.end(),
                [rule](KorvanProduct* each) { return rule->AppliesTo(SourceOf(*each)); });
            if (lit == 0)
                continue;
            // At least 1, to keep the division valid. The sum then rounds up: 13 LEDs at 6 per
            // driver give (13 + 5) / 6 = 3 drivers, and a single LED gives 1 whatever the size.
            const int perDriver = std::max(1, rule->perDriver);
            const int drivers = static_cast<int>((lit + perDriver - 1) / perDriver);
            // Both counts have to reach the number of drivers; too few faders alone is a fault as
            // well.
            if (KorvanProductOverview::driverCountOffset() >= drivers &&
                KorvanProductOverview::faderCountOffset() >= drivers)
                continue;
            faults.push_back({BuildCheckKind::Lighting,
                              {},
                              LightingText(lit, drivers),
                              {std::to_string(lit), std::to_string(drivers)},
                              [drivers] {
                                  // The counts are read again on the click and are only ever
                                  // raised: if 3 are needed and the user has 1 driver and 5
                                  // faders, the result is 3 drivers and 5 faders.
                                  auto command = std::make_shared<LightingCountsCommand>(
                                      std::max(drivers, KorvanProductOverview::driverCountOffset()),
                                      std::max(drivers, KorvanProductOverview::faderCountOffset()));
                                  command->Redo();
                                  RuntimeUndo::Record(command);
                              }});
            continue;
        }
        if (rule->check == BuildCheckKind::PackOnly) {
            FindOpenPacks(*rule, placed, faults);
            continue;
        }
        for (KorvanProduct* product : placed) {
            if (!rule->AppliesTo(SourceOf(*product)))
                continue;
            switch (rule->check) {
                case BuildCheckKind::NeedsBase:
                    FindMissingBases(*product, faults);
                    break;
                case BuildCheckKind::HingeClash:
                    FindHingeClashes(*product, faults, listedHinges);
                    break;
                case BuildCheckKind::InsideWall:
                    FindOutsideOrOverlapping(*product, faults);
                    break;
                // Both kinds have left the loop over the rules by now; they are named so that the
                // switch covers them.
                case BuildCheckKind::Lighting:
                case BuildCheckKind::PackOnly:
                    break;
            }
        }
    }
    return faults;
}

}  // namespace Ui
