#pragma once

#include "app/lists/drives.hpp"
#include "engine/fs/file_system.hpp"

#include <QComboBox>
#include <map>
#include <string>
#include <vector>

namespace tondril {

class FolderListBox;

// The drive list. It keeps, for every drive, the folder last visited on it; choosing a
// drive opens that folder in the folder list.
class DriveComboBox : public QComboBox {
    Q_OBJECT

public:
    DriveComboBox(FileSystem& fileSystem, FolderListBox& folders, std::vector<Drive> drives,
                  QWidget* parent = nullptr);

    // Selects the drive that holds the folder and shows the folder in the folder list.
    void openFolder(const std::string& folder);

Q_SIGNALS:
    // The chosen drive did not answer in time.
    void failed(tondril::Failure failure);

private:
    void chooseDrive(int index);
    void rememberFolder(const std::string& folder);
    [[nodiscard]] int driveIndexOf(const std::string& folder) const;

    FileSystem& fileSystem_;
    FolderListBox& folders_;
    std::vector<Drive> drives_;
    std::map<std::string, std::string> folderOfDrive_;
};

} // namespace tondril
