#include "app/lists/drives.hpp"

#include "app/shared/byte_text.hpp"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace tondril {
namespace {

// libmount counts every file system without a device of its own as pseudo. Of those,
// these hold a user's files all the same: the RAM disks, the root of a container or live
// system, the folders a virtual machine's host shares, and a FUSE volume that names no
// kind of its own.
bool holdsUserFiles(const Mount& mount) {
    static constexpr std::string_view kept[] = {"tmpfs",    "ramfs",  "overlay",
                                                "virtiofs", "vboxsf", "fuse"};
    return !mount.pseudo || std::ranges::find(kept, mount.type) != std::end(kept);
}

// libmount knows the kernel's network file systems; a FUSE one reaches another machine
// when its source names a place there (host:path, remote:path, a web address).
bool reachesAnotherMachine(const Mount& mount) {
    return mount.network ||
           (!mount.source.starts_with('/') && mount.source.find(':') != std::string::npos);
}

DriveKind kindOf(const MountLine& mount,
                 const std::function<bool(const std::string& device)>& isRemovable) {
    if (mount.network) {
        return DriveKind::network;
    }
    if (mount.type == "iso9660" || mount.type == "udf") {
        return DriveKind::cd;
    }
    if (mount.type == "tmpfs" || mount.type == "ramfs") {
        return DriveKind::ramDisk;
    }
    return isRemovable(mount.device) ? DriveKind::removable : DriveKind::fixed;
}

// The device manager writes every byte of a label that a file name should not hold as
// \x and two hex digits.
std::string unescapedLabel(std::string_view name) {
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto hexAt = [&](std::size_t at) {
            return std::isxdigit(static_cast<unsigned char>(name[at])) != 0;
        };
        if (name.substr(i, 2) == "\\x" && i + 3 < name.size() && hexAt(i + 2) && hexAt(i + 3)) {
            label += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            label += name[i];
        }
    }
    return label;
}

// A block device the kernel marks removable (USB sticks, card readers).
bool isRemovableDevice(const std::string& device) {
    if (!device.starts_with("/dev/")) {
        return false;
    }
    QString block = QFileInfo("/sys/class/block/" + QString::fromStdString(device.substr(5)))
                        .canonicalFilePath();
    if (block.isEmpty()) {
        return false;
    }
    if (QFileInfo::exists(block + "/partition")) {
        block = QFileInfo(block).path();
    }
    QFile removable(block + "/removable");
    return removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1";
}

} // namespace

std::vector<MountLine> userMounts(const MountTable& table) {
    std::vector<MountLine> mounts;
    for (const Mount& mount : table.mounts) {
        if (holdsUserFiles(mount) && !mount.covered) {
            mounts.push_back(
                {mount.source, mount.target, mount.type, reachesAnotherMachine(mount)});
        }
    }
    return mounts;
}

VolumeLabels::VolumeLabels(std::string deviceFolder, const std::string& linkFolder)
    : deviceFolder_(std::move(deviceFolder)) {
    std::error_code error;
    for (std::filesystem::directory_iterator link(linkFolder, error), end; !error && link != end;
         link.increment(error)) {
        std::error_code unresolved;
        const std::filesystem::path device = std::filesystem::canonical(link->path(), unresolved);
        if (!unresolved) {
            byDevice_.insert_or_assign(
                device.string(), displayText(unescapedLabel(link->path().filename().string())));
        }
    }
}

QString VolumeLabels::of(const std::string& device) const {
    // Only a path inside the device folder is followed: any other could lead onto a volume.
    if (!device.starts_with(deviceFolder_)) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path behind = std::filesystem::canonical(device, error);
    const auto found = byDevice_.find(error ? device : behind.string());
    return found == byDevice_.end() ? QString() : found->second;
}

std::vector<Drive> drivesOf(const std::vector<MountLine>& mounts,
                            const std::function<bool(const std::string& device)>& isRemovable,
                            const VolumeLabels& labels) {
    std::map<std::string, Drive> byPath; // a later mount on the same path hides the earlier
    for (const MountLine& mount : mounts) {
        Drive drive{mount.mountPath, kindOf(mount, isRemovable), {}};
        drive.labelOrShare =
            drive.kind == DriveKind::network ? displayText(mount.device) : labels.of(mount.device);
        byPath.insert_or_assign(mount.mountPath, std::move(drive));
    }
    std::vector<Drive> drives;
    drives.reserve(byPath.size());
    for (auto& [path, drive] : byPath) {
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<Drive> mountedDrives(FileSystem& fileSystem) {
    return drivesOf(userMounts(fileSystem.mountTable()), isRemovableDevice, VolumeLabels());
}

QString driveLine(const Drive& drive) {
    const QString path = displayText(drive.mountPath);
    const QString detail = drive.labelOrShare.toLower();
    switch (drive.kind) {
    case DriveKind::removable:
        return path + ':'; // never asks for a medium
    case DriveKind::network:
        return path + ": " + detail;
    default:
        return path + ": [" + detail + ']';
    }
}

} // namespace tondril
