#pragma once
// Shows the picture whose address a dynamic variable holds on a picture widget, downloaded
// when the address changes and sized into a reference box.

#include <memory>
#include <string>

#include "dvar/DVarBinding.h"
#include "dvar/DVarTextureScaleMode.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"

namespace Engine {
class Picture;
class Texture;
class Widget;
}  // namespace Engine

namespace Dvar {

class DVarTexture final : public DVarBinding {
    KORVAN_OBJECT(DVarTexture, DVarBinding)
public:
    using ScaleMode = DVarTextureScaleMode;

    // None when created: the picture widget on this object.
    Engine::Ref<Engine::Picture> uiTexture;
    // The widget whose size is the reference box.
    Engine::Ref<Engine::Widget> anchor;
    ScaleMode scaleMode = ScaleMode::None;
    // The address of the picture shown; empty until the first download succeeds.
    std::string currentImageUrl;
    // Raised after every picture shown.
    Engine::AuthoredEvent<> onTextureChanged;

    // enabled, key, uiTexture, anchor, scaleMode, currentImageUrl, onTextureChanged.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Downloads the picture at the variable's address unless it is empty or already shown.
    void LoadTexture();
    void Refresh() override { LoadTexture(); }
    // Shows `picture` (kept alive by this binding), sizes the widget by scaleMode and raises
    // onTextureChanged.
    void SetTexture(std::shared_ptr<Engine::Texture> picture);
    // Sizes the widget with Fill, or with `mode`.
    void ScaleToFit();
    void ScaleToFit(ScaleMode mode);
    // A failed download keeps the previous picture; the next refresh tries the address again.
    void OnFailedDownload(const std::string& error);

    // The address being downloaded; empty when none is.
    [[nodiscard]] const std::string& GetRequestedImageUrl() const { return requestedImageUrl; }
    [[nodiscard]] const std::shared_ptr<Engine::Texture>& GetPicture() const { return picture; }

protected:
    [[nodiscard]] bool HasTarget() const override { return static_cast<bool>(uiTexture); }
    [[nodiscard]] const char* MissingTargetWarning() const override {
        return "No picture widget found on ";
    }
    void TakeDefaultTarget() override;

private:
    void OnDownloaded(const std::string& url, std::shared_ptr<Engine::Texture> downloaded);

    std::shared_ptr<Engine::Texture> picture;
    std::string requestedImageUrl;
};

}  // namespace Dvar
