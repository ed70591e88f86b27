#include "platform/storage/detail/StoreMirror.h"

// The desktop's store file is its own record.
namespace Engine::detail {

void RestoreStoreFile(const std::filesystem::path&) {}

void MirrorStoreFile(const std::filesystem::path&, const std::string&) {}

}  // namespace Engine::detail
