// The desktop window. Opening one needs a display: without one those tests skip, and only the
// refusal and the key mapping run.

#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/codec/Image.h"
#include "platform/input/Clipboard.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/window/GlfwKeys.h"

namespace {

using Engine::Key;

// Several GLFW keys share one engine key: the keypad's 7, Enter and minus give the same values as
// the main ones, and the equals key counts as Plus. Keys without a counterpart give nullopt, not
// some default key.
TEST(GlfwKeysTest, GlfwKeysMapToTheEngineKeysOfTheSameName) {
    const struct {
        int glfw;
        std::optional<Key> key;
    } cases[] = {{GLFW_KEY_A, Key::A},
                 {GLFW_KEY_Z, Key::Z},
                 {GLFW_KEY_0, Key::Digit0},
                 {GLFW_KEY_9, Key::Digit9},
                 {GLFW_KEY_KP_7, Key::Digit7},
                 {GLFW_KEY_F1, Key::F1},
                 {GLFW_KEY_F12, Key::F12},
                 {GLFW_KEY_LEFT_CONTROL, Key::LeftControl},
                 {GLFW_KEY_KP_ENTER, Key::Enter},
                 {GLFW_KEY_DELETE, Key::Delete},
                 {GLFW_KEY_LEFT, Key::LeftArrow},
                 {GLFW_KEY_PAGE_DOWN, Key::PageDown},
                 {GLFW_KEY_EQUAL, Key::Plus},
                 {GLFW_KEY_KP_SUBTRACT, Key::Minus},
                 {GLFW_KEY_F13, std::nullopt},
                 {GLFW_KEY_CAPS_LOCK, std::nullopt},
                 {GLFW_KEY_UNKNOWN, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::KeyFromGlfw(c.glfw), c.key) << "GLFW key " << c.glfw;
    }
}

// The second argument says whether the platform has Command keys. Passing it explicitly lets both
// answers be checked on whichever system runs the test.
TEST(GlfwKeysTest, TheSuperKeysAreCommandKeysOnlyWhereThePlatformHasThem) {
    EXPECT_EQ(Engine::KeyFromGlfw(GLFW_KEY_LEFT_SUPER, true), Key::LeftCommand);
    EXPECT_EQ(Engine::KeyFromGlfw(GLFW_KEY_RIGHT_SUPER, true), Key::RightCommand);
    EXPECT_EQ(Engine::KeyFromGlfw(GLFW_KEY_LEFT_SUPER, false), std::nullopt);
    EXPECT_EQ(Engine::KeyFromGlfw(GLFW_KEY_RIGHT_SUPER, false), std::nullopt);
#ifndef __APPLE__
    // Covers the argument's default, which depends on the platform, hence the guard around it.
    EXPECT_EQ(Engine::KeyFromGlfw(GLFW_KEY_LEFT_SUPER), std::nullopt) << "no Command keys here";
#endif
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // The name is kept as a pointer, so it must outlive this object; the string literals used
    // below do. The old value is copied before setenv(), since that call may invalidate what
    // getenv() returned.
    ScopedEnvironment(const char* name_, const char* value) : name(name_) {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        setenv(name, value, 1);
    }
    // A variable that did not exist before is removed again, not left behind with some value.
    ~ScopedEnvironment() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A copy would restore the variable a second time, possibly after someone else has set it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name;
    // Empty when the variable was not set at all, which differs from being set to an empty string.
    std::optional<std::string> previous;
};

TEST(WindowTest, WithoutADisplayOpeningIsRefusedWithTheReason) {
    // Both variables are overridden, because either one could announce a display. The old values
    // come back at the end of the scope, also when an expectation fails.
    const ScopedEnvironment display("DISPLAY", "");
    const ScopedEnvironment wayland("WAYLAND_DISPLAY", "");
    EXPECT_FALSE(Engine::Window::IsDisplayAvailable());
    // A refusal comes back as a false result with its reason.
    const Engine::Window::OpenResult opened = Engine::Window::Open({});
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error,
              "Window::Open(): there is no display to open a window on (neither DISPLAY nor "
              "WAYLAND_DISPLAY is set); run headless instead");
}

TEST(WindowTest, TheWindowsRendererDrawsAndPresentsAndItsInputReportsTheScreen) {
    if (!Engine::Window::IsDisplayAvailable()) {
        GTEST_SKIP() << "no display";
    }
    Engine::WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    Engine::Window::OpenResult opened = Engine::Window::Open(options);
    ASSERT_TRUE(opened) << opened.error;
    Engine::Window& window = *opened.window;
    EXPECT_FALSE(window.ShouldClose());

    Engine::InputState state;
    // Polling carries the window's size and DPI into the input state, so it has to come before
    // they are read.
    window.Poll(state, 0.016);
    // The framebuffer's size is used from here on, not the 320 x 180 asked for: on high-density
    // displays the two can differ.
    const glm::ivec2 size = window.GetFramebufferSize();
    ASSERT_GT(size.x, 0);
    EXPECT_EQ(state.GetScreenSize(), size);
    EXPECT_GT(state.GetDpi(), 0.0f);

    Engine::World world;
    Engine::Camera& camera = world.CreateObject("Camera").AddComponent<Engine::Camera>();
    camera.clearFlags = Engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    camera.SetPixelSize(size.x, size.y);
    window.GetRenderer().Render(camera);
    window.Present();
    // Four by four pixels of three channels, read at the middle of the framebuffer. The scene
    // holds only a camera, so they show its background.
    Engine::Image picture(4, 4, 3);
    ASSERT_TRUE(window.GetRenderer().ReadPixels(nullptr, size.x / 2, size.y / 2, picture));
    // Colours are stored as bytes: 0.2 x 255 = 51, 0.4 x 255 = 102 and 0.6 x 255 = 153, give or
    // take one for rounding.
    EXPECT_NEAR(picture.Pixel(0, 0)[0], 51, 1);
    EXPECT_NEAR(picture.Pixel(0, 0)[1], 102, 1);
    EXPECT_NEAR(picture.Pixel(0, 0)[2], 153, 1);
}

TEST(WindowTest, TheWindowPastesFromTheSystemClipboard) {
    if (!Engine::Window::IsDisplayAvailable()) {
        GTEST_SKIP() << "no display";
    }
    Engine::WindowOptions options;
    options.width = 64;
    options.height = 64;
    Engine::Window::OpenResult opened = Engine::Window::Open(options);
    ASSERT_TRUE(opened) << opened.error;
    // The clipboard is obtained from the window, so `opened` stays in scope while it is used.
    Engine::Clipboard* clipboard = opened.window->GetClipboard();
    ASSERT_NE(clipboard, nullptr);
    // This replaces what the desktop's clipboard held. The text has a letter outside ASCII, so a
    // conversion that damages multi-byte characters would be noticed.
    clipboard->SetText("dealer@example.com, Købmagergade 5");
    EXPECT_EQ(clipboard->GetText(), "dealer@example.com, Købmagergade 5");
}

}  // namespace
