#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/fs/mount_table.hpp"

#include <QString>
#include <functional>
#include <map>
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

// A mount that holds user files.
struct MountLine {
    std::string device;
    std::string mountPath;
    std::string type;
    bool network = false; // a file system that reaches another machine
};

// The mounts of a table that hold user files: the kernel's own file systems and a mount
// that another covers on the same path are left out. Only the table is read; no volume is
// asked.
[[nodiscard]] std::vector<MountLine> userMounts(const MountTable& table);

// The volume labels the device manager keeps as links in a folder (/dev/disk/by-label),
// by the device each link leads to, with the link names' \xHH escapes undone. Only the
// links and the device folder are read, so no volume is ever asked and none can keep the
// window waiting.
class VolumeLabels {
public:
    explicit VolumeLabels(std::string deviceFolder = "/dev/",
                          const std::string& linkFolder = "/dev/disk/by-label");

    // The label of a device as the mount table names it, which may be a link in the device
    // folder (/dev/mapper/home); empty when it has none. A device outside that folder (a
    // share, a FUSE volume's name) has none.
    [[nodiscard]] QString of(const std::string& device) const;

private:
    std::string deviceFolder_;
    std::map<std::string, QString> byDevice_;
};

// The drives of those mounts, one per mount path (the last mounted), in the order of their
// paths. A network drive's share is its device; the others take their device's label.
[[nodiscard]] std::vector<Drive>
drivesOf(const std::vector<MountLine>& mounts,
         const std::function<bool(const std::string& device)>& isRemovable,
         const VolumeLabels& labels);

// The drives of the file system's mount table, with their labels.
[[nodiscard]] std::vector<Drive> mountedDrives(FileSystem& fileSystem);

// The line a drive shows: its mount path first, since that is what names a drive here,
// then the lower-cased label in brackets or the share's name.
[[nodiscard]] QString driveLine(const Drive& drive);

} // namespace tondril
