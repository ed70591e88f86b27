#pragma once
// Checks that uploaded bytes are a whole JPEG picture of a sensible size before they are stored
// and mailed, from its segments and scan markers alone: no pixel is decoded, so the check needs
// no memory however large the picture claims to be.

#include <string>
#include <string_view>

namespace KorvanServer {

struct JpegCheckResult {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string error;

    explicit operator bool() const { return ok; }
};

class JpegCheck {
public:
    static constexpr int maximumSide = 4096;

    [[nodiscard]] static JpegCheckResult Inspect(std::string_view bytes);
};

}  // namespace KorvanServer
