#include "platform/codec/EmailAddress.h"

#include <algorithm>

#include "platform/codec/AsciiText.h"
#include "platform/codec/Regex.h"

namespace Engine {
namespace {

const Regex& CompiledPattern() {
    // Compiled once; matching keeps its state per call, so the server's threads share it.
    static const Regex compiled = [] {
        RegexCompileResult result = Regex::Compile(EmailAddress::pattern);
        return result ? std::move(*result.regex) : std::move(*Regex::Compile("(?!)").regex);
    }();
    return compiled;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

bool EmailAddress::IsValid(std::string_view address) {
    // "=?" opens an encoded word, which a mail program may decode into a line break.
    return !HasControlCharacter(address) && address.find("=?") == std::string_view::npos &&
           CompiledPattern().FullMatch(ToLowerAscii(address));
}

}  // namespace Engine
