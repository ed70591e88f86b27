#pragma once
// Waits, in the web build, for the hosting page to pass the attributes of its address: the id of
// a stored scene to open and the dealer whose catalogue to show. It reads what the world's hosting
// page service parsed, whichever way the page answers, and puts the ids into the world's server
// session, where the series menu and the start-up screens read them.

#include <cstdint>
#include <functional>
#include <string>

#include "dvar/DVarString.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {
class Label;
struct PageAttributes;
}  // namespace Engine

namespace Persistence {

class ExternalSceneIDLoader : public Engine::Component {
    KORVAN_OBJECT(ExternalSceneIDLoader, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    Engine::Ref<Engine::Label> downloadLabel;
    Dvar::DVarString downloadText;
    bool receivedAttribs = false;
    std::function<void()> onFinished;
    bool busy = false;

    // The page's ids; empty until received (and the dealer id again after the server refused it).
    [[nodiscard]] const std::string& sceneID() const;
    [[nodiscard]] const std::string& dealerID() const;

    // Starts waiting for the page; when already waiting or done, calls `finished` at once.
    void LoadFromWeb(std::function<void()> finished);
    // The page's answer: "&"-separated name=value pairs, of which "id" and "dealer" are read.
    // Handed to the hosting page service, which parses it for every reader.
    void GetAttributes(const std::string& param);
    // The page gave no answer in time; ignored once the attributes arrived.
    void GetAttributesTimeout(std::int8_t id);
    // Drops the dealer id when a download error names the dealer.
    void ClearDealerIfStringContains(const std::string& errorMessage);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ReadAttributes(const Engine::PageAttributes& attributes);
    void Finish();

    int attributesListener = 0;
    int timeoutListener = 0;
};

// Registers the scene document's types and methods for authored data.
void RegisterSceneDocumentTypes();

}  // namespace Persistence
