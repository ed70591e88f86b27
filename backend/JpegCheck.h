#pragma once
// Checks that uploaded bytes are a whole JPEG picture of a sensible size before they are stored
// and mailed; the frame header is read first so an absurd size is refused without decoding.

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
