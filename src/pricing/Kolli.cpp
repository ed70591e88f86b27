/*
 * Recognises item numbers by regular expression and rewrites them into package numbers. Rules are
 * fetched once into a cache shared by the whole process, which ForgetAll() empties for the next
 * all() to refill. Match() and Replace() both go through Compiled(), so they agree on what a
 * broken pattern does: no match, input unchanged.
 */
#include "pricing/Kolli.h"

#include <cctype>

#include "core/ResourceLookup.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/ProcessState.h"

using namespace StandardConfigurator;

namespace Pricing {

namespace {

// Back to the start of a run: the rule cache.
const bool processStateRegistered = Engine::ProcessState::Register(&Kolli::ForgetAll);

}  // namespace

std::vector<Engine::Ref<Kolli>> Kolli::cache;
bool Kolli::cacheFilled = false;

void Kolli::VisitFields(Engine::FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("icon", icon);
    visitor("pattern", pattern);
    visitor("amount", amount);
    visitor("replacement", replacement);
    visitor("enabled", enabled);
}

const std::vector<Engine::Ref<Kolli>>& Kolli::all() {
    if (!cacheFilled) {
        // A flag of its own, so that a lookup that finds no rules is not repeated on every call.
        cacheFilled = true;
        for (Kolli* rule : ResourceLookup::GetReferencesOfType<Kolli>())
            cache.emplace_back(rule);
    }
    return cache;
}

void Kolli::ForgetAll() {
    cache.clear();
    cacheFilled = false;
}

bool Kolli::Match(const std::string& input) {
    const Engine::Regex* compiled = Compiled();
    return compiled != nullptr && compiled->Search(input);
}

std::string Kolli::Replace(const std::string& input) {
    const Engine::Regex* compiled = Compiled();
    return compiled != nullptr ? compiled->ReplaceAll(input, replacement) : input;
}

std::string Kolli::GetKey() const {
    const std::size_t slash = id.rfind('/');
    std::string key = "KOLLI_" + (slash == std::string::npos ? id : id.substr(slash + 1));
    // toupper is undefined for negative values, hence the cast. An id "rules/box4" gives
    // "KOLLI_BOX4".
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

const Engine::Regex* Kolli::Compiled() {
    // compileTried tells an empty pattern from one never compiled. A failure is remembered too, as
    // a null regex.
    if (compileTried && compiledPattern == pattern)
        return regex.get();
    compileTried = true;
    compiledPattern = pattern;
    regex.reset();
    Engine::RegexCompileResult result = Engine::Regex::Compile(pattern);
    if (result)
        regex = std::make_shared<Engine::Regex>(std::move(*result.regex));
    else
        Engine::Log::Warning(
            "Kolli " + id + ": pattern \"" + pattern + "\" does not compile: " + result.error,
            this);
    return regex.get();
}

}  // namespace Pricing
