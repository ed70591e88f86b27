/*
 * Takes pictures of a world in two ways and encodes or writes them. Snap draws through a temporary
 * copy of one camera, while SnapScreen sends each camera without a target of its own into one
 * shared target, one after the other. Both borrow that target from the world's ScreenShotTarget,
 * so shots of the same size reuse it. A failed shot travels on as an empty picture, then as empty
 * bytes, and ends as an error text in SavedPicture, with any file already at the path left alone.
 */
#include "persistence/ScreenShotter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "persistence/ScreenShotTarget.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldRendering.h"
#include "platform/scene/World.h"

namespace Persistence {

namespace {

// Written next to the file and renamed over it, so a failed write never leaves half a picture.
std::string WriteReplacing(const std::string& path, const std::string& bytes, const char* method) {
    const std::string prefix =
        std::string("ScreenShotter::") + method + "(): cannot write \"" + path + "\": ";
    // Checked before any file is opened, so a failed shot does not replace an earlier picture with
    // an empty one.
    if (bytes.empty()) {
        return prefix + "there is no picture";
    }
    // The temporary file lies in the same folder as the target, which keeps the rename within one
    // file system.
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the file before it is renamed. The explicit flush brings out
        // write errors while they can still be reported.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
            !file.flush()) {
            // Read before the clean-up, because removing the file may change errno.
            const std::string reason = std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return prefix + reason;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return prefix + error.message();
    }
    return {};
}

// The bytes are written first and moved into the result afterwards; the other way round,
// WriteReplacing() would see an empty string. They are handed back even when writing failed, so
// the caller can still use the picture.
ScreenShotter::SavedPicture Saved(std::string bytes, const std::string& path, const char* method) {
    ScreenShotter::SavedPicture saved;
    saved.error = WriteReplacing(path, bytes, method);
    saved.bytes = std::move(bytes);
    return saved;
}

}  // namespace

Engine::Image ScreenShotter::Snap(Engine::World& world, int width, int height,
                                  const Engine::Camera* camera) {
    // The checks run before anything is created, so a refused shot leaves neither a target nor a
    // temporary camera behind.
    const Engine::Camera* source = camera ? camera : Engine::Camera::GetMain(world);
    if (source == nullptr) {
        Engine::Log::Error(
            "ScreenShotter::Snap(): there is no main camera; give a camera or set isMain on one");
        return {};
    }
    if (width <= 0 || height <= 0) {
        Engine::Log::Error("ScreenShotter::Snap(): " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels is empty; give at least 1 x 1",
                           source);
        return {};
    }
    if (source->GetWorld() != &world) {
        Engine::Log::Error("ScreenShotter::Snap(): the camera is not in this world", source);
        return {};
    }
    // The rendering extension first, so the kept target is given up before the renderer is.
    Engine::Renderer& renderer = Engine::WorldRendering::Of(world).GetRenderer();
    Engine::RenderTarget& target = ScreenShotTarget::Of(world).For(renderer, width, height);
    Engine::SceneObject& holder = world.CreateObject("_tempCam");
    Engine::Camera& shooter = holder.AddComponent<Engine::Camera>();
    shooter.CopyFrom(*source);
    // Set after CopyFrom(), so the shot goes into the kept target whatever the source camera draws
    // into. The source itself is not changed.
    shooter.targetTexture = &target;
    Engine::Image picture(width, height, 3);

    renderer.Render(shooter);
    const bool read = renderer.ReadPixels(&target, 0, 0, picture);
    // Removed at once, whether or not the pixels could be read, so the temporary camera is gone
    // from the world before the caller goes on.
    world.DestroyImmediate(holder);
    return read ? picture : Engine::Image();
}

std::string ScreenShotter::SnapJpg(Engine::World& world, int width, int height, int quality,
                                   const Engine::Camera* camera) {
    const Engine::Image picture = Snap(world, width, height, camera);
    return picture.IsEmpty() ? std::string() : picture.EncodeJpeg(quality);
}

ScreenShotter::SavedPicture ScreenShotter::SnapJpg(Engine::World& world, int width, int height,
                                                   const std::string& path, int quality,
                                                   const Engine::Camera* camera) {
    return Saved(SnapJpg(world, width, height, quality, camera), path, "SnapJpg");
}

std::string ScreenShotter::SnapPng(Engine::World& world, int width, int height,
                                   const Engine::Camera* camera) {
    const Engine::Image picture = Snap(world, width, height, camera);
    return picture.IsEmpty() ? std::string() : picture.EncodePng();
}

ScreenShotter::SavedPicture ScreenShotter::SnapPng(Engine::World& world, int width, int height,
                                                   const std::string& path,
                                                   const Engine::Camera* camera) {
    return Saved(SnapPng(world, width, height, camera), path, "SnapPng");
}

Engine::Image ScreenShotter::SnapScreen(Engine::World& world, int width, int height) {
    if (width <= 0 || height <= 0) {
        Engine::Log::Error("ScreenShotter::SnapScreen(): " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels is empty; give at least 1 x 1");
        return {};
    }
    Engine::Renderer& renderer = Engine::WorldRendering::Of(world).GetRenderer();
    Engine::RenderTarget& target = ScreenShotTarget::Of(world).For(renderer, width, height);
    bool drawn = false;
    // The cameras share one target, so the order matters: a later camera draws over what the
    // earlier ones left.
    for (Engine::Camera* camera : Engine::Camera::GetAllInDrawOrder(world)) {
        if (camera->targetTexture) {
            continue;  // draws into a picture of its own, not onto the screen
        }
        camera->targetTexture = &target;
        renderer.Render(*camera);
        // Null is the value the camera had, since cameras with a target were skipped above. Left
        // set, it would keep the camera off the screen and out of the next SnapScreen().
        camera->targetTexture = nullptr;
        drawn = true;
    }
    Engine::Image picture(width, height, 3);
    // With no camera drawn the target is not read at all: it may be the kept one and still hold an
    // earlier shot.
    const bool read = drawn && renderer.ReadPixels(&target, 0, 0, picture);
    if (!drawn) {
        Engine::Log::Error("ScreenShotter::SnapScreen(): no camera draws onto the screen");
    }
    return read ? picture : Engine::Image();
}

ScreenShotter::SavedPicture ScreenShotter::SnapScreen(Engine::World& world, int width, int height,
                                                      const std::string& path, int quality) {
    const Engine::Image picture = SnapScreen(world, width, height);
    const std::string extension = std::filesystem::path(path).extension().string();
    // The extension is compared exactly, so "room.jpg" gives a JPEG and "room.png" or a path
    // without an extension gives a PNG, for which the quality is not used.
    const bool jpeg = extension == ".jpg" || extension == ".jpeg";
    std::string bytes;
    if (!picture.IsEmpty()) {
        bytes = jpeg ? picture.EncodeJpeg(quality) : picture.EncodePng();
    }
    return Saved(std::move(bytes), path, "SnapScreen");
}

}  // namespace Persistence
