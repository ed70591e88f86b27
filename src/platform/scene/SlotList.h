#pragma once
// A registry of objects in the order they were added, for lists that creation and destruction
// hooks keep: a removal empties the item's slot, and the gaps close once, when the list is next
// read, so that removing thousands of items one by one, in any order, stays linear.

#include <cstddef>
#include <vector>

namespace Engine {

template <class T>
class SlotList {
public:
    // Where each item keeps its slot; the list renumbers it when the gaps close.
    explicit SlotList(std::size_t T::*slotField) : slot(slotField) {}

    void Add(T& item) {
        item.*slot = items.size();
        items.push_back(&item);
    }
    void Remove(T& item) {
        const std::size_t at = item.*slot;
        if (at < items.size() && items[at] == &item) {
            items[at] = nullptr;
            hasGaps = true;
        }
    }
    // Every item, in order, without gaps.
    [[nodiscard]] const std::vector<T*>& Items() {
        if (hasGaps) {
            hasGaps = false;
            std::size_t kept = 0;
            for (T* item : items) {
                if (item != nullptr) {
                    item->*slot = kept;
                    items[kept++] = item;
                }
            }
            items.resize(kept);
        }
        return items;
    }
    // The list as it stands, for walks that must not move it; removed items are null.
    [[nodiscard]] const std::vector<T*>& WithGaps() const { return items; }

private:
    std::size_t T::*slot;
    std::vector<T*> items;
    bool hasGaps = false;
};

}  // namespace Engine
