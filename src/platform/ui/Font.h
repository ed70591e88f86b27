#pragma once
// A font as layouts name it ("asset:font/sans"): the file of its regular face and, for the
// [b] markup, of its bold face. Faces are loaded through the font library on first use.

#include <string>

#include "platform/reflect/Asset.h"

namespace Engine {

class FontFace;

class Font final : public Asset {
    KORVAN_OBJECT(Font, Asset)
public:
    // File names ("DejaVuSans.ttf", found in the font folders) or paths.
    std::string regular;
    // Empty: bold text prints in the regular face.
    std::string bold;

    // regular, bold.
    void VisitFields(FieldVisitor& visitor) override;

    // The face, or none with the reason logged (once per face and font).
    [[nodiscard]] FontFace* GetRegularFace() const;
    [[nodiscard]] FontFace* GetBoldFace() const;

private:
    struct Cached {
        std::string file;
        FontFace* face = nullptr;
        bool reported = false;
    };
    FontFace* Fetch(const std::string& file, Cached& cached, const char* method) const;

    mutable Cached regularFace;
    mutable Cached boldFace;
};

}  // namespace Engine
