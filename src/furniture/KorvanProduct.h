#pragma once
// The maker's piece of furniture: the product's resource key and display name, its finish per
// material group and how a finish spreads to other products, and the products that come with
// it free of charge.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/IResource.h"
#include "core/Product.h"
#include "dvar/DVarString.h"
#include "furniture/AccessoryGroup.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/MaterialReroute.h"
#include "furniture/SerializedProduct.h"
#include "furniture/SpriteReference.h"
#include "furniture/VisualToggle.h"
#include "platform/reflect/EnumTable.h"
#include "server/DealerData.h"

namespace Furniture {
class KorvanSnapPoint;
class ProductMaterialInfo;
}  // namespace Furniture

namespace Furniture {

// Which product menu lists the product.
enum class ForceMenuSide { None = 0, Left = 1, Right = 2 };
KORVAN_ENUM_TABLE(ForceMenuSide, {"None", 0}, {"Left", 1}, {"Right", 2})

// A product that comes with another one: its template, and the finishes a scene product of that
// template must carry to count as included (none: any finish).
struct IncludedProduct {
    StandardConfigurator::Product* product = nullptr;
    std::optional<std::vector<Engine::Ref<KorvanMaterial>>> hMaterials;
};

class KorvanProduct : public StandardConfigurator::Product, public StandardConfigurator::IResource {
    KORVAN_OBJECT(KorvanProduct, StandardConfigurator::Product)
public:
    using Materials = std::vector<Engine::Ref<KorvanMaterial>>;

    // An item-number rule on the product's object. Rules live above the furniture layer, so the
    // product asks them through this interface.
    class VarenrRule {
    public:
        virtual ~VarenrRule() = default;
        // None passes the question on to the next rule; "n/a" is an answer.
        [[nodiscard]] virtual std::optional<std::string> GetValue(const Materials& hMaterials) = 0;
        // How many scene products one unit of the item number covers.
        [[nodiscard]] virtual int GetBundleAmount() = 0;
    };

    // The product template a resource key names; null for an empty or unknown key.
    [[nodiscard]] static KorvanProduct* TemplateByKey(const std::string& key);

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The key is the product's resource key; the text its display name.
    Dvar::DVarString key;
    SpriteReference icon;
    SpriteReference leftMenuIconOverride;
    // The current finish per material group (index = group); entries may be empty.
    Materials hMaterials;
    // The accessory groups offered for this product.
    std::vector<AccessoryGroup> accessoryButtons;
    ForceMenuSide menuSideOverride = ForceMenuSide::None;
    std::vector<MaterialReroute> materialReroutes;
    bool lockToParentProduct = false;
    bool lockMaterialToParent = false;
    bool shareMaterialThroughProxy = false;
    bool ignoreResource = false;
    bool duplicatable = true;
    bool forwardClickToParent = false;
    bool shareMaterialWithChildProducts = false;
    bool autoChangeMaterial = true;
    std::vector<std::string> extraFreeVarenr;
    bool hingeButtons = false;
    // Products created in place of this one when it is spawned.
    std::vector<SerializedProduct> spawnInstead;
    // Set on a part that an accessory group created, for its whole life: removing any part
    // removes the whole group. Not authored and not copied with the product.
    std::optional<AccessoryGroup> group;
    VisualToggle visualToggles;

    // Every finish slot in the product's hierarchy, inactive ones included; fetched once.
    [[nodiscard]] const std::vector<Engine::Ref<ProductMaterialInfo>>& materialInfo();

    // "ignore" when ignored or without a key.
    [[nodiscard]] std::string GetKey() const override;
    // Removes the product and the products resting on it as one undoable step; a part of an
    // accessory group takes the whole group with it.
    virtual void Erase();
    // One list per material group, in first-seen order.
    [[nodiscard]] virtual std::vector<std::vector<KorvanMaterial*>> GetAvailableMaterials();
    [[nodiscard]] virtual std::vector<std::vector<KorvanMaterial*>> GetAvailableMaterials(
        std::vector<std::string>& groupNames);
    [[nodiscard]] virtual int CountMaterialGroups();
    [[nodiscard]] virtual bool IsMaterialAvailable(const KorvanMaterial* m);

