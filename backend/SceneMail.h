#pragma once
// Puts together the mail a customer receives for a saved scene: the dealer's sender and reply
// address, a subject in the customer's language, and the client's order table below the
// screenshot.

#include <chrono>
#include <string>

#include "backend/Catalogue.h"
#include "backend/MailWriter.h"

namespace KorvanServer {

struct SceneMailInput {
    std::string recipient;
    std::string sceneID;
    int languageID = 0;
    std::string body;  // the client's HTML, decoded
    std::string jpeg;
    std::chrono::system_clock::time_point date;
};

class SceneMail {
public:
    // Wording comes from the dynamic texts (EMAIL_SUBJECT, EMAIL_SCENE_ID) of the customer's
    // language, else of the first language.
    [[nodiscard]] static MailMessage Compose(const SceneMailInput& input, const DealerEntry& dealer,
                                             const Catalogue& catalogue);
    // The outbox file's name without ".eml": sortable by time, unique by scene.
    [[nodiscard]] static std::string FileStem(const SceneMailInput& input);
};

}  // namespace KorvanServer
