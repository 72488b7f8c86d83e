#pragma once

#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <memory>
#include <sys/types.h>

namespace tondril::posix {

// Hands every entry of an open folder to visit, "." and ".." among them, and gives 0 or the
// system's error that cut the listing short. A large buffer: a folder of ten thousand
// names is read in one call and one of a million in some tens, not in the hundreds and
// thousands of the C library's 32 KiB ones.
template <typename Visit> int forEachEntry(int folderFd, Visit&& visit) {
    constexpr std::size_t bufferSize = std::size_t{1} << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    for (;;) {
        const ssize_t read = ::getdents64(folderFd, buffer.get(), bufferSize);
        if (read <= 0) {
            return read < 0 ? errno : 0;
        }
        for (ssize_t offset = 0; offset < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + offset);
            offset += entry->d_reclen;
            visit(*entry);
        }
    }
}

} // namespace tondril::posix
