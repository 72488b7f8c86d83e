/*
 * Finds the process's current folder, with its path and the identity and birth time of ".", and
 * places a folder in its volume. The path comes back empty on failure, and currentFolder then
 * gives no folder.
 */
#include "engine/fs/posix_probes.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tondril::posix {

std::string currentFolderPath() {
    std::string path(4096, '\0');
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles (4096, 8192,
    // …) until the path fits. Any other error gives an empty path.
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        path.resize(path.size() * 2);
    }
    // Trims the unused NULs after the path.
    path.resize(std::strlen(path.c_str()));
    return path;
}

std::optional<WorkFolder> currentFolder() {
    std::string path = currentFolderPath();
    const std::optional<FileMarks> marks = marksOf(".");
    if (path.empty() || !marks) {
        return std::nullopt;
    }
    return WorkFolder{std::move(path), marks->identity, marks->born};
}

} // namespace tondril::posix

namespace tondril {

WorkFolder inItsVolume(WorkFolder folder, const VolumeFacts& facts) {
    folder.volume.clear();
    folder.inVolume.clear();
    if (facts.identity.empty()) {
        return folder;
    }
    if (facts.stableInodes) {
        std::array<char, 32> inode{};
        // Folder inode 0x1f gives "inode:1f".
        std::snprintf(inode.data(), inode.size(), "inode:%llx",
                      static_cast<unsigned long long>(folder.identity.inode));
        folder.inVolume = inode.data();
    } else if (!facts.folderInVolume.empty()) {
        folder.inVolume = "path:" + facts.folderInVolume;
    } else {
        // Leaves volume cleared too, so volume and inVolume are either both set or both empty.
        return folder;
    }
    folder.volume = facts.identity;
    return folder;
}

} // namespace tondril
