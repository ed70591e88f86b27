#pragma once
// Where a store file is kept beyond the run besides its own file: nowhere on the desktop, whose
// files last; in the browser, whose files live only as long as the page, in the page's
// localStorage under the file's path.

#include <filesystem>
#include <string>

namespace Engine::detail {

// Before the store reads `file`: brings back what the mirror holds for it, if anything.
void RestoreStoreFile(const std::filesystem::path& file);
// After `text` became the content of `file`.
void MirrorStoreFile(const std::filesystem::path& file, const std::string& text);

}  // namespace Engine::detail
