#pragma once
// The reply of the dealer endpoint: the dealer's series, categories and products, its texts and
// shop addresses, and the two pictures the application fetches after the reply.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/Event.h"
#include "server/RecordLifetime.h"

namespace Engine {
class Texture;
class World;
}  // namespace Engine

namespace Server {

struct DealerData {
    struct Product {
        // The resource key of a furniture template.
        std::string key;
        std::vector<std::string> materials;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("key", key);
            visitor("materials", materials);
        }
    };

    struct Category {
        std::string key;
        std::vector<Product> products;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("key", key);
            visitor("products", products);
        }
    };

    struct Series {
        // Also the id of the series' logo.
        int serieID = 0;
        // Also the dynamic-text key of the series name ("SERIENAVN_VELDRIN").
        std::string key;
        std::vector<Category> categories;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("serieID", serieID);
            visitor("key", key);
            visitor("categories", categories);
        }

        // The selected series, none at start. It is a copy, so it survives new dealer
        // downloads; a series with the same id and key counts as the same one.
        [[nodiscard]] static const Series* GetCurrent();
        // Storing a different series (or none) raises onChanged; the current one changes nothing.
        static void SetCurrent(const Series* series);
        // Logs "Set current series: <key>, <serieID>", then makes this series current.
        void Set() const;

        static Engine::Event<> onChanged;

    private:
        static std::optional<Series>& CurrentSlot();
    };

    std::string name;
    int countryID = 0;
    std::string emailPre;
    std::string emailPost;
    std::string logoUrl;
    std::shared_ptr<Engine::Texture> logo;
    std::string splashHeader;
    std::string splashText;
    std::string splashButton;
    std::string splashImageUrl;
    std::shared_ptr<Engine::Texture> splashImage;
    bool splashEnabled = false;
    std::string magentoUrl;
    std::string magentoPost;
    std::string productIdPrefix;
    // Finish name keys this dealer does not offer; MaterialExcludes is the same as a set.
    std::vector<std::string> materialExcludes;
    std::vector<Series> series;
    // The picture steps: 0 the splash picture next, 1 the logo next, 2 done.
    int downloadProgess = 0;

    void VisitFields(Engine::FieldVisitor& visitor);
    // Builds the set the finish lists consult.
    void AfterRead();
    [[nodiscard]] const std::set<std::string>& MaterialExcludes() const { return excludedSet; }

    // Fetches the splash picture, then the logo; an empty address is skipped and a failure is
    // logged as a warning. Then calls onFinish, also when this record was replaced meanwhile.
    void DownloadTexture(Engine::World& world, std::function<void()> onFinish);

private:
    void StorePicture(int step, std::shared_ptr<Engine::Texture> picture);

    std::set<std::string> excludedSet;
    RecordLifetime lifetime;
};

}  // namespace Server
