// korvan-server: the reference configurator server. Loads the catalogue and the settings, opens
// the database, prints "korvan-server listening on http://<host>:<port>/" and serves until
// SIGINT or SIGTERM.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "backend/Catalogue.h"
#include "backend/CatalogueLoader.h"
#include "backend/EndpointTable.h"
#include "backend/HttpServer.h"
#include "backend/MailDelivery.h"
#include "backend/OutboxFolderTransport.h"
#include "backend/OutboxRecovery.h"
#include "backend/SceneStore.h"
#include "backend/ServerConfig.h"
#include "backend/ServerContext.h"
#include "backend/SmtpTransport.h"
#include "platform/settings/Environment.h"
#include "platform/settings/Settings.h"

namespace {

using namespace KorvanServer;

// Returned only for a command line that cannot be parsed; failures after that use exitFailure.
constexpr int exitUsage = 2;
constexpr int exitFailure = 1;

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "korvan-server: " << message << std::endl;
    return exitFailure;
}

// A relative default is tried in the working folder first, then in the repository, so the
// server starts the same from the repository root and from a build folder.
std::filesystem::path Locate(const std::filesystem::path& path) {
    // Passing an error code keeps exists() from throwing; a path that cannot be examined counts as
    // absent.
    std::error_code error;
    if (path.is_absolute() || std::filesystem::exists(path, error)) {
        return path;
    }
    const std::filesystem::path inRepository = std::filesystem::path(KORVAN_REPOSITORY_DIR) / path;
    // When neither place has it, the path comes back as given, so later messages name what was
    // asked for.
    return std::filesystem::exists(inRepository, error) ? inRepository : path;
}

Engine::SettingsResult LoadSettings(const ServerConfig& config) {
    const Engine::Environment environment = Engine::Environment::Process();
    // A settings file named in the configuration is used exactly as given, without the search in
    // the repository that the default gets.
    if (!config.settingsFile.empty()) {
        return Engine::Settings::Load(config.settingsFile, environment);
    }
    return Engine::Settings::LoadDefault(Locate("config/korvan.settings.json"), environment);
}

