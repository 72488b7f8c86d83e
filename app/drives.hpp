#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

enum class DriveKind { removable, fixed, network, cd, ramDisk };

struct Drive {
    std::string mountPath;
    DriveKind kind = DriveKind::fixed;
    QString labelOrShare; // the volume label, or for a network drive the share
};

// One line of the system's mount table.
struct MountLine {
    std::string device;
    std::string mountPath;
    std::string type;
};

// The lines of a mount table as /proc/self/mounts gives it, with the escapes of spaces,
// tabs, newlines and backslashes undone.
[[nodiscard]] std::vector<MountLine> parseMountTable(std::string_view table);

// The mounts that hold user files, without the kernel's own file systems, one per mount
// path (the last mounted), in the order of their paths. A network drive's share is its
// device; labels are left empty.
[[nodiscard]] std::vector<Drive>
drivesOf(const std::vector<MountLine>& mounts,
         const std::function<bool(const std::string& device)>& isRemovable);

// The drives of this system, with their labels.
[[nodiscard]] std::vector<Drive> mountedDrives();

// The line a drive shows: its mount path where the system the tool was first made for
// had a letter, with the lower-cased label in brackets or the share's name.
[[nodiscard]] QString driveLine(const Drive& drive);

} // namespace tondril
