#pragma once
// The text a user copied, as text fields paste it: the window's system clipboard, or an
// in-memory one for tests and the headless robot.

#include <string>
#include <string_view>

namespace Engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // UTF-8; empty when the clipboard holds no text.
    [[nodiscard]] virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace Engine
