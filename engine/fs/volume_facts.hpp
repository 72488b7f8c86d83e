#pragma once

#include "engine/fs/unicode_names.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tondril {

// How the volume of a folder takes names, as far as it can be known before a run; asked
// once a run, never a file.
struct VolumeFacts {
    std::size_t nameLimit = 255; // the longest name it takes
    bool limitInUtf16 = false;   // the limit counts UTF-16 units, not bytes
    CaseFolding folding = CaseFolding::none;
    NameBytes bytes = NameBytes::any;
    bool fatNames = false;          // refuses control characters and " * : < > ? \ |
    bool asciiOnly = false;         // refuses DEL and every byte above it
    bool dosDevices = false;        // refuses AUX, CON, NUL, PRN, COM1-9 and LPT1-9
    bool dropsTrailingDots = false; // "a." is "a", and a name may not end in a space
    // Its files' modes come from the mount's options, the same for every file: FAT, exFAT,
    // NTFS, SMB shares and FUSE volumes.
    bool keepsNoModes = false;
    // The volume's own identity, the same on whatever device and mount point it is mounted:
    // "fsid:" and statfs's f_fsid, where the kind makes that of the volume's UUID (ext2-4,
    // btrfs); else "uuid:", the kind and the file system's UUID or serial, as libblkid
    // reads them from the device or image it is mounted from (through the system's cache
    // of device tags where that cannot be opened). Empty where neither is known: a FUSE
    // volume whose mount names no device or image (fusefat names none; FUSE gives no
    // f_fsid), tmpfs and the like.
    std::string identity;
    // Whether a file keeps its inode number when the volume is mounted again. FAT and exFAT
    // have none, and their drivers number files anew at each mount; so do FUSE volumes but
    // NTFS (ntfs-3g numbers files by their records).
    bool stableInodes = true;
    // The steps, in nanoseconds, in which it keeps a file's times: two seconds on FAT, ten
    // milliseconds on exFAT, 100 ns on NTFS.
    std::uint64_t timeGranularity = 1;
    // It gives a file a new time of last write when the file is renamed (fusefat), so that
    // time does not tell the file.
    bool rewritesWriteTimes = false;
    // The folder's path inside its volume, from the volume's own root ("/" for the root):
    // the same wherever the volume is mounted. The mount table gives the mount's place and
    // the part of the volume mounted there. Empty where that is not known.
    std::string folderInVolume;

    // Whether two spellings of a name can be one name here.
    [[nodiscard]] bool foldsCase() const { return folding != CaseFolding::none; }

    friend bool operator==(const VolumeFacts&, const VolumeFacts&) = default;
};

// Whether a name is longer than the volume takes.
[[nodiscard]] bool overNameLimit(const VolumeFacts& volume, std::string_view name);
// Whether the volume refuses a name for its characters or its form.
[[nodiscard]] bool refusesName(const VolumeFacts& volume, std::string_view name);
// The name as the volume compares it: two names with one folded form are one name there.
[[nodiscard]] std::string foldedName(const VolumeFacts& volume, std::string_view name);
// A-Z turned into a-z; nothing else changes.
[[nodiscard]] std::string asciiLower(std::string_view name);

} // namespace tondril
