#pragma once
// The configurator's face as the application starts it: the screens' look (atlas pictures), the
// server data they download (the dealer and the texts registered as the run's own), the user's
// key-value store, and every layout of the ui folder instantiated together under one UI root,
// so that they can name each other. The loading screen takes over from its first frame.

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Atlas;
class AssetDatabase;
struct Settings;
class World;
}  // namespace Engine

class AppScreens {
public:
    // The template with the UI root (its camera draws the screens over the room).
    static constexpr const char* kRootTemplate = "ui";

    // `layouts` are the templates the ui folder declared, in load order, and `atlases` its sprite
    // atlases, whose pictures are read from that folder. Empty on success, else what is missing.
    [[nodiscard]] static std::string Build(Engine::World& world,
                                           const Engine::AssetDatabase& assets,
                                           const std::filesystem::path& uiFolder,
                                           const std::vector<std::string>& layouts,
                                           const std::vector<const Engine::Atlas*>& atlases,
                                           const Engine::Settings& settings);

    // Where the run keeps the chosen country: the settings' folder, else the user's data folder;
    // none when the environment names no home either.
    [[nodiscard]] static std::filesystem::path StoreFile(const Engine::Settings& settings);
};
