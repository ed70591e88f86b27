// korvan-configurator as a web page: the page's canvas is the window, the browser drives the
// frames (one per display refresh through emscripten_set_main_loop; nothing here blocks), and
// the page's address attributes name the scene and the dealer.

#include <emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "AppOptions.h"
#include "AppSession.h"
#include "AppWorld.h"
#include "FrameLoop.h"
#include "OrderReport.h"
#include "core/ResourceLookup.h"
#include "furniture/KorvanProduct.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "platform/host/HostPageService.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/window/Window.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/Pricelist.h"
#include "ui/CloseExternalLoadScreen.h"

// clang-format off
// The page shows the order's total as an attribute of its body, for whoever embeds it.
EM_JS(void, korvan_page_show_order, (int total, const char* report), {
    document.body.setAttribute("data-order-total", String(total));
    console.log(UTF8ToString(report));
});
// clang-format on

namespace {

// Everything the page's frames use; it lives as long as the page.
struct BrowserRun {
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<AppWorld> app;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<Pricing::Pricelist> pricelist = std::make_unique<Pricing::Pricelist>();
    double lastFrame = 0;
    bool loadScreenClosed = false;
};

BrowserRun* run = nullptr;

void FitCameras() {
    const glm::ivec2 size = run->window->GetFramebufferSize();
    for (Engine::Camera* camera : Engine::Camera::GetAllInDrawOrder(run->app->GetWorld())) {
        if (!camera->targetTexture)
            camera->SetPixelSize(size.x, size.y);
    }
}

void Frame() {
    const double now = emscripten_get_now() / 1000.0;
    const double delta = run->lastFrame > 0 ? now - run->lastFrame : 1.0 / 60.0;
    run->lastFrame = now;
    run->loop->RunFrame(delta);
    if (!run->loadScreenClosed) {
        // The application runs: the page's own loading screen gives way to it.
        run->loadScreenClosed = true;
        Engine::World& world = run->app->GetWorld();
        world.CreateObject("CloseExternalLoadScreen").AddComponent<Ui::CloseExternalLoadScreen>();
    }
}

void PrintOrder(int country) {
    Furniture::KorvanProduct* driver = nullptr;
    Furniture::KorvanProduct* fader = nullptr;
    (void)StandardConfigurator::ResourceLookup::TryGetReference("korvan_led_driver", driver);
    (void)StandardConfigurator::ResourceLookup::TryGetReference("korvan_fader", fader);
    const Pricing::KorvanProductOverview overview =
        Pricing::KorvanProductOverview::OfScene(run->pricelist.get(), driver, fader, nullptr);
    std::ostringstream report;
    WriteOrderReport(report, overview, *run->pricelist, country);
    korvan_page_show_order(overview.totalPrice, report.str().c_str());
}

}  // namespace

extern "C" {

// The scene's order priced from `country`'s price list, once that has arrived: its report in
// the page's console and its total on the page's body ("data-order-total").
EMSCRIPTEN_KEEPALIVE void KorvanShowOrder(int country) {
    if (run == nullptr)
        return;
    run->pricelist->countryId = country;
    run->pricelist->Download(
        run->app->GetWorld(),
        [](const std::string& error) {
            Engine::Log::Error("the order's price list did not arrive: " + error);
        },
        [country] { PrintOrder(country); });
}
}

int main() {
    run = new BrowserRun();
    AppOptions options;
    Engine::WindowOptions windowOptions;
    Engine::Window::OpenResult opened = Engine::Window::Open(windowOptions);
    if (!opened) {
        std::cerr << kAppName << ": " << opened.error << "\n";
        return 1;
    }
    run->window = std::move(opened.window);
    AppWorld::CreateResult created = AppWorld::Create(options);
    if (!created) {
        std::cerr << kAppName << ": " << created.error << "\n";
        return 1;
    }
    run->app = std::move(created.app);
    Engine::World& world = run->app->GetWorld();
    run->session = std::make_unique<AppSession>(world, run->window->GetRenderer(), *run->window);
    run->loop = std::make_unique<FrameLoop>(world);
    run->loop->SetAfterFrame([] {
        run->window->Present();
        FitCameras();
    });
    FitCameras();
    // The page's address attributes name the scene to open and the dealer.
    auto& loader = world.CreateObject("ExternalSceneIDLoader")
                       .AddComponent<Persistence::ExternalSceneIDLoader>();
    loader.LoadFromWeb({});
    Engine::HostPageService::Of(world).GetPage().RequestAttributes();
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
