#pragma once
// Tells the handlers of work a record started whether that record is still the one they were
// started for: a copy, an assignment or the end of the record gives it a new lifetime, so a
// record replaced by a newer download is not written by the older download's handlers.

#include <memory>

namespace Server {

class RecordLifetime {
public:
    RecordLifetime() : token(std::make_shared<char>()) {}
    RecordLifetime(const RecordLifetime&) : RecordLifetime() {}
    RecordLifetime(RecordLifetime&&) noexcept : RecordLifetime() {}
    RecordLifetime& operator=(const RecordLifetime&) {
        token = std::make_shared<char>();
        return *this;
    }
    RecordLifetime& operator=(RecordLifetime&&) noexcept {
        token = std::make_shared<char>();
        return *this;
    }
    ~RecordLifetime() = default;

    // Expires when this lifetime ends.
    [[nodiscard]] std::weak_ptr<const void> Watch() const { return token; }

private:
    std::shared_ptr<char> token;
};

}  // namespace Server
