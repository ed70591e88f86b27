#pragma once
// The world's hosting page: everything that passes between the application and the web page it
// runs in, in one place. Without an installed page it answers as a run without one (native).
//
//     HostPageService& page = HostPageService::Of(world);
//     page.onAttributes.AddListener([](const PageAttributes& a) { ... a.sceneId ... });
//     page.GetPage().RequestAttributes();   // the page answers later with GetAttributes(text)

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/HostPage.h"
#include "platform/host/PageAttributes.h"
#include "platform/scene/Event.h"
#include "platform/scene/World.h"

namespace Engine {

class HostPageService final : public WorldExtension {
public:
    // The page script function that receives an order as an item list.
    static constexpr std::string_view openMagentoFunction = "OpenMagento";

    explicit HostPageService(World& world);
    ~HostPageService() override;

    [[nodiscard]] static HostPageService& Of(World& world) {
        return world.GetExtension<HostPageService>();
    }

    // Not owned; it must outlive its installation. None restores the native page.
    void Install(HostPage* page);
    [[nodiscard]] HostPage& GetPage() const { return *current; }
    [[nodiscard]] bool HasPage() const { return current->HasPage(); }
    [[nodiscard]] std::string GetAddress() const { return current->GetAddress(); }

    // Application to page.
    void OpenMagento(std::string_view itemList);
    // The one call that opens a link: a new tab of the browser (window.open with the target
    // "_blank"); without a page, the desktop's browser or mail program (http, https and mailto
    // links only).
    void OpenInNewTab(std::string_view link);
    void CloseExternalLoadScreen();

    // Page to application: the page's address attributes as one "&"-separated text.
    void GetAttributes(const std::string& param);
    // Page to application: the page gave up waiting for its attributes.
    void GetAttributesTimeout(const std::string& id);

    // The attributes last received; none before the page sent any.
    [[nodiscard]] const std::optional<PageAttributes>& GetReceivedAttributes() const {
        return received;
    }

    Event<const PageAttributes&> onAttributes;
    Event<const std::string&> onAttributesTimeout;

    // `text` as a double-quoted script string literal.
    [[nodiscard]] static std::string ScriptStringLiteral(std::string_view text);

private:
    World& owner;
    HostPage* current;
    int systemId = 0;
    std::optional<PageAttributes> received;
};

}  // namespace Engine
