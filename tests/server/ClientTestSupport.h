#pragma once
// Shared pieces of the client tests: a test world with an HTTP backend installed and the session
// signed with the test server's secrets, frames run until a condition holds, and one real
// korvan-server for the whole binary.

#include <chrono>
#include <functional>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/WorldHttp.h"
#include "platform/settings/Settings.h"
#include "server/ServerSession.h"
#include "support/ServerProcess.h"
#include "support/TestWorld.h"

namespace ClientTesting {

inline constexpr const char* requestSecret = "korvan-test-secret-1";
inline constexpr const char* dynamicVariableSecret = "korvan-test-dynamic-variables";
inline constexpr const char* dynamicVariablePath = "app/getDynamicVariables.aspx";
// Nothing listens there.
inline constexpr const char* unusedAddress = "http://127.0.0.1:9/";

// The client's settings for a server at `baseAddress` with the test secrets.
[[nodiscard]] Engine::Settings TestSettings(const std::string& baseAddress,
                                            Engine::HashMethod method = Engine::HashMethod::Md5);

class ClientWorld {
public:
    ClientWorld(Engine::HttpClient& client, const std::string& baseAddress = unusedAddress);
    ~ClientWorld();
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    [[nodiscard]] Engine::World& World() { return test.world; }
    [[nodiscard]] Ostrum::ServerUtilities::ServerSession& Session() {
        return Ostrum::ServerUtilities::ServerSession::Of(test.world);
    }
    void Frame() { test.Frame(); }
    void Frames(int count) { test.Frames(count); }
    // Runs frames, pausing a millisecond between them, until `done` holds; false on time-out.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

    Testing::TestWorld test;
};

// Started on first use; every test that needs it skips the rest of its checks when it did not
// start.
[[nodiscard]] Testing::ServerProcess& SharedServer();
[[nodiscard]] Testing::ServerProcessOptions ServerOptions(const std::string& hashMethod = "MD5");

}  // namespace ClientTesting

// Inside a test: fails and leaves the test when the shared server is not running.
#define CLIENT_REQUIRE_SERVER(server) ASSERT_TRUE((server).IsStarted()) << (server).Error()
