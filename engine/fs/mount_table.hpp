#pragma once

#include "engine/fs/failure.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// One line of the mount table, as libmount reads it with its escapes undone.
struct Mount {
    std::uint64_t device = 0; // the device number its files show (st_dev)
    std::string source;       // what it was mounted from: a device, an image, a share, a name
    std::string target;       // where it is mounted
    std::string type;         // "ext4", "fuse.fusefat", "fuseblk"
    bool pseudo = false;      // a file system without a device of its own (libmount's word)
    bool network = false;     // one of the kernel's network file systems
    bool covered = false;     // a later mount on the same path hides it
    std::string root{};       // the folder of the volume mounted there: "/" for all of it
};

// Where a path (absolute, as the kernel spells it) lies inside the volume of a mount that
// holds it, from the volume's own root; empty when the mount does not hold it.
[[nodiscard]] std::string pathInVolume(const Mount& mount, std::string_view path);

// The mounts of a table, in its order: later lines are later mounts.
struct MountTable {
    std::vector<Mount> mounts;
    Failure failure = Failure::none;

    // The last mount of a device, the one whose files show; an empty one where the table
    // has none.
    [[nodiscard]] Mount lastOf(std::uint64_t device) const;
    // The mount of a device that holds a path: the one with the longest mount point above
    // it, the last where one lies over another; lastOf(device) where none does.
    [[nodiscard]] Mount holding(std::uint64_t device, std::string_view path) const;
};

// The mounts of a table in the kernel's form (/proc/self/mountinfo); lines that are not
// mounts are left out.
[[nodiscard]] MountTable mountsOfTable(std::string_view text);

} // namespace tondril
