#pragma once
// The gallery window: a grid of the current series' prepared scenes, each a thumbnail and a name,
// of which a click opens one. While the gallery downloads, or after a failure, an overlay with
// the status covers the grid, and a failed download is tried again every 2 seconds.

#include <memory>
#include <string>
#include <vector>

#include "dvar/DVarString.h"
#include "platform/reflect/Ref.h"
#include "platform/tasks/Task.h"
#include "server/GalleryData.h"
#include "ui/WindowBase.h"

namespace Engine {
class Grid;
class Label;
class ScrollView;
class SceneObject;
class Texture;
}  // namespace Engine
namespace Persistence {
struct SerializedScene;
}  // namespace Persistence
namespace Server {
class Gallery;
}  // namespace Server

namespace Ui {

class MaterialButton;

class GallerySelector : public WindowBase {
    KORVAN_OBJECT(GallerySelector, WindowBase)
public:
    static constexpr std::size_t kMinimumSlots = 16;
    static constexpr double kRetryDelay = 2.0;

    Engine::Ref<Engine::Grid> grid;
    Engine::Ref<Engine::ScrollView> scrollview;
    Engine::Ref<MaterialButton> buttonTemplate;
    Engine::Ref<Server::Gallery> gallery;
    Dvar::DVarString downloading{"GALLERY_DOWNLOADING", "Downloading the gallery ..."};
    Dvar::DVarString downloadFailed{"GALLERY_DOWNLOAD_FAILED", "The gallery could not be loaded"};
    Dvar::DVarString downloadingScene{"GALLERY_DOWNLOADING_SCENE", "Opening the room ..."};
    Dvar::DVarString downloadSceneFailed{"GALLERY_SCENE_FAILED", "The room could not be opened"};
    Engine::Ref<Engine::Label> downloadingLabel;
    Engine::Ref<Engine::SceneObject> loadingOverlay;
    // The slots, kept between openings.
    std::vector<Engine::Ref<MaterialButton>> btns;

    // The window's fields, then grid, scrollview, buttonTemplate, gallery, the four texts,
    // downloadingLabel, loadingOverlay.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Setup, then the base Open.
    void Open() override;
    // Fills the grid from a downloaded gallery, or waits for the running download, or starts one.
    void Setup();
    void LoadScene(const Server::GalleryData::Scene& scene);
    void OnImageDownloadFail(const std::string& message);
    void OnSceneLoadFail(const std::string& msg);
    void OnSceneLoadSuccess(const Persistence::SerializedScene& scene);
    // Shows "Error: " and the reason, and tries again after 2 seconds.
    void DLFailed(const std::string& failed);

private:
    Engine::Task WaitForDownload();
    Engine::Task WaitAndRetry();
    void ShowOverlay(const std::string& text);
    void HideOverlay();
    void StartDownload();
    void FillSlots(const std::vector<Server::GalleryData::Scene>& scenes,
                   const std::string& imagePath);

    // The thumbnails, by slot; the pictures only point at them.
    std::vector<std::shared_ptr<Engine::Texture>> thumbnails;
};

}  // namespace Ui
