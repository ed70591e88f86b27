#pragma once
// The saved-scene document: the current series, one record per product and the user's driver
// and fader counts, and for a sent scene the order as it was quoted. Written from the live scene
// and rebuilt into it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Fwd.h"
#include "furniture/SerializedProduct.h"
#include "pricing/OrderQuote.h"

namespace Engine {
class World;
}  // namespace Engine

namespace Persistence {

struct SerializedScene {
    // More products than any real room holds are not created; the rest are reported.
    static constexpr std::size_t kMaximumProducts = 5000;

    // 0 when no series is current; read back as "not set".
    int seriesID = 0;
    // Supports come before the products resting on them.
    std::vector<Furniture::SerializedProduct> products;
    int drivers = 0;
    int faders = 0;
    // The quote the scene was sent with; empty in documents from before quotes were kept, and
    // ignored by readers from then.
    Pricing::PricelistVersion pricelist;
    std::vector<Pricing::QuoteLine> orderLines;

    void VisitFields(Engine::FieldVisitor& visitor);

    // The active, saved products of the scene, sorted so every support precedes what rests on
    // it; products hidden by undo are left out.
    [[nodiscard]] static SerializedScene PackFromScene();
    // Creates the document's products in `world`, then restores the driver and fader counts.
    void UnpackToScene(Engine::World& world) const;
    [[nodiscard]] Pricing::OrderQuote Quote() const { return {pricelist, orderLines}; }
    void SetQuote(Pricing::OrderQuote quote) {
        pricelist = std::move(quote.version);
        orderLines = std::move(quote.lines);
    }
    // How many products `product` rests on, directly or indirectly.
    [[nodiscard]] static int GetProductHierarchyLevel(StandardConfigurator::Product& product);

    // Compact, every member present, in the order above.
    [[nodiscard]] std::string ToJson() const;
    // False, leaving `scene` as it was, when the text is not a JSON object. Members of the
    // wrong type keep their defaults and are logged as warnings.
    [[nodiscard]] static bool FromJson(std::string_view text, SerializedScene& scene);
};

}  // namespace Persistence
