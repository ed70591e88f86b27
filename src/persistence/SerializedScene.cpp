#include "persistence/SerializedScene.h"

#include <algorithm>

#include "core/Product.h"
#include "core/Surface.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "persistence/IResource.h"
#include "persistence/ProductRecords.h"
#include "persistence/SceneRecordPlacement.h"
#include "platform/codec/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "server/DealerData.h"

using StandardConfigurator::Product;

void SerializedScene::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("seriesID", seriesID);
    visitor("products", products);
    visitor("drivers", drivers);
    visitor("faders", faders);
}

int SerializedScene::GetProductHierarchyLevel(Product& product) {
    return static_cast<int>(product.GetSupportProducts().size());
}

SerializedScene SerializedScene::PackFromScene() {
    struct Entry {
        Product* product;
        int level;
    };
    std::vector<Entry> saved;
    for (Product* product : Product::all) {
        if (product->GetObject().IsActiveSelf() &&
            ProductRecords::KeyOf(*product) != IResource::kIgnoreKey)
            saved.push_back({product, GetProductHierarchyLevel(*product)});
    }
    std::stable_sort(saved.begin(), saved.end(),
                     [](const Entry& a, const Entry& b) { return a.level < b.level; });
    std::vector<Product*> all;
    all.reserve(saved.size());
    for (const Entry& entry : saved)
        all.push_back(entry.product);

    SerializedScene scene;
    scene.products.reserve(all.size());
    for (Product* product : all)
        scene.products.push_back(ProductRecords::Serialize(*product, all));
    const DealerData::Series* current = DealerData::Series::GetCurrent();
    scene.seriesID = current != nullptr ? current->serieID : 0;
    scene.drivers = SceneRecordPlacement::DriverCount();
    scene.faders = SceneRecordPlacement::FaderCount();
    return scene;
}

void SerializedScene::UnpackToScene(Engine::World& world) const {
    std::size_t count = products.size();
    if (count > kMaximumProducts) {
        Engine::Log::Warning("The scene holds " + std::to_string(count) +
                             " products; only the first " + std::to_string(kMaximumProducts) +
                             " are loaded");
        count = kMaximumProducts;
    }
    std::vector<Product*> created;
    created.reserve(count);
    std::vector<StandardConfigurator::Surface*> surfaces =
        world.FindAll<StandardConfigurator::Surface>();
    for (std::size_t i = 0; i < count; ++i) {
        const SerializedProduct& record = products[i];
        // A skipped record keeps its place, so the support indices of later ones still match.
        created.push_back(record.productKey == IResource::kIgnoreKey
                              ? nullptr
                              : ProductRecords::Deserialize(record, created, world, &surfaces));
    }
    for (std::size_t j = 0; j < created.size(); ++j) {
        Product* product = created[j];
        if (product == nullptr) {
            Engine::Log::Message("spawnedProducts[" + std::to_string(j) + "] is null");
            continue;
        }
        KorvanDraggableSurfaceObject::CheckGroundedOf(*product);
        SceneRecordPlacement::RestoreAccessoryGroups(*product, world);
    }
    // The fader count is limited by the driver count.
    SceneRecordPlacement::SetDriverCount(drivers);
    SceneRecordPlacement::SetFaderCount(faders);
}

std::string SerializedScene::ToJson() const {
    return Engine::WriteJson(*this);
}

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
