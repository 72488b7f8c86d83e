#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tondril {

// Which file a name stands for: the device and the inode number. Two names with one
// identity are one file, however it was renamed since.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file a name stands for, relative to the current folder, without following a
// symbolic link (a link is renamed as itself); none when nothing has that name.
[[nodiscard]] std::optional<FileIdentity> identityOf(const std::string& name);

} // namespace tondril
