#include "AppWorld.h"

#include <filesystem>

#include "AppOptions.h"
#include "AppScreens.h"
#include "ProductPictures.h"
#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "core/ResourceLookup.h"
#include "dvar/DVarTypes.h"
#include "furniture/KorvanProduct.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "platform/PlatformTypes.h"
#include "platform/log/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/UiEventSystem.h"
#include "pricing/PricelistTypes.h"
#include "server/ServerSession.h"
#include "server/ServerTypes.h"
#include "shell/ShellTypes.h"
#include "ui/UiLayerTypes.h"
#include "undo/RuntimeUndo.h"

using namespace Dvar;
using namespace Furniture;
using namespace Persistence;
using namespace Pricing;
using namespace Server;
using namespace Shell;
using namespace StandardConfigurator;
using namespace Ui;

namespace {

// Sub-folders of the authored data the application reads; the rest of assets/ (the server's
// seed data) is not in the authored format.
constexpr const char* kRoomFolder = "room";
constexpr const char* kCatalogueFolder = "catalogue";
constexpr const char* kUiFolder = "ui";
constexpr const char* kDefaultSettingsFile = "config/korvan.settings.json";

}  // namespace

void AppWorld::RegisterAllTypes() {
    Engine::RegisterPlatformTypes();
    StandardConfigurator::RegisterCoreTypes();
    StandardConfigurator::RegisterCameraTypes();
    RegisterFurnitureTypes();
    RegisterPricelistTypes();
    RegisterServerTypes();
    RegisterDVarTypes();
    RegisterResourceLookupTypes();
    // Also lets menu entries of prepared sets create them through the scene reader.
    RegisterSceneDocumentTypes();
    RegisterUiLayerTypes();
    RegisterShellTypes();
}

AppWorld::AppWorld() : world(std::make_unique<Engine::World>()) {}

AppWorld::~AppWorld() {
    // The registries outlive the world; leave them as a new world would find them.
    world.reset();
    ResourceLookup::Reset();
    StandardConfigurator::RuntimeUndo::ClearHistory(true, true);
}

AppWorld::CreateResult AppWorld::Create(const AppOptions& options) {
    CreateResult result;
    std::unique_ptr<AppWorld> app(new AppWorld());
    result.error = app->Build(options);
    if (result.error.empty())
        result.app = std::move(app);
    return result;
}

std::string AppWorld::Build(const AppOptions& options) {
    RegisterAllTypes();

    const Engine::Environment environment = Engine::Environment::Process();
    const Engine::SettingsResult settings =
        options.settingsFile ? Engine::Settings::Load(*options.settingsFile, environment)
                             : Engine::Settings::LoadDefault(kDefaultSettingsFile, environment);
    if (!settings)
        return settings.Message();
    for (const std::string& problem : settings.settings.Validate())
        Engine::Log::Warning("Settings: " + problem);
    Ostrum::ServerUtilities::ServerSession& session =
        Ostrum::ServerUtilities::ServerSession::Of(*world);
    session.settings = settings.settings;
    // What a hosting page's address would name; the start-up screens read it from here.
    session.pageIds.dealerID = options.dealerId;
    session.pageIds.sceneID = options.sceneId;

    const std::filesystem::path root(options.assetsFolder);
    const std::filesystem::path room = root / kRoomFolder;
    const std::filesystem::path catalogue = root / kCatalogueFolder;
    const std::filesystem::path ui = root / kUiFolder;
    // The catalogue comes first: it declares the surface types the room's walls and floor carry.
    std::vector<std::string> layouts;
    // The screens' own atlases load their pictures from the ui folder; the product pictures
    // come from the build (ProductPictures).
    std::vector<const Engine::Atlas*> screenAtlases;
    for (const std::filesystem::path& folder : {catalogue, room, ui}) {
        if (!std::filesystem::is_directory(folder))
            return "no " + folder.filename().string() + " data: " + folder.string() +
                   " is not a folder (see --assets)";
        const std::size_t templatesBefore = assets.GetTemplateNames().size();
        const std::size_t atlasesBefore = assets.GetAssets<Engine::Atlas>().size();
        const Engine::AssetLoadResult loaded = assets.LoadFolder(folder.string());
        if (!loaded)
            return folder.string() + ": " + loaded.ToString();
        if (folder == ui) {
            const std::vector<std::string> names = assets.GetTemplateNames();
            layouts.assign(names.begin() + static_cast<std::ptrdiff_t>(templatesBefore),
                           names.end());
            const std::vector<Engine::Atlas*> atlases = assets.GetAssets<Engine::Atlas>();
            screenAtlases.assign(atlases.begin() + static_cast<std::ptrdiff_t>(atlasesBefore),
                                 atlases.end());
        }
    }
    ProductPictures::Load(assets, ProductPictures::BuiltFolder());

    // The UI toolkit answers the core's pointer questions from now on.
    (void)Engine::UiEventSystem::Of(*world);
    ResourceLookup::SetSources({&assets, world.get()});
    // Built while the scene holds no product, so it registers the templates only.
    ResourceLookup::Initialize();
    for (const char* name : {kSceneTemplate, kRoomTemplate}) {
        const Engine::SceneObject* source = assets.FindTemplate(name);
        if (source == nullptr)
            return room.string() + ": no template \"" + name + "\"";
        world->Instantiate(*source);
    }
    return AppScreens::Build(*world, assets, ui, layouts, screenAtlases, settings.settings);
}
