#pragma once
// The inspector's accessory groups (plinths, legs and the like) of the inspected product, one
// collapsible list per category of the series with plinths first: each entry puts its group on
// or takes it off, or opens the inspector on the part when it has finishes of its own. Two
// hinge-side buttons, shown for products with hinges, mirror the product; the applied groups and
// the current side are marked.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "ui/ExpandableList.h"
#include "ui/MaterialButton.h"

namespace Furniture {
class KorvanProduct;
struct AccessoryGroup;
}  // namespace Furniture

namespace Ui {

class AccessorySelector : public Engine::Component {
    KORVAN_OBJECT(AccessorySelector, Engine::Component)
public:
    // The mark of an applied group and of the current hinge side.
    static constexpr const char* kMark = "Underline2px";
    static constexpr float kListHeight = 60;

    // The selector created last that still exists, or none.
    static Engine::Ref<AccessorySelector> instance;

    Engine::Ref<ExpandableList> expandableListTemplate;
    Engine::Ref<MaterialButton> itemTemplate;
    Engine::Ref<Furniture::KorvanProduct> product;
    std::vector<Engine::Ref<ExpandableList>> lists;
    // Indices into the product's accessoryButtons.
    std::vector<std::size_t> appliedAccessories;
    std::vector<std::pair<std::size_t, Engine::Ref<MaterialButton>>> btns;
    Engine::Ref<MaterialButton> hingeLeftBtn;
    Engine::Ref<MaterialButton> hingeRightBtn;

    // enabled, expandableListTemplate, itemTemplate, hingeLeftBtn, hingeRightBtn.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Setup(Furniture::KorvanProduct& target, float offset);
    virtual void Clear();
    [[nodiscard]] float GetHeight() const { return 0; }
    void CreateListing(const std::vector<std::size_t>& groups, const std::string& title,
                       float offset);
    void OnSelectAccessory(MaterialButton& source, std::size_t group);
    static void UpdateSprites();
    // The hinge-side buttons: one undo step each.
    void OnClickHingeLeft();
    void OnClickHingeRight();

    // The first element that passes `predicate`, then every element that does not.
    template <class T>
    [[nodiscard]] static std::vector<T> MoveItemToFront(
        const std::vector<T>& sequence, const std::function<bool(const T&)>& predicate) {
        std::vector<T> ordered;
        auto first = std::find_if(sequence.begin(), sequence.end(), predicate);
        if (first != sequence.end())
            ordered.push_back(*first);
        for (const T& item : sequence) {
            if (!predicate(item))
                ordered.push_back(item);
        }
        return ordered;
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void SetMark(MaterialButton& entry, bool marked);
    [[nodiscard]] MaterialButton* EntryOf(std::size_t group) const;
    // The part of an applied group found on the group's points, or none.
    [[nodiscard]] Furniture::KorvanProduct* FindAccessory(
        const Furniture::AccessoryGroup& group) const;
    [[nodiscard]] static bool HasNothingToConfigure(Furniture::KorvanProduct& accessory);
};

}  // namespace Ui
