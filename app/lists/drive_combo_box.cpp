/*
 * Shows the mounted drives with one icon per kind and keeps, for each, the folder last visited on
 * it while it was selected. openFolder selects the drive with the longest mount path that holds a
 * folder and opens the folder in the folder list. Choosing a drive first asks answerOf about its
 * remembered folder, and emits failed with the answer instead of opening when that is not
 * Failure::none. A home request from the folder list opens HOME.
 */
#include "app/lists/drive_combo_box.hpp"

#include "app/lists/drive_icons.hpp"
#include "app/lists/folder_list_box.hpp"

#include <cerrno>
#include <cstdlib>

namespace tondril {
namespace {

bool holds(const std::string& mountPath, const std::string& folder) {
    if (!folder.starts_with(mountPath)) {
        return false;
    }
    // /mnt/a holds /mnt/a/b but not /mnt/ab; a mount path that ends in a slash, as / does, holds
    // any folder that starts with it.
    return mountPath.ends_with('/') || folder.size() == mountPath.size() ||
           folder[mountPath.size()] == '/';
}

} // namespace

DriveComboBox::DriveComboBox(FileSystem& fileSystem, FolderListBox& folders,
                             std::vector<Drive> drives, QWidget* parent)
    : QComboBox(parent), fileSystem_(fileSystem), folders_(folders), drives_(std::move(drives)) {
    setEditable(false);
    std::map<DriveKind, QIcon> icons;
    for (const Drive& drive : drives_) {
        auto [icon, isNew] = icons.try_emplace(drive.kind);
        if (isNew) {
            icon->second = driveIcon(drive.kind);
        }
        addItem(icon->second, driveLine(drive));
        // A drive never visited opens at its mount path.
        folderOfDrive_[drive.mountPath] = drive.mountPath;
    }
    connect(this, &QComboBox::activated, this, &DriveComboBox::chooseDrive);
    connect(&folders_, &FolderListBox::folderChanged, this, &DriveComboBox::rememberFolder);
    connect(&folders_, &FolderListBox::homeRequested, this, [this] {
        const char* home = std::getenv("HOME");
        // When HOME is unset or not absolute, the root is opened instead.
        openFolder(home != nullptr && home[0] == '/' ? home : "/");
    });
}

void DriveComboBox::openFolder(const std::string& folder) {
    const int index = driveIndexOf(folder);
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
    // On failure the folder list stays where it was; this list keeps the chosen drive.
    const std::string& folder = folderOfDrive_[mountPath];
    // The failure is only reported through failed; the folder list and its current folder are left
    // as they were.
    if (const Failure silent = answerOf(fileSystem_, folder); silent != Failure::none) {
        Q_EMIT failed(silent);
        return;
    }
    folders_.openFolder(mountPath, folder);
}

void DriveComboBox::rememberFolder(const std::string& folder) {
    const int index = currentIndex();
    if (index >= 0 && holds(drives_[static_cast<std::size_t>(index)].mountPath, folder)) {
        folderOfDrive_[drives_[static_cast<std::size_t>(index)].mountPath] = folder;
    }
}

int DriveComboBox::driveIndexOf(const std::string& folder) const {
    int best = -1;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (holds(drives_[i].mountPath, folder) &&
            (best < 0 || drives_[i].mountPath.size() >
                             drives_[static_cast<std::size_t>(best)].mountPath.size())) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace tondril
