/*
 * Sets up what the client tests share: a test world wired to an HTTP client, and one server
 * process. TestSettings and ServerOptions draw on the same secret and path constants, so requests
 * signed by the world match what the server expects; change both together. ClientWorld installs
 * the client and the settings, then RunUntil drives the frames in which replies are handled.
 */
#include "server/ClientTestSupport.h"

#include <memory>
#include <thread>

namespace ClientTesting {

Engine::Settings TestSettings(const std::string& baseAddress, Engine::HashMethod method) {
    Engine::Settings settings;
    settings.serverBaseAddress = baseAddress;
    settings.requestSecret = Engine::Secret(requestSecret);
    // The path constant has no leading slash, so baseAddress must end with one; ServerOptions adds
    // the slash for the server's side.
    settings.dynamicVariableAddress = baseAddress + dynamicVariablePath;
    settings.dynamicVariableSecret = Engine::Secret(dynamicVariableSecret);
    settings.dynamicVariableHashMethod = method;
    return settings;
}

ClientWorld::ClientWorld(Engine::HttpClient& client, const std::string& baseAddress) {
    Engine::WorldHttp::Of(test.world).Install(&client);
    Session().settings = TestSettings(baseAddress);
}

ClientWorld::~ClientWorld() {
    // The client belongs to the caller, so it is uninstalled before the member `test` is
    // destroyed.
    Engine::WorldHttp::Of(test.world).Install(nullptr);
}

bool ClientWorld::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // The deadline is checked only after `done` has failed, so a condition met by the last
        // frame still counts.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        test.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

Testing::ServerProcessOptions ServerOptions(const std::string& hashMethod) {
    Testing::ServerProcessOptions options;
    options.binary = KORVAN_SERVER_BINARY;
    options.dataFolder = KORVAN_SERVER_DATA_DIR;
    options.requestSecret = requestSecret;
    options.dynamicVariablePath = std::string("/") + dynamicVariablePath;
    options.dynamicVariableSecret = dynamicVariableSecret;
    options.dynamicVariableHashMethod = hashMethod;
    return options;
}

Testing::ServerProcess& SharedServer() {
    // The static starts the process once, on the first call, and keeps it until the program exits.
    static const std::unique_ptr<Testing::ServerProcess> server =
        std::make_unique<Testing::ServerProcess>(ServerOptions());
    return *server;
}

}  // namespace ClientTesting
