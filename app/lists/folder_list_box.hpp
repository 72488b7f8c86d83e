#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/fs/name_list.hpp"

#include <QListWidget>
#include <memory>
#include <string>

namespace tondril {

class FolderReader;
struct FolderRead;

// The folder list: the path of its folder from the drive's root down, one line a level,
// then the folder's sub-folders. A click or the arrow keys move the highlight; a double
// click or Enter opens the highlighted line. A folder opened shows its path lines at once
// and its sub-folders once the reader has read it; while its volume does not answer, a
// line says so and another leads back to the home folder.
class FolderListBox : public QListWidget {
    Q_OBJECT

public:
    FolderListBox(FolderReader& reader, QWidget* parent = nullptr);

    // Opens the folder, which the reader makes current; a folder that cannot be entered is
    // told in failed(), and the list goes back to where it was. root is the path of the
    // drive that holds it.
    void openFolder(const std::string& root, const std::string& folder);
    // The folder last opened, once entered.
    [[nodiscard]] const std::string& folder() const { return folder_; }

Q_SIGNALS:
    void folderChanged(const std::string& folder);
    void failed(tondril::Failure failure);
    void homeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showPathLines(const std::string& root, const std::string& folder);
    void showSubfolders();
    void takeRead(const std::shared_ptr<FolderRead>& read);
    void showWaiting();
    void openHighlighted();

    FolderReader& reader_;
    std::string root_;
    std::string folder_;
    NameList subfolders_;     // of folder_, sorted
    std::string openingRoot_; // of the folder being opened
};

} // namespace tondril
