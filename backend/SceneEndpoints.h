#pragma once
// The scene endpoints: download of a stored or prepared scene by id, and the save-and-send
// request that stores a scene and mails it with its order table and screenshot.

#include "backend/FormFields.h"
#include "backend/Reply.h"
#include "backend/ServerContext.h"

namespace KorvanServer {

class SceneEndpoints {
public:
    // app/getScene.aspx: token (digest of the scene id), sceneID. Answers `sceneData`, the
    // document as JSON text.
    [[nodiscard]] static Reply GetScene(const FormFields& form, ServerContext& context);
    // app/SaveAndSandScene.aspx: tokenID (the recipient), token, sceneData, tekst (the HTML
    // body, URL-escaped once more by the client), image (Base64 JPEG), email, languageID,
    // dealerID, seriesID. Answers the new scene's id as `sceneID` beside the envelope.
    [[nodiscard]] static Reply SaveAndSendScene(const FormFields& form, ServerContext& context);
};

}  // namespace KorvanServer
