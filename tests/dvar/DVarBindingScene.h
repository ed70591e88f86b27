#pragma once
// A world for the binding tests: a dynamic-variable store answered by a scripted HTTP client,
// so that every Load() is a real download that raises DVar::onDataLoaded, and helpers to put
// widgets and bindings on objects.

#include <gtest/gtest.h>

#include <string>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/ScriptedHttpClient.h"
#include "server/ClientTestSupport.h"

namespace DVarTesting {

class BindingScene {
public:
    BindingScene() { texts.Enable(); }
    ~BindingScene() { Dvar::DVar::SetContainer(nullptr); }
    BindingScene(const BindingScene&) = delete;
    BindingScene& operator=(const BindingScene&) = delete;

    // Downloads `variables` (the JSON list) as the store's new record and runs the frame that
    // completes it.
    void Load(const std::string& variables) {
        bool loaded = false;
        texts.Download(World(), {}, [&loaded] { loaded = true; });
        Engine::HttpTransfer* request = client.FindPending(ClientTesting::dynamicVariablePath);
        ASSERT_NE(request, nullptr);
        request->Complete(200, "OK", R"({"success":true,"variables":)" + variables + "}");
        Frame();
        ASSERT_TRUE(loaded);
    }

    [[nodiscard]] Engine::World& World() { return clientWorld.World(); }
    void Frame() { clientWorld.Frame(); }

    Engine::SceneObject& Object(const std::string& name, Engine::SceneObject* parent = nullptr) {
        return World().CreateObject(name, parent);
    }

    Engine::ScriptedHttpClient client;
    ClientTesting::ClientWorld clientWorld{client};
    Dvar::DVarContainer texts;
};

}  // namespace DVarTesting
