/*
 * Turns the live products into a document and a document back into products, with JSON as the text
 * form. PackFromScene sorts products by how many others they rest on, and UnpackToScene relies on
 * that order when it cuts a long list short. ProductRecords does the work for the single records;
 * the code here chooses, orders and limits them and carries the series and the driver and fader
 * counts. Packing leaves the quote empty, to be filled through SetQuote.
 */
#include "persistence/SerializedScene.h"

#include <algorithm>
#include <span>
#include <string>

#include "core/IResource.h"
#include "core/Product.h"
#include "core/Surface.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "persistence/ProductRecords.h"
#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "pricing/KorvanProductOverview.h"
#include "server/DealerData.h"

using namespace Furniture;
using namespace Pricing;
using namespace Server;
using namespace StandardConfigurator;

namespace Persistence {

using StandardConfigurator::Product;

// The strings are the member names in the document. Changing one means that scenes saved before no
// longer fill that field.
void SerializedScene::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("seriesID", seriesID);
    visitor("products", products);
    visitor("drivers", drivers);
    visitor("faders", faders);
    visitor("pricelist", pricelist);
    visitor("orderLines", orderLines);
}

// A table on the floor has level 0, a tray on it 1 and a lamp on the tray 2, so a support's level
// is lower than that of what it carries.
int SerializedScene::GetProductHierarchyLevel(Product& product) {
    return static_cast<int>(product.GetSupportProducts().size());
}

SerializedScene SerializedScene::PackFromScene() {
    struct Entry {
        Product* product;
        int level;
    };
    std::vector<Entry> saved;
    for (Product* product : Product::All()) {
        if (product->GetObject().IsActiveSelf() &&
            ProductRecords::KeyOf(*product) != IResource::kIgnoreKey)
            saved.push_back({product, GetProductHierarchyLevel(*product)});
    }
    // Stable, so products of the same level keep the order in which Product::All() gave them.
    std::stable_sort(saved.begin(), saved.end(),
                     [](const Entry& a, const Entry& b) { return a.level < b.level; });
    std::vector<Product*> all;
    all.reserve(saved.size());
    for (const Entry& entry : saved)
        all.push_back(entry.product);

    // The reader stops at the same limit; saying so now, while the user still has the room,
    // beats a scene that comes back short without a word.
    if (all.size() > kMaximumProducts) {
        Engine::Log::Warning("The scene holds " + std::to_string(all.size()) +
                             " products; a saved scene loads only the first " +
                             std::to_string(kMaximumProducts));
    }
    SerializedScene scene;
    // Every product is still written when the limit is passed; the limit cuts on loading.
    scene.products = ProductRecords::SerializeAll(all);
    const DealerData::Series* current = DealerData::Series::GetCurrent();
    scene.seriesID = current != nullptr ? current->serieID : 0;
    scene.drivers = KorvanProductOverview::driverCountOffset();
    scene.faders = KorvanProductOverview::faderCountOffset();
    return scene;
}

void SerializedScene::UnpackToScene(Engine::World& world) const {
    std::size_t count = products.size();
    if (count > kMaximumProducts) {
        Engine::Log::Warning("The scene holds " + std::to_string(count) +
                             " products; only the first " + std::to_string(kMaximumProducts) +
                             " are loaded");
        // Of 5200 records the last 200 are dropped. As supports come first, a product that is kept
        // does not lose its support to the cut.
        count = kMaximumProducts;
    }
    std::vector<StandardConfigurator::Surface*> surfaces =
        world.FindAll<StandardConfigurator::Surface>();
    const std::vector<Product*> created = ProductRecords::DeserializeAll(
        std::span<const SerializedProduct>(products).first(count), world, surfaces);
    // Runs once all records have been created, so accessories that were saved already hold their
    // points when the groups are completed. A null entry stands for a record that gave no product,
    // and the rest still load.
    for (std::size_t j = 0; j < created.size(); ++j) {
        Product* product = created[j];
        if (product == nullptr) {
            Engine::Log::Message("spawnedProducts[" + std::to_string(j) + "] is null");
            continue;
        }
        KorvanDraggableSurfaceObject::CheckGroundedOf(*product);
        ProductRecords::RestoreAccessoryGroups(*product, world);
    }
    // The fader count is limited by the driver count.
    KorvanProductOverview::SetDriverCountOffset(drivers);
    KorvanProductOverview::SetFaderCountOffset(faders);
}

std::string SerializedScene::ToJson() const {
    return Engine::WriteJson(*this);
}

// Reads into a local scene and moves it out on success, which is what keeps the caller's scene
// intact after a failure. Warnings are logged but do not make the read fail.
bool SerializedScene::FromJson(std::string_view text, SerializedScene& scene) {
    SerializedScene read;
    const Engine::JsonReadResult result = Engine::ReadJson(text, read);
    if (!result)
        return false;
    for (const std::string& warning : result.warnings)
        Engine::Log::Warning("Scene document: " + warning);
    scene = std::move(read);
    return true;
}

}  // namespace Persistence
