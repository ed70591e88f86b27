// korvan-server: the reference configurator server. Loads the catalogue and the settings, opens
// the database, prints "korvan-server listening on http://<host>:<port>/" and serves until
// SIGINT or SIGTERM.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "backend/Catalogue.h"
#include "backend/CatalogueLoader.h"
#include "backend/EndpointTable.h"
#include "backend/HttpServer.h"
#include "backend/OutboxRecovery.h"
#include "backend/SceneStore.h"
#include "backend/ServerConfig.h"
#include "backend/ServerContext.h"
#include "platform/settings/Environment.h"
#include "platform/settings/Settings.h"

namespace {

using namespace KorvanServer;

constexpr int exitUsage = 2;
constexpr int exitFailure = 1;

int Fail(const std::string& message) {
    std::cerr << "korvan-server: " << message << std::endl;
    return exitFailure;
}

// A relative default is tried in the working folder first, then in the repository, so the
// server starts the same from the repository root and from a build folder.
std::filesystem::path Locate(const std::filesystem::path& path) {
    std::error_code error;
    if (path.is_absolute() || std::filesystem::exists(path, error)) {
        return path;
    }
    const std::filesystem::path inRepository = std::filesystem::path(KORVAN_REPOSITORY_DIR) / path;
    return std::filesystem::exists(inRepository, error) ? inRepository : path;
}

Engine::SettingsResult LoadSettings(const ServerConfig& config) {
    const Engine::Environment environment = Engine::Environment::Process();
    if (!config.settingsFile.empty()) {
        return Engine::Settings::Load(config.settingsFile, environment);
    }
    return Engine::Settings::LoadDefault(Locate("config/korvan.settings.json"), environment);
}

// Problems with the settings the server uses; the secrets themselves never appear.
std::string SettingsProblems(const Engine::SettingsResult& loaded) {
    std::string text = loaded.Message();
    for (const std::string& problem : loaded.settings.Validate()) {
        text += (text.empty() ? "" : "\n") + problem;
    }
    return text;
}

sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Stops the server from one thread that waits for the stop signals, which main blocks before
// any thread exists (the HTTP pool inherits the mask), so a signal during start-up waits too.
class StopOnSignal {
public:
    explicit StopOnSignal(HttpServer& server) : server(server), signals(StopSignals()) {
        waiter = std::thread([this] { Wait(); });
    }
    ~StopOnSignal() {
        finished = true;
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    void Wait() {
        int received = 0;
        sigwait(&signals, &received);
        // A stop that arrives while the server is still starting would be lost, so repeat it.
        while (!finished) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    HttpServer& server;
    sigset_t signals;
    std::atomic<bool> finished{false};
    std::thread waiter;
};

int Serve(const ServerConfig& config, const Engine::Settings& settings, const Catalogue& catalogue,
          SceneStore& store) {
    EndpointTableResult endpoints = EndpointTable::FormEndpoints(settings.dynamicVariableAddress);
    if (!endpoints) {
        return Fail(endpoints.error);
    }
    ServerContext context{catalogue,
                          store,
                          settings.requestSecret,
                          settings.dynamicVariableSecret,
                          settings.dynamicVariableHashMethod,
                          Locate(config.dataFolder),
                          config.EffectiveOutboxFolder(),
                          config.publicAddress,
                          {}};
    HttpServer server(context, std::move(endpoints.endpoints), config.maximumBodyBytes);
    if (!config.webFolder.empty() && !server.ServeFiles(config.webFolder)) {
        return Fail("--web: " + config.webFolder.string() + " is not a folder");
    }
    StopOnSignal stopper(server);
    const BindResult bound = server.Bind(config.host, config.port);
    if (!bound) {
        return Fail(bound.error);
    }
    const std::string address = "http://" + config.host + ":" + std::to_string(bound.port) + "/";
    if (context.publicAddress.empty()) {
        context.publicAddress = address;
    }
    std::cout << "korvan-server listening on " << address << std::endl;
    return server.Run() ? 0 : Fail("the server stopped with an error");
}

int Start(const ServerConfig& config) {
    const Engine::SettingsResult settings = LoadSettings(config);
    if (const std::string problems = SettingsProblems(settings); !problems.empty()) {
        return Fail("the settings cannot be used:\n" + problems);
    }
    const CatalogueLoadResult catalogue = CatalogueLoader::Load(Locate(config.dataFolder));
    if (!catalogue) {
        return Fail("the data folder " + Locate(config.dataFolder).string() + " has errors:\n" +
                    catalogue.Message());
    }
    StoreOpenResult store = SceneStore::Open(config.databaseFile);
    if (!store) {
        return Fail(store.error);
    }
    const OutboxRecoveryResult recovered =
        OutboxRecovery::Recover(config.EffectiveOutboxFolder(), *store.store);
    if (recovered.published + recovered.discarded > 0) {
        std::cerr << "korvan-server: after an interrupted run, " << recovered.published
                  << " mail(s) moved into the outbox, " << recovered.discarded
                  << " without a stored scene removed" << std::endl;
    }
    return Serve(config, settings.settings, *catalogue.catalogue, *store.store);
}

}  // namespace

int main(int argc, char** argv) {
    // A client that hangs up mid-reply must not end the server.
    signal(SIGPIPE, SIG_IGN);
    const sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ServerConfigResult parsed = ServerConfig::Parse(arguments);
    if (!parsed) {
        std::cerr << "korvan-server: " << parsed.error << "\n" << ServerConfig::Usage();
        return exitUsage;
    }
    if (parsed.config->showHelp) {
        std::cout << ServerConfig::Usage();
        return 0;
    }
    return Start(*parsed.config);
}
