/*
 * Keeps picture replies in memory under a byte limit for several threads: lookups share the lock,
 * while storing takes it alone.
 */
#include "backend/PictureCache.h"

#include <mutex>

namespace KorvanServer {

std::optional<Reply> PictureCache::Find(const std::string& file, const Stamp& stamp) {
    const std::shared_lock reading(lock);
    const auto found = pictures.find(file);
    if (found == pictures.end() || !(found->second.stamp == stamp)) {
        return std::nullopt;
    }
    return found->second.reply;
}

void PictureCache::Keep(const std::string& file, const Stamp& stamp, const Reply& reply) {
    const std::unique_lock writing(lock);
    const auto found = pictures.find(file);
    const std::size_t replaced = found != pictures.end() ? found->second.reply.body.size() : 0;
    // With 60 MiB kept, replacing 5 MiB by 8 makes 63 and fits; past 64 the old entry stays and
    // nothing is evicted.
    if (keptBytes - replaced + reply.body.size() > maximumBytes) {
        return;
    }
    keptBytes = keptBytes - replaced + reply.body.size();
    pictures[file] = Entry{stamp, reply};
}

}  // namespace KorvanServer
