#pragma once
// The platform log: messages, warnings and errors, each with an optional context object, passed
// to every observer (the on-screen console, test captures) and echoed to standard error.

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class Object;

enum class LogLevel { Message, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Message;
    std::string text;
    // Valid only while observers are being notified.
    const Object* context = nullptr;
};

class Log {
public:
    using Observer = std::function<void(const LogEntry&)>;

    static void Message(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // Returns an id for RemoveObserver. Observers added while notifying see the next entry.
    static int AddObserver(Observer observer);
    static void RemoveObserver(int id);

    // Standard-error echo, on by default; the headless robot and quiet tests turn it off.
    static void SetEchoToStandardError(bool echo);

    [[nodiscard]] static const char* LevelName(LogLevel level);
};

}  // namespace Engine
