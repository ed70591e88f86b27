/*
 * Copies log entries into a bounded list while the component lives, from the subscription in
 * OnCreate until OnDestroy or the destructor ends it.
 */
#include "shell/Console.h"

namespace Shell {

namespace {

// Cut by characters, not bytes, so that a line never ends in half a UTF-8 sequence.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // With count 2, "aéb" is cut at i = 3: the second byte of é is not counted, so both its
        // bytes stay.
        if (startsCharacter && characters++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

}  // namespace

Console::~Console() {
    Unsubscribe();
}

void Console::OnCreate() {
    // A repeated OnCreate would otherwise overwrite the id and leave the earlier observer
    // registered.
    Unsubscribe();
    observerId = Engine::Log::AddObserver(
        [this](const Engine::LogEntry& entry) { LogMessageReceived(entry.text, {}, entry.level); });
}

void Console::OnDestroy() {
    Unsubscribe();
}

void Console::Unsubscribe() {
    // Zero means not subscribed, which lets OnDestroy and the destructor both call this.
    if (observerId != 0) {
        Engine::Log::RemoveObserver(observerId);
        observerId = 0;
    }
}

void Console::LogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                 Engine::LogLevel type) {
    (void)type;
    while (msgs.size() > maxLines) {
        msgs.erase(msgs.begin());
    }
    msgs.push_back(FirstCharacters(condition + stackTrace, maxLineLength));
}

std::vector<std::string> Console::GetOverlayLines() const {
    return {msgs.rbegin(), msgs.rend()};
}

}  // namespace Shell
