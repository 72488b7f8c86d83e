#pragma once

#include "engine/fs/file_system.hpp"

#include <QListWidget>
#include <string>

namespace tondril {

// The folder list: the path of its folder from the drive's root down, one line a level,
// then the folder's sub-folders. A click or the arrow keys move the highlight; a double
// click or Enter opens the highlighted line.
class FolderListBox : public QListWidget {
    Q_OBJECT

public:
    explicit FolderListBox(FileSystem& fileSystem, QWidget* parent = nullptr);

    // Makes the folder current and shows it; a folder that cannot be entered is told in
    // failed(), and the list stays where it was. root is the path of the drive that holds it.
    void openFolder(const std::string& root, const std::string& folder);
    void reread();

    [[nodiscard]] const std::string& folder() const { return folder_; }

Q_SIGNALS:
    void folderChanged(const std::string& folder);
    void failed(tondril::Failure failure);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void openHighlighted();

    FileSystem& fileSystem_;
    std::string root_;
    std::string folder_;
};

} // namespace tondril