// Problems with the settings the server uses; the secrets themselves never appear.
std::string SettingsProblems(const Engine::SettingsResult& loaded) {
    std::string text = loaded.Message();
    for (const std::string& problem : loaded.settings.Validate()) {
        // The line break goes only between problems, so an empty result means that there are none;
        // Start relies on this.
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
        // Started in the body, when the members that Wait uses are already initialized.
        waiter = std::thread([this] { Wait(); });
    }
    ~StopOnSignal() {
        // The flag must be set before the signal is sent: a thread still in sigwait then wakes,
        // skips the loop and ends without calling Stop. A thread already in the loop leaves it
        // because of the flag, and the blocked signal does it no harm.
        finished = true;
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    void Wait() {
        int received = 0;
        // Works only while these signals are blocked in the other threads as well; otherwise one
        // of them could take the signal and its default action would end the process.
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

// Owns the store and the transport. It lives in Start, so it outlasts the delivery and the server
// that Serve builds on them.
struct Storage {
    std::string database;
    std::filesystem::path outbox;
    std::unique_ptr<SceneStore> store;
    std::unique_ptr<MailTransport> transport;
};

int Serve(const ServerConfig& config, const Engine::Settings& settings, const Catalogue& catalogue,
          Storage& storage) {
    // Built first, so an unusable dynamic variable address ends the start before anything is bound
    // or started.
    EndpointTableResult endpoints = EndpointTable::FormEndpoints(settings.dynamicVariableAddress);
    if (!endpoints) {
        return Fail(endpoints.error);
    }
    DeliveryTiming timing;
    // Only the lease time comes from the configuration; the other timings keep their defaults.
    timing.leaseSeconds = config.mailLeaseSeconds;
    MailDelivery delivery(*storage.store, *storage.transport, MailDelivery::InstanceName(), timing);
    ServerContext context{catalogue,
                          *storage.store,
                          settings.requestSecret,
                          settings.dynamicVariableSecret,
                          settings.dynamicVariableHashMethod,
                          Locate(config.dataFolder),
                          storage.outbox,
                          config.publicAddress,
                          {},
                          &delivery};
    HttpServer server(context, std::move(endpoints.endpoints), config.maximumBodyBytes);
    if (!config.webFolder.empty() && !server.ServeFiles(config.webFolder)) {
        return Fail("--web: " + config.webFolder.string() + " is not a folder");
    }
    // Declared after the server, so it is destroyed first and its thread is joined while the
    // server still exists. Creating it before Bind lets a stop signal take effect from here on.
    StopOnSignal stopper(server);
    const BindResult bound = server.Bind(config.host, config.port);
    if (!bound) {
        return Fail(bound.error);
    }
    const std::string address = "http://" + config.host + ":" + std::to_string(bound.port) + "/";
    // The default can only be filled in after Bind, because it contains the port that was really
    // bound. A configured public address is left alone.
    if (context.publicAddress.empty()) {
        context.publicAddress = address;
    }
    // Started only after a successful bind, so a server that cannot get its port sends no mail.
    delivery.Start();
    // Details go to the error stream, which leaves the address line below alone on standard
    // output. The database address is redacted because it may contain a password.
    std::cerr << "korvan-server: " << storage.store->Kind() << " store "
              << SceneStore::Redacted(storage.database) << ", schema version "
              << storage.store->SchemaVersion() << "; mails go to " << storage.transport->Describe()
              << std::endl;
    std::cout << "korvan-server listening on " << address << std::endl;
    // Blocks until the server is stopped; the delivery ends afterwards, while the store and
    // transport it uses still exist.
    const bool served = server.Run();
    delivery.Stop();
    return served ? 0 : Fail("the server stopped with an error");
}

int PoolSize(const Engine::Settings& settings) {
    if (settings.databasePoolSize.empty()) {
        return StoreOptions{}.poolSize;
    }
    // Validate() has checked the text.
    return std::stoi(settings.databasePoolSize);
}

std::unique_ptr<MailTransport> ChooseTransport(const Engine::Settings& settings,
                                               const Catalogue& catalogue,
                                               const std::filesystem::path& outbox,
                                               std::string& error) {
    // Without a relay address, mails go to the outbox folder and the error stays empty.
    if (settings.mailRelayAddress.empty()) {
        return std::make_unique<OutboxFolderTransport>(outbox);
    }
    std::string sender = catalogue.mailSender;
    // Keeps only the part in angle brackets: in "Shop <box>" the bracket is at 5 and its partner
    // at 9, so three characters from 6 give "box". A sender without brackets is used whole.
    if (const std::size_t open = sender.rfind('<'); open != std::string::npos) {
        sender = sender.substr(open + 1, sender.find('>', open) - open - 1);
    }
    SmtpRelay relay{settings.mailRelayAddress, settings.mailRelayUser, settings.mailRelayPassword,
                    sender};
    // An empty text from Check means the relay is usable; otherwise the text reaches the caller
    // through error, along with a null transport.
    if (error = SmtpTransport::Check(relay); !error.empty()) {
        return nullptr;
    }
    return std::make_unique<SmtpTransport>(std::move(relay));
}

int Start(const ServerConfig& config) {
    const Engine::SettingsResult settings = LoadSettings(config);
    // Must come before PoolSize, which converts the pool size without checking it again.
    if (const std::string problems = SettingsProblems(settings); !problems.empty()) {
        return Fail("the settings cannot be used:\n" + problems);
    }
    const CatalogueLoadResult catalogue = CatalogueLoader::Load(Locate(config.dataFolder));
    if (!catalogue) {
        return Fail("the data folder " + Locate(config.dataFolder).string() + " has errors:\n" +
                    catalogue.Message());
    }
    Storage storage;
    // The database is settled before the outbox, because the choice of outbox folder takes it as
    // input.
    storage.database = config.EffectiveDatabase(settings.settings.database);
    storage.outbox = config.EffectiveOutboxFolder(storage.database);
    StoreOptions options;
    options.poolSize = PoolSize(settings.settings);
    options.password = settings.settings.databasePassword;
    StoreOpenResult store = SceneStore::Open(storage.database, options);
    if (!store) {
        return Fail(store.error);
    }
    storage.store = std::move(store.store);
    std::string transportError;
    storage.transport =
        ChooseTransport(settings.settings, *catalogue.catalogue, storage.outbox, transportError);
    if (!storage.transport) {
        return Fail("the settings cannot be used:\n" + transportError);
    }
    // Runs before Serve, so leftovers of an interrupted run are sorted out before new requests or
    // deliveries touch the outbox.
    const OutboxRecoveryResult recovered = OutboxRecovery::Recover(storage.outbox, *storage.store);
    if (recovered.published + recovered.discarded > 0) {
        std::cerr << "korvan-server: after an interrupted run, " << recovered.published
                  << " mail(s) moved into the outbox, " << recovered.discarded
                  << " without a stored scene removed" << std::endl;
    }
    return Serve(config, settings.settings, *catalogue.catalogue, storage);
}

}  // namespace

int main(int argc, char** argv) {
    // A client that hangs up mid-reply must not end the server.
    signal(SIGPIPE, SIG_IGN);
    const sigset_t stopSignals = StopSignals();
    // Threads inherit the mask of the thread that creates them, so this has to precede Start.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ServerConfigResult parsed = ServerConfig::Parse(arguments);
    if (!parsed) {
        std::cerr << "korvan-server: " << parsed.error << "\n" << ServerConfig::Usage();
        return exitUsage;
    }
    if (parsed.config->showHelp) {
        // Requested help goes to standard output with exit code 0, while the same text after a
        // parse error goes to the error stream.
        std::cout << ServerConfig::Usage();
        return 0;
    }
    return Start(*parsed.config);
}
