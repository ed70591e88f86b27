#pragma once
// A deployment secret (a request-signing key). It never prints its value: logs, settings dumps
// and test failure output show a placeholder, and only Reveal() hands the value to the code that
// hashes it.

#include <iosfwd>
#include <string>

namespace Engine {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value);

    // For the one place that signs with the secret; never log, display or send what it returns.
    [[nodiscard]] const std::string& Reveal() const { return value; }
    [[nodiscard]] bool IsEmpty() const { return value.empty(); }
    // "[redacted]", or "[not set]" for an empty secret: safe to log.
    [[nodiscard]] std::string ToString() const;

    // Streaming would be the easiest way to leak the value; use ToString() for logs.
    friend std::ostream& operator<<(std::ostream& stream, const Secret& secret) = delete;

private:
    std::string value;
};

// GoogleTest's printer; without it a failing assertion would dump the object's bytes.
void PrintTo(const Secret& secret, std::ostream* stream);

}  // namespace Engine
