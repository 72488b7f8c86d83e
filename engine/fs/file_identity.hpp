#pragma once

#include "engine/fs/volume_facts.hpp"

#include <cstdint>

namespace tondril {

// Which file a name stands for: the device and the inode number. Two names with one
// identity are one file, however it was renamed since.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a file shows of its content: its size and the time it was last written, in
// nanoseconds since the epoch. Renames leave both; a file made anew under the name almost
// never shows the stamp of the file that was there.
struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// What tells a file from one made later under a freed inode number: its kind, and when it
// was made (kept by most volumes; a rename keeps it, a new file gets its own), its
// generation, or else its stamp.
struct FileMarks {
    FileIdentity identity;
    bool link = false;
    bool regular = false;
    std::uint64_t born = 0; // nanoseconds since the epoch; 0 where the volume keeps none
    FileStamp stamp;
    // The inode's generation (FS_IOC_GETVERSION) of a regular file, where the file system
    // keeps one (ext2-4, btrfs, xfs): a file made later under a freed inode number gets
    // another. No user can set it, nor the birth time.
    std::uint32_t generation = 0;
    bool hasGeneration = false;
};

// Whether the file now under a name is the one whose marks were recorded, by what no user
// can set: its kind; its inode number where the volume keeps it across mounts (the
// device's number may change, and is not compared); its generation and birth time where
// the volume keeps them, or else its size and when it was last written. Where the volume
// writes that time anew at a rename, it is either still the one recorded or one since the
// run began (runBegan, by the clock files are stamped with): a file of another card,
// written before, is not taken for the run's. Times compare at the volume's own
// granularity (FAT keeps two seconds, NTFS 100 ns). Only where neither generation nor
// birth time is kept is the last write asked, since a backup tool may set it.
[[nodiscard]] bool sameFileAs(const FileMarks& recorded, const FileMarks& now,
                              const VolumeFacts& volume, std::uint64_t runBegan);

} // namespace tondril
