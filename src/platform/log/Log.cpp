/*
 * Sends each log entry to standard error and then to the registered observers, in the order they
 * were added. The calls named after a level all go through Write, which shares one process-wide
 * state with the functions that add or remove observers and switch the echo.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Observer>> observers;
    int nextId = 1;
    bool echo = true;
};

// Built on first use, so logging also works during the static initialisation of other files.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Message(std::string_view text, const Object* context) {
    Write(LogLevel::Message, text, context);
}

void Log::Warning(std::string_view text, const Object* context) {
    Write(LogLevel::Warning, text, context);
}

void Log::Error(std::string_view text, const Object* context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogState& state = State();
    if (state.echo) {
        // The precision argument bounds the print, as a string_view need not end in a null
        // character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    LogEntry entry{level, std::string(text), context};
    // A copy, so observers may add or remove observers while being notified.
    const auto observers = state.observers;
    // An observer removed during this pass still gets the current entry, because the copy holds
    // it.
    for (const auto& [id, observer] : observers) {
        observer(entry);
    }
}

int Log::AddObserver(Observer observer) {
    LogState& state = State();
    // Ids only count up, so the id of a removed observer is not handed out again.
    const int id = state.nextId++;
    state.observers.emplace_back(id, std::move(observer));
    return id;
}

void Log::RemoveObserver(int id) {
    auto& observers = State().observers;
    for (auto it = observers.begin(); it != observers.end(); ++it) {
        if (it->first == id) {
            observers.erase(it);
            return;
        }
    }
}

void Log::SetEchoToStandardError(bool echo) {
    State().echo = echo;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message:
            return "message";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "message";
}

}  // namespace Engine
