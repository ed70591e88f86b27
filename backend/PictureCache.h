#pragma once
// The pictures already read and checked, each with the size and change time its file had: a
// request for an unchanged picture then costs one look at the file instead of resolving its path
// and reading it again. A changed file is checked and read anew.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>

#include "backend/Reply.h"

namespace KorvanServer {

class PictureCache {
public:
    // What tells one version of a file from the next.
    struct Stamp {
        std::int64_t size = 0;
        std::int64_t changedSeconds = 0;
        std::int64_t changedNanoseconds = 0;

        bool operator==(const Stamp&) const = default;
    };

    // Pictures kept at most, in bytes; beyond it a picture is read from its file every time.
    static constexpr std::size_t maximumBytes = 64 * 1024 * 1024;

    // The kept reply for the picture file `file` when it still has `stamp`.
    [[nodiscard]] std::optional<Reply> Find(const std::string& file, const Stamp& stamp);
    void Keep(const std::string& file, const Stamp& stamp, const Reply& reply);

private:
    struct Entry {
        Stamp stamp;
        Reply reply;
    };

    std::shared_mutex lock;
    std::map<std::string, Entry, std::less<>> pictures;
    std::size_t keptBytes = 0;
};

}  // namespace KorvanServer
