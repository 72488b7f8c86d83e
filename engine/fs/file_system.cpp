/*
 * Helpers built on the FileSystem interface. They give a time-limited check that a folder's volume
 * answers, enter a folder only after that check, make a hidden temporary name for respelling a
 * file, and place the current folder in its volume.
 */
#include "engine/fs/file_system.hpp"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace tondril {

Failure answerOf(FileSystem& fileSystem, const std::string& folder) {
    return fileSystem.answersWithin(folder, volumeAnswerLimit) ? Failure::none
                                                               : failureFromErrno(ETIMEDOUT);
}

Failure enterAnswering(FileSystem& fileSystem, const std::string& folder) {
    const Failure silent = answerOf(fileSystem, folder);
    // The volume is asked first, so setCurrentFolder never waits on a volume that has stopped
    // answering.
    return silent != Failure::none ? silent : fileSystem.setCurrentFolder(folder);
}

std::string respellName(std::string_view oneName, std::string_view otherName) {
    // FNV-1a, fixed for good: a later version must find the name an earlier one left.
    std::uint64_t sum = 14695981039346656037ull;
    const auto add = [&sum](std::string_view bytes) {
        for (const char byte : bytes) {
            sum = (sum ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
        }
    };
    // Hashing the names in sorted order makes respellName(a, b) equal to respellName(b, a).
    const bool inOrder = oneName <= otherName;
    add(inOrder ? oneName : otherName);
    add(std::string_view("\0", 1)); // no name holds it
    add(inOrder ? otherName : oneName);
    // The 17-character prefix and 16 hex digits fill 33 of the 40 bytes, leaving room for the
    // terminating NUL.
    std::array<char, 40> name{};
    std::snprintf(name.data(), name.size(), ".tondril-respell-%016llx",
                  static_cast<unsigned long long>(sum));
    return name.data();
}

std::optional<WorkFolder> currentFolderInItsVolume(FileSystem& fileSystem,
                                                   const VolumeFacts& volume) {
    std::optional<WorkFolder> folder = fileSystem.currentFolder();
    if (folder) {
        folder = inItsVolume(std::move(*folder), volume);
    }
    return folder;
}

std::optional<WorkFolder> currentFolderInItsVolume(FileSystem& fileSystem) {
    return currentFolderInItsVolume(fileSystem, fileSystem.volumeFactsOf("."));
}

} // namespace tondril
