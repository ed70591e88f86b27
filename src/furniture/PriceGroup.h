#pragma once
// Which finishes a finish slot offers: four price-group switches and one flag per finish; a
// finish is offered when its group's switch and its own flag are both set and the dealer does
// not exclude it.

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"

namespace Furniture {
class KorvanMaterial;
}  // namespace Furniture

namespace Furniture {

struct PriceGroup {
    bool prisgr1 = false;
    bool snowWhite = false;
    bool antracit = false;
    bool prisgr2 = false;
    bool whitePigmentOak = false;
    bool smokeyOak = false;
    bool oakLacquerOil = false;
    bool soapLight = false;
    bool lacquerLight = false;
    bool blackStained = false;
    bool prisgr3 = false;
    bool black = false;
    bool red = false;
    bool lightGray = false;
    bool blue = false;
    bool bordeaux = false;
    bool graphite = false;
    bool dustyGreen = false;
    bool cappuccino = false;
    bool beige = false;
    bool antred = false;
    bool micaceousgrey = false;
    bool prisgr4 = false;
    bool brass = false;
    bool copper = false;

    void VisitFields(Engine::FieldVisitor& visitor);

    // The offered finishes in the order of the finish table, without the dealer's exclusions.
    [[nodiscard]] std::vector<KorvanMaterial*> GetMaterials() const;
    // The first of GetMaterials(), looked up alone; none when it would give none.
    [[nodiscard]] KorvanMaterial* FirstMaterial() const;
    [[nodiscard]] bool HasMaterials() const { return FirstMaterial() != nullptr; }
    [[nodiscard]] bool HasMaterial(const std::string& hMaterialId) const;
    // The dealer excludes the name key of the finish with this id.
    [[nodiscard]] static bool ExcludesMaterial(const std::string& id);
    // Empty when no finish has this id.
    [[nodiscard]] static std::string MaterialId2Key(const std::string& hMaterialId);
    // Appends the finish with this id unless it is unknown or the dealer excludes it.
    static void AddMaterial(std::vector<KorvanMaterial*>& list, const std::string& id);

    // The series whose cappuccino finish has its own id.
    static constexpr const char* kCappuccinoSeriesKey = "SERIENAVN_VELDRIN";
};

}  // namespace Furniture
