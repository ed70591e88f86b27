// The configurator's reading of the dynamic-variable reply: the envelope, the variable list and
// every typed value and lookup the bindings use.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dvar/DVarData.h"
#include "platform/log/Log.h"
#include "server/Extensions.h"
#include "server/WebResponseMsg.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStandardError(false);
    return 0;
}

// Reads the same bytes twice, first as the envelope and then as the variable list, so an input
// must pass as a successful envelope before any variable code runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Ostrum::ServerUtilities::Extensions;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    Ostrum::ServerUtilities::WebResponseMsg envelope;
    if (!Engine::ReadJson(reply, envelope) || !envelope.success) {
        return 0;
    }
    const Dvar::DVarData variables = Extensions::ReadRecord<Dvar::DVarData>(reply, "fuzz");
    for (const Dvar::DVarData::Variable& variable : variables.variables) {
        const Dvar::DVarData::Variable* found = variables.GetVariable(variable.key);
        // Only a missing result is a failure: with duplicate keys the lookup may return a
        // different variable than the one in hand. Empty keys are exempt.
        if (!variable.key.empty() && found == nullptr) {
            std::abort();
        }
        // The results are ignored because a value need not convert to every type; the conversions
        // only have to return without crashing.
        bool flag = false;
        int whole = 0;
        float number = 0;
        Engine::Color color;
        (void)variable.TryGetBoolValue(flag);
        (void)variable.TryGetIntValue(whole);
        (void)variable.TryGetFloatValue(number);
        (void)variable.TryGetColorValue(color);
        (void)variable.ToString();
    }
    return 0;
}
