/*
 * Registers an observer with the engine's log and keeps a copy of each entry, which the query
 * methods then filter by level in order of arrival. The observer holds this object's address, so
 * the destructor must remove it before the entries go away.
 */
#include "support/LogCapture.h"

namespace Testing {

LogCapture::LogCapture() {
    observerId = Engine::Log::AddObserver([this](const Engine::LogEntry& entry) {
        Engine::LogEntry copy = entry;
        copy.context = nullptr;  // only valid during notification
        entries.push_back(copy);
    });
}

LogCapture::~LogCapture() {
    Engine::Log::RemoveObserver(observerId);
}

std::vector<std::string> LogCapture::Texts(Engine::LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& entry : entries) {
        if (entry.level == level) {
            texts.push_back(entry.text);
        }
    }
    return texts;
}

std::vector<std::string> LogCapture::Warnings() const {
    return Texts(Engine::LogLevel::Warning);
}
std::vector<std::string> LogCapture::Errors() const {
    return Texts(Engine::LogLevel::Error);
}
std::vector<std::string> LogCapture::Messages() const {
    return Texts(Engine::LogLevel::Message);
}

// The text must match the whole entry; a part of it is not enough.
bool LogCapture::Contains(Engine::LogLevel level, const std::string& text) const {
    for (const auto& entry : entries) {
        if (entry.level == level && entry.text == text) {
            return true;
        }
    }
    return false;
}

}  // namespace Testing
