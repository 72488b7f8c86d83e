#pragma once

#include <QComboBox>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace tondril {

class DirectoryListBox;

enum class DriveKind { removable, fixed, network, cd, ramDisk };

struct Drive {
    std::string mountPath;
    DriveKind kind = DriveKind::fixed;
    QString labelOrShare; // the volume label, or for a network drive the share
};

// The line a drive shows: its mount path where the system the tool was first made for
// had a letter, with the lower-cased label in brackets or the share's name.
[[nodiscard]] QString driveLine(const Drive& drive);

// The mounted file systems that hold user files, in the order of their mount paths.
[[nodiscard]] std::vector<Drive> mountedDrives();

// The drive list. It keeps, for every drive, the folder last visited on it; choosing a
// drive opens that folder in the folder list.
class DriveComboBox : public QComboBox {
    Q_OBJECT

public:
    DriveComboBox(DirectoryListBox& folders, std::vector<Drive> drives, QWidget* parent = nullptr);

    // Selects the drive that holds the folder and shows the folder in the folder list.
    void openFolder(const std::string& folder);

private:
    void chooseDrive(int index);
    void rememberFolder(const std::string& folder);
    [[nodiscard]] int driveIndexOf(const std::string& folder) const;

    DirectoryListBox& folders_;
    std::vector<Drive> drives_;
    std::map<std::string, std::string> folderOfDrive_;
};

} // namespace tondril
