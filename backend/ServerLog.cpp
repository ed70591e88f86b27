#include "backend/ServerLog.h"

#include <cstdio>

#include "platform/log/Log.h"

namespace KorvanServer {

std::string ServerLog::Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\x%02x", byte);
                    escaped += code;
                } else {
                    escaped.push_back(c);
                }
        }
    }
    return escaped;
}

void ServerLog::Warning(std::string_view text) {
    Engine::Log::Warning(Escape(text));
}

void ServerLog::Error(std::string_view text) {
    Engine::Log::Error(Escape(text));
}

}  // namespace KorvanServer
