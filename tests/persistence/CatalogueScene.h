/*
 * Sets up the shared ground for tests that need the real catalogue: the constructor loads the
 * assets, builds the resource lookup over them and the world, and opens the dealer, all before a
 * test body runs. Templates are then reached by key and copied into the world, and the copies
 * remember which template they came from. Order lines are worked out from whatever stands in the
 * world at the time of the call. Load results and lookup warnings are stored rather than checked,
 * so each test decides what to assert.
 */
#pragma once
// A world on the demo catalogue (assets/catalogue) with the resource lookup built on it and a
// dealer that excludes nothing; optionally the room of assets/room too, loaded after the
// catalogue as the application loads them.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "core/DraggableSnap.h"
#include "core/ResourceLookup.h"
#include "core/SnapPoint.h"
#include "furniture/KorvanProduct.h"
#include "furniture/KorvanSnapPoint.h"
#include "platform/authored/AssetDatabase.h"
#include "pricing/Kolli.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/PricelistTypes.h"
#include "server/Dealer.h"
#include "shell/ShellTypes.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"
#include "ui/DriverWarning.h"
#include "ui/UiLayerTypes.h"
#include "undo/RuntimeUndo.h"

namespace Testing {

// A file that cannot be opened reads as empty input, on which the parser throws, so a wrong path
// ends the test with an exception instead of giving an empty document.
inline nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Every line brings its own line break and indent, so the result can follow a failure message
// directly; an empty list gives an empty text.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

class CatalogueScene : public ::testing::Test, public TestWorld {
protected:
    explicit CatalogueScene(bool withRoom = false) {
        StandardConfigurator::RegisterCoreTypes();
        StandardConfigurator::RegisterResourceLookupTypes();
        Furniture::RegisterFurnitureTypes();
        Pricing::RegisterPricelistTypes();
        Ui::RegisterUiLayerTypes();
        loaded = assets.LoadFolder(KORVAN_CATALOGUE_DIR);
        if (withRoom) {
            StandardConfigurator::RegisterCameraTypes();
            Shell::RegisterShellTypes();
            roomLoaded = assets.LoadFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/room");
            if (const Engine::SceneObject* room = assets.FindTemplate("room"))
                world.Instantiate(*room);
        }
        // The lookup is given the addresses of this fixture's own assets and world, and the
        // sources must be set before Initialize runs over them.
        StandardConfigurator::ResourceLookup::SetSources({&assets, &world});
        {
            // The capture is confined to this block, so lookupLog holds the warnings from building
            // the lookup and not those from loading the folders.
            LogCapture log;
            StandardConfigurator::ResourceLookup::Initialize();
            lookupLog = log.Warnings();
        }
        dealer.data.emplace();
        dealer.Enable({});
    }

    // The furniture product of every template that has one.
    [[nodiscard]] std::vector<Furniture::KorvanProduct*> TemplateProducts() const {
        // The pointers lead to the templates themselves, not to copies; tests go through Place
        // before they change a product.
        std::vector<Furniture::KorvanProduct*> found;
        for (const std::string& name : assets.GetTemplateNames()) {
            if (auto* product = assets.FindTemplate(name)->GetComponent<Furniture::KorvanProduct>())
                found.push_back(product);
        }
        return found;
    }

    Furniture::KorvanProduct& Place(Furniture::KorvanProduct& source) {
        auto& product =
            *world.Instantiate(source.GetObject()).GetComponent<Furniture::KorvanProduct>();
        // A copy is a different object from its template, so this link is what lets a test tell
        // which template a placed product came from.
        product.sourceTemplate = &source;
        return product;
    }

    // The template of a resource key; fails the test when there is none.
    Furniture::KorvanProduct& Template(const std::string& key) {
        Furniture::KorvanProduct* found = nullptr;
        EXPECT_TRUE(StandardConfigurator::ResourceLookup::TryGetReference(key, found)) << key;
        return *found;
    }

    // The point of `holder` numbered `id`, or none.
    static Furniture::KorvanSnapPoint* PointNumbered(Furniture::KorvanProduct& holder, int id) {
        for (const Engine::Ref<StandardConfigurator::SnapPoint>& each : holder.snapPoints()) {
            // Points of another snap type carry no number and are passed over; the first match
            // wins.
            auto* numbered = dynamic_cast<Furniture::KorvanSnapPoint*>(each.Get());
            if (numbered != nullptr && numbered->id == id)
                return numbered;
        }
        return nullptr;
    }

    // Places `part` on the point of `holder` numbered `id`.
    Furniture::KorvanProduct& Attach(Furniture::KorvanProduct& holder, int id,
                                     const std::string& part) {
        Furniture::KorvanProduct& added = Place(Template(part));
        Furniture::KorvanSnapPoint* point = PointNumbered(holder, id);
        EXPECT_NE(point, nullptr) << holder.GetObject().name << " has no point " << id;
        EXPECT_TRUE(added.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(point));
        return added;
    }

    // "item number x count" of every order line, in order.
    [[nodiscard]] std::vector<std::string> OrderLines() {
        // The overview is built anew on each call, so a test can compare the order before and
        // after a change. A line reads like "1280-10 x1".
        Pricing::KorvanProductOverview overview = Pricing::KorvanProductOverview::OfScene(
            nullptr, &Template("korvan_led_driver"), &Template("korvan_fader"), nullptr);
        std::vector<std::string> lines;
        for (const Pricing::KorvanProductOverview::Line& line : overview.products)
            lines.push_back(line->id + " x" + std::to_string(line->count));
        return lines;
    }

    Engine::AssetDatabase assets;
    Server::Dealer dealer;
    Engine::AssetLoadResult loaded;
    // Stays default-constructed unless the fixture was made with the room.
    Engine::AssetLoadResult roomLoaded;
    std::vector<std::string> lookupLog;
};

}  // namespace Testing
