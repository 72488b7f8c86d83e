/*
 * Snapshots a folder's regular files, one level deep, as a map from file name to content read
 * through readFile.
 */
#include "engine/tests/support/folder_snapshot.hpp"

#include "engine/tests/support/temp_folder.hpp"

#include <filesystem>

namespace tondril::test {

std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Links are left out, even when they point to regular files.
        if (entry.is_regular_file() && !entry.is_symlink()) {
            files[entry.path().filename().string()] = readFile(entry.path().string());
        }
    }
    return files;
}

} // namespace tondril::test
