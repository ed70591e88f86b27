#pragma once
// An on-screen log for debugging: keeps the latest log lines and offers them, newest first, as
// the text lines of an overlay.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"

namespace Shell {

class Console : public Engine::Component {
    KORVAN_OBJECT(Console, Engine::Component)
public:
    // Beyond this many lines the oldest go before a new one is added, so at most one more stays.
    static constexpr std::size_t maxLines = 100;
    // Longer lines keep their first this many characters.
    static constexpr std::size_t maxLineLength = 1000;

    ~Console() override;

    // The handler of the platform's log notification.
    void LogMessageReceived(const std::string& condition, const std::string& stackTrace,
                            Engine::LogLevel type);
    // One text line per stored line, newest first.
    [[nodiscard]] std::vector<std::string> GetOverlayLines() const;

    // Oldest first.
    std::vector<std::string> msgs;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    int observerId = 0;
};

}  // namespace Shell
