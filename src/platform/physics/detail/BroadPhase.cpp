/*
 * Sorts collider shapes into a hash map of grid cells so that a query looks only at nearby
 * entries. Add gives a collider a slot in entries and queues it; Sync later reads the shape and
 * body of queued and moved colliders and files them under their cells. Cells, the oversized list
 * and the collider itself all refer to an entry by slot number, and freed slots are reused, so
 * registration order comes from Entry::order and never from the slot. Query does not sync by
 * itself, so callers run Sync first.
 */
#include "platform/physics/detail/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Engine::detail {
namespace {

// A product is about a cell wide, so it lies in a few cells and a cell holds a few products.
constexpr double kCellSize = 1.0;
// Colliders over more cells than this (a floor, a room's walls) are candidates of every query;
// so are queries over more cells than this, which meet every entry.
constexpr std::int64_t kMaxCells = 64;
// Cell numbers are clamped to plus or minus this, which keeps the conversion to int in range for
// far-off coordinates.
constexpr int kCellLimit = 1 << 20;

bool IsFinite(const Aabb& bounds) {
    return std::isfinite(bounds.min.x) && std::isfinite(bounds.min.y) &&
           std::isfinite(bounds.min.z) && std::isfinite(bounds.max.x) &&
           std::isfinite(bounds.max.y) && std::isfinite(bounds.max.z);
}

// Rounds down, not toward zero: 0.5 lies in cell 0 and -0.5 in cell -1. Clamped far-off boxes
// share border cells, and the bounds test in Query tells them apart.
int CellOf(double coordinate) {
    return static_cast<int>(
        std::clamp(std::floor(coordinate / kCellSize), double{-kCellLimit}, double{kCellLimit}));
}

// The cells a box covers, or none when they are too many (or the box is not finite).
bool CellRange(const Aabb& bounds, glm::ivec3& low, glm::ivec3& high) {
    // Has to come first, since converting NaN to int in CellOf is undefined.
    if (!IsFinite(bounds))
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = CellOf(bounds.min[axis]);
        high[axis] = CellOf(bounds.max[axis]);
    }
    // Both end cells count. A box from (0.2, 0, 0.2) to (2.5, 0.9, 1.1) covers x 0..2, y 0..0 and
    // z 0..1, so 3 * 1 * 2 = 6 cells.
    const glm::i64vec3 span = glm::i64vec3(high) - glm::i64vec3(low) + std::int64_t{1};
    return span.x * span.y * span.z <= kMaxCells;
}

// Packs three 21-bit fields into one key. Adding kCellLimit first makes the numbers non-negative:
// cell -1048576 becomes 0 and cell 0 becomes 1048576.
std::uint64_t CellKey(int x, int y, int z) {
    constexpr std::uint64_t kMask = (std::uint64_t{1} << 21) - 1;
    return (static_cast<std::uint64_t>(x + kCellLimit) & kMask) |
           ((static_cast<std::uint64_t>(y + kCellLimit) & kMask) << 21) |
           ((static_cast<std::uint64_t>(z + kCellLimit) & kMask) << 42);
}

template <class F>
void ForEachCell(const glm::ivec3& low, const glm::ivec3& high, F&& visit) {
    for (int x = low.x; x <= high.x; ++x) {
        for (int y = low.y; y <= high.y; ++y) {
            for (int z = low.z; z <= high.z; ++z) {
                visit(CellKey(x, y, z));
            }
        }
    }
}

}  // namespace

// Takes a freed slot if there is one and always a new order number, so a collider that is
// registered again goes to the end of the results. Growing entries can move them in memory, so
// Entry pointers must not be kept across this call.
void BroadPhase::Add(Collider& collider) {
    int slot = 0;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<int>(entries.size());
        entries.emplace_back();
    }
    Entry& entry = entries[slot];
    entry = Entry{};
    entry.collider = &collider;
    entry.order = nextOrder++;
    collider.broadPhaseSlot = slot;
    // Its fields may still be set before the next query, which reads them.
    entry.stale = false;
    // MarkStale queues only entries not yet marked, and a fresh Entry starts out marked; without
    // the reset above, the new collider would never be refreshed.
    MarkStale(slot);
    orderedStale = true;
}

void BroadPhase::Remove(Collider& collider) {
    const int slot = collider.broadPhaseSlot;
    // The slot number alone proves nothing, so the entry must also point back at this collider.
    // Otherwise the call does nothing.
    if (slot < 0 || static_cast<std::size_t>(slot) >= entries.size() ||
        entries[slot].collider != &collider) {
        return;
    }
    Entry& entry = entries[slot];
    // Needs the cell range still stored in the entry, so it runs before the entry is cleared.
    Unplace(slot, entry);
    if (entry.moving)
        movingStale = true;
    entry = Entry{};
    entry.stale = false;
    collider.broadPhaseSlot = -1;
    freeSlots.push_back(slot);
    orderedStale = true;
}

void BroadPhase::MarkStale(int slot) {
    Entry& entry = entries[slot];
    if (!entry.stale) {
        entry.stale = true;
        staleSlots.push_back(slot);
    }
}

void BroadPhase::Sync(World& world) {
    for (SceneObject* object : TopmostMoved(world.TakeMovedObjects())) {
        // Visits the whole subtree, because moving an object also moves the colliders of its
        // descendants, and a body change affects them too.
        object->ForEachInTree([this](SceneObject& node) {
            for (std::size_t i = 0; i < node.GetComponentCount(); ++i) {
                auto* collider = dynamic_cast<Collider*>(&node.GetComponentAt(i));
                const int slot = collider ? collider->broadPhaseSlot : -1;
                // Skips colliders that are not registered here, such as disabled ones whose slot
                // Remove set to -1.
                if (slot >= 0 && static_cast<std::size_t>(slot) < entries.size() &&
                    entries[slot].collider == collider) {
                    MarkStale(slot);
                }
            }
        });
    }
    for (const int slot : staleSlots) {
        Entry& entry = entries[slot];
        // A slot can be queued twice if it was freed and reused since the last sync. The first
        // pass clears the flag, so the second does nothing; a freed slot has no collider.
        if (entry.collider && entry.stale)
            Refresh(entry);
        entry.stale = false;
    }
    staleSlots.clear();
}

