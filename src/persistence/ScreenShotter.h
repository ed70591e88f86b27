#pragma once
// Renders what a camera sees into a picture of any size and shape, independent of the screen,
// and encodes it as JPEG (the e-mail's 1280 x 720 screenshot) or PNG.

#include <string>

#include "platform/codec/Image.h"

namespace Engine {
class Camera;
class World;
}  // namespace Engine

namespace Persistence {

class ScreenShotter {
public:
    ScreenShotter() = delete;

    // What the path overloads answer: the encoded bytes, and why the file was not written.
    struct SavedPicture {
        std::string bytes;
        std::string error;

        explicit operator bool() const { return error.empty(); }
    };

    // Draws through the world's renderer with a temporary camera "_tempCam" that takes the
    // camera's position, rotation, field of view, clear mode and background colour; no camera
    // means the main camera. A 24-bit RGB picture, top row first; empty, with an error logged,
    // when there is no camera, the size is empty or the renderer cannot read the picture back.
    [[nodiscard]] static Engine::Image Snap(Engine::World& world, int width, int height,
                                            const Engine::Camera* camera = nullptr);

    // Empty bytes when Snap() gives no picture. Quality runs from 1 to 100.
    [[nodiscard]] static std::string SnapJpg(Engine::World& world, int width, int height,
                                             int quality, const Engine::Camera* camera = nullptr);
    // The same bytes, also written to `path` (replacing it).
    static SavedPicture SnapJpg(Engine::World& world, int width, int height,
                                const std::string& path, int quality,
                                const Engine::Camera* camera = nullptr);

    [[nodiscard]] static std::string SnapPng(Engine::World& world, int width, int height,
                                             const Engine::Camera* camera = nullptr);

    // What the user sees: every camera that draws onto the screen, in draw order (the room,
    // then the screens over it). The size is the screen's, which the screens are laid out for.
    [[nodiscard]] static Engine::Image SnapScreen(Engine::World& world, int width, int height);
    // Written as PNG, or as JPEG when `path` ends in .jpg or .jpeg.
    static SavedPicture SnapScreen(Engine::World& world, int width, int height,
                                   const std::string& path, int quality);
    static SavedPicture SnapPng(Engine::World& world, int width, int height,
                                const std::string& path, const Engine::Camera* camera = nullptr);
};

}  // namespace Persistence
