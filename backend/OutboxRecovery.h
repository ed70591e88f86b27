#pragma once
// Finishes, at start, the saves a crash cut short between the database commit and the mail's
// move into the outbox: a mail whose scene and mail record were committed goes out, any other
// mail written aside is removed.

#include <filesystem>

namespace KorvanServer {

class SceneStore;

struct OutboxRecoveryResult {
    int published = 0;
    int discarded = 0;
};

class OutboxRecovery {
public:
    [[nodiscard]] static OutboxRecoveryResult Recover(const std::filesystem::path& outbox,
                                                      const SceneStore& store);
};

}  // namespace KorvanServer
