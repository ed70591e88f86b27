#pragma once
// A finish (colour, wood, metal): its two-digit finish id used in item numbers and as its
// resource key, its price group, the render material the finish slots show, and its names.

#include <string>
#include <vector>

#include "core/IResource.h"
#include "dvar/DVarString.h"
#include "platform/math/Color.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/Fwd.h"

namespace Furniture {

class KorvanMaterial : public Engine::Asset, public StandardConfigurator::IResource {
    KORVAN_OBJECT(KorvanMaterial, Engine::Asset)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The finish id ("81"). It hides the asset's own "$id" (Asset::id, "finish/81"), which
    // names the file, not the finish.
    std::string id;
    // 1 to 4.
    int priceGroup = 1;
    Engine::Ref<Engine::Material> material;
    // Empty: the selector shows a plain swatch tinted with `color`.
    std::string spriteName;
    Engine::Color color = Engine::Color::White();
    Dvar::DVarString groupName;
    // Alternatives separated by "|", longest first.
    Dvar::DVarString displayName;

    // Through the resource lookup; none (with the lookup's warning) when no finish has that id.
    [[nodiscard]] static KorvanMaterial* GetFromID(const std::string& finishId);

    [[nodiscard]] std::string GetKey() const override { return id; }
    // Dealers exclude finishes by this key.
    [[nodiscard]] const std::string& NameKey() const { return displayName.key; }
    [[nodiscard]] std::vector<std::string> GetNames() const;
    [[nodiscard]] std::string FullName() const;

    // The first alternative whose printed width in `label`, formatted into `formatString` at
    // "{0}", is at most `maxWidth`; the label's text is left at the last one measured.
    [[nodiscard]] std::string GetFittingName(Engine::Label& label, float maxWidth) const;
    [[nodiscard]] std::string GetFittingName(Engine::Label& label, float maxWidth,
                                             const std::string& formatString) const;
};

}  // namespace Furniture