void BroadPhase::Refresh(Entry& entry) {
    const int slot = entry.collider->broadPhaseSlot;
    // Takes the entry out of its old cells while their range is still known, as Place overwrites
    // it.
    Unplace(slot, entry);
    const ColliderGeometry geometry = entry.collider->GetWorldGeometry();
    entry.shape = ToShape(geometry);
    entry.sphere = BoundingSphereOf(geometry);
    const Rigidbody* body = entry.collider->GetAttachedRigidbody();
    const bool moving = body != nullptr;
    if (moving != entry.moving)
        movingStale = true;
    entry.moving = moving;
    entry.body = body ? &body->GetObject() : &entry.collider->GetObject();
    Place(slot, entry);
}

void BroadPhase::Place(int slot, Entry& entry) {
    // An oversized entry goes into one list instead of many cells. The flag tells Unplace which of
    // the two to search.
    entry.oversized = !CellRange(entry.shape.bounds, entry.cellLow, entry.cellHigh);
    if (entry.oversized) {
        oversized.push_back(slot);
        return;
    }
    ForEachCell(entry.cellLow, entry.cellHigh,
                [&](std::uint64_t key) { cells[key].push_back(slot); });
}

// Leaves the entry with an empty range (0 to -1), for which ForEachCell visits nothing. A new
// entry starts the same way, so unplacing one that was never placed is harmless.
void BroadPhase::Unplace(int slot, Entry& entry) {
    // Fills the gap with the last slot instead of shifting the rest. This disturbs the list's
    // order, which is fine because Query sorts its results.
    const auto drop = [slot](std::vector<int>& list) {
        const auto found = std::find(list.begin(), list.end(), slot);
        if (found != list.end()) {
            *found = list.back();
            list.pop_back();
        }
    };
    if (entry.oversized) {
        drop(oversized);
    } else {
        ForEachCell(entry.cellLow, entry.cellHigh, [&](std::uint64_t key) {
            const auto cell = cells.find(key);
            if (cell == cells.end())
                return;
            drop(cell->second);
            if (cell->second.empty())
                cells.erase(cell);
        });
    }
    entry.oversized = false;
    entry.cellLow = glm::ivec3(0);
    entry.cellHigh = glm::ivec3(-1);
}

void BroadPhase::Query(const Aabb& bounds, std::vector<Entry*>& found) {
    found.clear();
    // An entry that spans several cells is met once per cell; the mark lets it into the result
    // once. Counting starts at 1, so a new entry's mark of 0 never matches.
    const std::uint64_t mark = ++queryCount;
    const auto take = [&](int slot) {
        Entry& entry = entries[slot];
        if (entry.collider && entry.queryMark != mark && entry.shape.bounds.Overlaps(bounds)) {
            entry.queryMark = mark;
            found.push_back(&entry);
        }
    };
    glm::ivec3 low;
    glm::ivec3 high;
    if (CellRange(bounds, low, high)) {
        ForEachCell(low, high, [&](std::uint64_t key) {
            const auto cell = cells.find(key);
            if (cell != cells.end()) {
                for (const int slot : cell->second)
                    take(slot);
            }
        });
        for (const int slot : oversized)
            take(slot);
    } else {
        // A box over the whole room, or one that is not finite (which the exact tests judge).
        for (std::size_t slot = 0; slot < entries.size(); ++slot) {
            // Taken without a bounds test, so here the result can hold entries far from the box
            // and the caller has to test them.
            Entry& entry = entries[slot];
            if (entry.collider && entry.queryMark != mark) {
                entry.queryMark = mark;
                found.push_back(&entry);
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
}

// Caches slot numbers rather than pointers, since entries may be reallocated between calls. The
// cache is rebuilt only after a collider gained or lost its body or a moving entry was removed.
std::vector<BroadPhase::Entry*> BroadPhase::Moving() {
    if (movingStale) {
        movingStale = false;
        moving.clear();
        for (std::size_t slot = 0; slot < entries.size(); ++slot) {
            if (entries[slot].collider && entries[slot].moving)
                moving.push_back(static_cast<int>(slot));
        }
    }
    std::vector<Entry*> list;
    list.reserve(moving.size());
    for (const int slot : moving)
        list.push_back(&entries[slot]);
    // Slot order is not registration order: if slot 0 is freed and reused after slot 1 was filled,
    // its entry has the higher order number and must come last.
    std::sort(list.begin(), list.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
    return list;
}

// Rebuilds the list only after an Add or Remove. It needs no Sync, as the collider and its order
// are set in Add. The returned reference is to the cached list, whose contents change at the next
// rebuild.
const std::vector<Collider*>& BroadPhase::Ordered() {
    if (orderedStale) {
        orderedStale = false;
        std::vector<const Entry*> live;
        for (const Entry& entry : entries) {
            if (entry.collider)
                live.push_back(&entry);
        }
        std::sort(live.begin(), live.end(),
                  [](const Entry* a, const Entry* b) { return a->order < b->order; });
        ordered.clear();
        for (const Entry* entry : live)
            ordered.push_back(entry->collider);
    }
    return ordered;
}

}  // namespace Engine::detail
