/*
 * Builds the list of mounted volumes that hold user files and shows it as a drive box tied to a
 * folder list. mountedDrives takes Qt's mounted volumes, drops invalid ones and kernel file
 * systems, gives each a kind from its file system type and the kernel's removable flag, and sorts
 * them by mount path in byte order. The box gives each kind one standard icon, starts every
 * drive's remembered folder at its mount path, and updates it from the folder list's folderChanged
 * signal while that drive is selected. Choosing a drive reopens its remembered folder.
 */
#include "app/drive_combo_box.hpp"

#include "app/directory_list_box.hpp"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <set>

namespace tondril {
namespace {

// File systems of the kernel's own, which never hold user files.
bool isPseudoFileSystem(const QByteArray& type) {
    static const std::set<QByteArray> pseudo = {
        "proc",       "sysfs",      "cgroup",    "cgroup2",         "devpts",      "devtmpfs",
        "securityfs", "debugfs",    "tracefs",   "pstore",          "bpf",         "mqueue",
        "hugetlbfs",  "configfs",   "fusectl",   "autofs",          "binfmt_misc", "efivarfs",
        "nsfs",       "rpc_pipefs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
    return pseudo.contains(type);
}

bool isNetworkFileSystem(const QByteArray& type) {
    static const std::set<QByteArray> network = {
        "nfs",  "nfs4",      "cifs",       "smb3",        "smbfs",     "9p",    "afs",
        "ceph", "glusterfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "davfs", "fuse.davfs2"};
    return network.contains(type);
}

// A block device the kernel marks removable (USB sticks, card readers).
bool isRemovable(const QByteArray& device) {
    // Only a device under /dev/ has an entry under /sys/class/block; the name after the five bytes
    // of /dev/ is looked up there.
    if (!device.startsWith("/dev/")) {
        return false;
    }
    QString block =
        QFileInfo("/sys/class/block/" + QString::fromUtf8(device.mid(5))).canonicalFilePath();
    if (block.isEmpty()) {
        return false;
    }
    // A partition's entry holds a partition file and sits inside its disk's entry, so the folder
    // above it is taken and the disk's removable flag is read.
    if (QFileInfo::exists(block + "/partition")) {
        block = QFileInfo(block).path();
    }
    QFile removable(block + "/removable");
    // A flag file that cannot be opened counts as not removable.
    return removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1";
}

DriveKind kindOf(const QStorageInfo& volume) {
    const QByteArray type = volume.fileSystemType();
    // Network types are checked first, so a network mount never reaches the sysfs lookup.
    if (isNetworkFileSystem(type)) {
        return DriveKind::network;
    }
    if (type == "iso9660" || type == "udf") {
        return DriveKind::cd;
    }
    if (type == "tmpfs" || type == "ramfs") {
        return DriveKind::ramDisk;
    }
    return isRemovable(volume.device()) ? DriveKind::removable : DriveKind::fixed;
}

QStyle::StandardPixmap iconOf(DriveKind kind) {
    switch (kind) {
    case DriveKind::removable:
        return QStyle::SP_DriveFDIcon;
    case DriveKind::network:
        return QStyle::SP_DriveNetIcon;
    case DriveKind::cd:
        return QStyle::SP_DriveCDIcon;
    case DriveKind::ramDisk:
        return QStyle::SP_ComputerIcon;
    case DriveKind::fixed:
        break;
    }
    // Fixed drives, and any value outside the enumeration, get the hard disk icon.
    return QStyle::SP_DriveHDIcon;
}

// The folder must start with the mount path at a path boundary: /mnt/a holds /mnt/a and /mnt/a/b
// but not /mnt/ab, and / holds every absolute path because it ends with a slash.
bool holds(const std::string& mountPath, const std::string& folder) {
    if (!folder.starts_with(mountPath)) {
        return false;
    }
    return mountPath.ends_with('/') || folder.size() == mountPath.size() ||
           folder[mountPath.size()] == '/';
}

} // namespace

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

std::vector<Drive> mountedDrives() {
    std::vector<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || isPseudoFileSystem(volume.fileSystemType())) {
            continue;
        }
        Drive drive{volume.rootPath().toStdString(), kindOf(volume), {}};
        // A network drive shows its device string rather than the volume's name.
        drive.labelOrShare =
            drive.kind == DriveKind::network ? QString::fromUtf8(volume.device()) : volume.name();
        drives.push_back(std::move(drive));
    }
    // std::string comparison orders by byte, so / comes before /home and /home before /mnt.
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.mountPath < b.mountPath; });
    return drives;
}

DriveComboBox::DriveComboBox(DirectoryListBox& folders, std::vector<Drive> drives, QWidget* parent)
    : QComboBox(parent), folders_(folders), drives_(std::move(drives)) {
    setEditable(false);
    // Each kind's icon is asked of the style once and reused for later drives of that kind.
    std::map<DriveKind, QIcon> icons;
    for (const Drive& drive : drives_) {
        auto [icon, isNew] = icons.try_emplace(drive.kind);
        if (isNew) {
            icon->second = style()->standardIcon(iconOf(drive.kind));
        }
        addItem(icon->second, driveLine(drive));
        // A drive never visited opens at its own mount path.
        folderOfDrive_[drive.mountPath] = drive.mountPath;
    }
    // activated fires only on the user's choice, not on setCurrentIndex, so openFolder does not
    // lead into chooseDrive.
    connect(this, &QComboBox::activated, this, &DriveComboBox::chooseDrive);
    connect(&folders_, &DirectoryListBox::folderChanged, this, &DriveComboBox::rememberFolder);
}

void DriveComboBox::openFolder(const std::string& folder) {
    const int index = driveIndexOf(folder);
    // An index of -1 leaves no drive selected, and rememberFolder then records nothing.
    setCurrentIndex(index);
    // Where no listed drive holds the folder, its path is shown from the root.
    folders_.openFolder(index < 0 ? "/" : drives_[static_cast<std::size_t>(index)].mountPath,
                        folder);
}

void DriveComboBox::chooseDrive(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) {
        return;
    }
    const std::string& mountPath = drives_[static_cast<std::size_t>(index)].mountPath;
    // On failure the folder list reports it and stays; this list keeps the chosen drive.
    folders_.openFolder(mountPath, folderOfDrive_[mountPath]);
}

void DriveComboBox::rememberFolder(const std::string& folder) {
    const int index = currentIndex();
    // A folder outside the selected drive is not recorded, so it never replaces any drive's
    // remembered folder.
    if (index >= 0 && holds(drives_[static_cast<std::size_t>(index)].mountPath, folder)) {
        folderOfDrive_[drives_[static_cast<std::size_t>(index)].mountPath] = folder;
    }
}

int DriveComboBox::driveIndexOf(const std::string& folder) const {
    int best = -1;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        // Only a strictly longer mount path replaces the best, so ties keep the earlier drive; for
        // /home/u with drives / and /home, /home wins.
        if (holds(drives_[i].mountPath, folder) &&
            (best < 0 || drives_[i].mountPath.size() >
                             drives_[static_cast<std::size_t>(best)].mountPath.size())) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace tondril