    // Sets the finish of `group` here and, as the flags say, on the products resting on this
    // one, the products below it in the hierarchy and its proxy neighbours.
    void ChangeMaterial(KorvanMaterial* hMaterial, int group, bool recursive);
    // The products that ChangeMaterial with the same arguments gives a finish (this one among
    // them), each once, in the order it first reaches them; nothing is changed.
    [[nodiscard]] std::vector<KorvanProduct*> GetMaterialChangeTargets(KorvanMaterial* hMaterial,
                                                                       int group, bool recursive);
    // Sets the finish of `group` on this product alone and shows it on that group's slots.
    void ShowMaterial(KorvanMaterial* hMaterial, int group);

    // Walks the snap points one at a time: Next() gives the following pair, or none at the end.
    class IncludedProducts {
    public:
        explicit IncludedProducts(KorvanProduct& owner) : product(owner) {}
        [[nodiscard]] std::optional<IncludedProduct> Next();

    private:
        // What a point yields: the same-finish template first, then its start product.
        enum class Stage { SameMaterial, StartProduct };
        [[nodiscard]] std::optional<IncludedProduct> FromPoint(
            StandardConfigurator::SnapPoint& point, Stage stage) const;

        KorvanProduct& product;
        std::size_t index = 0;
        Stage stage = Stage::SameMaterial;
        // The point at `index` as a furniture point; none for a plain one.
        KorvanSnapPoint* furniturePoint = nullptr;
    };
    [[nodiscard]] IncludedProducts GetIncludedProducts() { return IncludedProducts(*this); }

    // The first answer of the rules on the object, in component order, each given the override
    // when there is one and hMaterials otherwise; "n/a" with a warning when none answers.
    [[nodiscard]] std::string GetVarenr(const Materials* hMaterialsOverride = nullptr);
    // The bundle amount of the first rule that answers for hMaterials; 1 when none does.
    [[nodiscard]] int GetBundleCount();

    // The series menu lists the product (else the inspector's accessory menu may).
    [[nodiscard]] bool IsListedInSeriesMenu();

    [[nodiscard]] bool FitsOn(StandardConfigurator::Product& parent) override;
    // Per category of the current series, in order: the products whose key resolves to a
    // furniture template that passes `predicate` and fits on this product. Only categories with
    // some product left; none without a current series.
    [[nodiscard]] std::vector<Server::DealerData::Category> GetAvailableAccessories(
        const std::function<bool(KorvanProduct&)>& predicate);
    // Opens the product in the inspector, or passes the click to its support product.
    void OnClick() override;

protected:
    void OnFirstFrame() override;

private:
    // The first rule, in component order, that answers for `finishes`; `answer`, when given,
    // receives its answer.
    [[nodiscard]] VarenrRule* FirstAnsweringRule(const Materials& finishes, std::string* answer);
    // Some group of this product has a placed setter whose template product is `part`.
    [[nodiscard]] bool OffersInGroup(const StandardConfigurator::Product& part) const;
    // Where a finish change goes: `reach` is called for every product that takes a finish, with
    // that finish, in the order the change gives them (the last finish given to a product
    // stands). One walk serves the change itself and the look-ahead of its undo step.
    using MaterialReach = std::function<void(KorvanProduct&, KorvanMaterial*)>;
    void WalkMaterialChange(KorvanMaterial* hMaterial, int group, bool recursive,
                            const MaterialReach& reach);
    void PropagateMaterial(KorvanMaterial* hMaterial, int group, const MaterialReach& reach);
    void ShareThroughProxy(KorvanMaterial* hMaterial, int group, const MaterialReach& reach);
    void PadMaterials(std::size_t count);
    // How many lists GetAvailableMaterials() gives: one past the highest group with finishes.
    [[nodiscard]] std::size_t CountAvailableGroupEntries();
    // PadMaterials(CountAvailableGroupEntries()).
    void PadMaterialsToAvailableGroups();

    std::vector<Engine::Ref<ProductMaterialInfo>> _materialInfo;
    bool materialInfoFetched = false;
};

// Registers the furniture layer's types for authored data.
void RegisterFurnitureTypes();

}  // namespace Furniture
