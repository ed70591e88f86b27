#pragma once
// The server's log lines: request bytes in them are escaped, so a line break or other control
// character a client sends cannot forge or hide a line of the log.

#include <string>
#include <string_view>

namespace KorvanServer {

class ServerLog {
public:
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Control characters and the backslash become C escapes ("\n", "\x1b", "\\").
    [[nodiscard]] static std::string Escape(std::string_view text);
};

}  // namespace KorvanServer
