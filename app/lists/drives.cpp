#include "app/lists/drives.hpp"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

namespace tondril {
namespace {

// File systems of the kernel's own, which never hold user files.
bool isPseudoFileSystem(const std::string& type) {
    static const std::set<std::string> pseudo = {
        "proc",       "sysfs",      "cgroup",    "cgroup2",         "devpts",      "devtmpfs",
        "securityfs", "debugfs",    "tracefs",   "pstore",          "bpf",         "mqueue",
        "hugetlbfs",  "configfs",   "fusectl",   "autofs",          "binfmt_misc", "efivarfs",
        "nsfs",       "rpc_pipefs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
    return pseudo.contains(type);
}

bool isNetworkFileSystem(const std::string& type) {
    static const std::set<std::string> network = {
        "nfs",  "nfs4",      "cifs",       "smb3",        "smbfs",     "9p",    "afs",
        "ceph", "glusterfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "davfs", "fuse.davfs2"};
    return network.contains(type);
}

DriveKind kindOf(const MountLine& mount,
                 const std::function<bool(const std::string& device)>& isRemovable) {
    if (isNetworkFileSystem(mount.type)) {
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

// A mount table writes space, tab, newline and backslash as three octal digits.
std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2) &&
            isOctal(i + 3)) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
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

std::vector<MountLine> parseMountTable(std::string_view table) {
    std::vector<MountLine> mounts;
    while (!table.empty()) {
        const std::size_t end = std::min(table.find('\n'), table.size());
        std::string_view line = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        std::vector<std::string_view> fields;
        while (fields.size() < 3) {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos) {
                break;
            }
            line.remove_prefix(start);
            const std::size_t stop = std::min(line.find_first_of(" \t"), line.size());
            fields.push_back(line.substr(0, stop));
            line.remove_prefix(stop);
        }
        if (fields.size() == 3) {
            mounts.push_back({unescaped(fields[0]), unescaped(fields[1]), unescaped(fields[2])});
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
            byDevice_.insert_or_assign(device.string(), QString::fromStdString(unescapedLabel(
                                                            link->path().filename().string())));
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
        if (isPseudoFileSystem(mount.type)) {
            byPath.erase(mount.mountPath);
            continue;
        }
        Drive drive{mount.mountPath, kindOf(mount, isRemovable), {}};
        drive.labelOrShare = drive.kind == DriveKind::network ? QString::fromStdString(mount.device)
                                                              : labels.of(mount.device);
        byPath.insert_or_assign(mount.mountPath, std::move(drive));
    }
    std::vector<Drive> drives;
    drives.reserve(byPath.size());
    for (auto& [path, drive] : byPath) {
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<Drive> mountedDrives() {
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (!table.open(QIODevice::ReadOnly)) {
        return {};
    }
    return drivesOf(parseMountTable(table.readAll().toStdString()), isRemovableDevice,
                    VolumeLabels());
}

QString driveLine(const Drive& drive) {
    const QString path = QString::fromStdString(drive.mountPath);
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
