#pragma once
// Captures log lines for the lifetime of the object so tests can assert exact texts.

#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace Testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<Engine::LogEntry>& Entries() const { return entries; }
    [[nodiscard]] std::vector<std::string> Texts(Engine::LogLevel level) const;
    [[nodiscard]] std::vector<std::string> Warnings() const;
    [[nodiscard]] std::vector<std::string> Errors() const;
    [[nodiscard]] std::vector<std::string> Messages() const;
    [[nodiscard]] bool Contains(Engine::LogLevel level, const std::string& text) const;
    void Clear() { entries.clear(); }

private:
    std::vector<Engine::LogEntry> entries;
    int observerId = 0;
};

}  // namespace Testing
