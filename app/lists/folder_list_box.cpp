/*
 * Shows a folder's path from its drive's root down, then its sub-folders one level deeper.
 * openFolder shows the new path lines at once and asks the reader. takeRead then either commits
 * the new root, folder and sub-folders, or puts back the lines of the folder last entered.
 * openingRoot_ holds the root of the folder being opened, and root_ changes only once an opening
 * succeeds. Enter or a double click opens the highlighted line, and the home line emits
 * homeRequested instead.
 */
#include "app/lists/folder_list_box.hpp"

#include "app/lists/folder_reader.hpp"
#include "app/lists/list_line_delegate.hpp"
#include "app/shared/byte_text.hpp"

#include <QKeyEvent>
#include <QStyle>

namespace tondril {
namespace {

constexpr int lineHeight = 16;
constexpr int pathRole = Qt::UserRole;
constexpr int homeRole = Qt::UserRole + 2; // the line that leads back to the home folder

// "/" and "home" give "/home"; "/mnt/usb" and "docs" give "/mnt/usb/docs".
std::string joinPath(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

} // namespace

FolderListBox::FolderListBox(FolderReader& reader, QWidget* parent)
    : QListWidget(parent), reader_(reader) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new ListLineDelegate(lineHeight, this));
    connect(&reader_, &FolderReader::finished, this, &FolderListBox::takeRead);
    connect(&reader_, &FolderReader::waitingForDrive, this, &FolderListBox::showWaiting);
}

void FolderListBox::openFolder(const std::string& root, const std::string& folder) {
    openingRoot_ = root;
    showPathLines(root, folder);
    reader_.readFolder(folder);
}

void FolderListBox::takeRead(const std::shared_ptr<FolderRead>& read) {
    // File-only reads concern the file list alone.
    if (!read->withSubfolders) {
        return;
    }
    // A read again of the current folder failed: the path lines stay and the sub-folders go, with
    // no failed() from here.
    if (read->enterFailure != Failure::none && read->again) {
        subfolders_ = {}; // the file list tells what went wrong
        showPathLines(root_, folder_);
        return;
    }
    // An opening failed: openingRoot_ goes back to the shown drive's root, so the next line opened
    // joins that root.
    if (read->enterFailure != Failure::none) {
        openingRoot_ = root_;
        showPathLines(root_, folder_);
        showSubfolders();
        Q_EMIT failed(read->enterFailure);
        return;
    }
    root_ = openingRoot_;
    folder_ = read->folder;
    subfolders_ = std::move(read->subfolders);
    showPathLines(root_, folder_); // without the line of a wait
    showSubfolders();
    Q_EMIT folderChanged(folder_);
}

void FolderListBox::showPathLines(const std::string& root, const std::string& folder) {
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const auto addLine = [&](const std::string& path, const std::string& name, int level) {
        auto* item = new QListWidgetItem(openIcon, displayText(name));
        item->setData(pathRole, QByteArray::fromStdString(path));
        item->setData(ListLineDelegate::levelRole, level);
        addItem(item);
    };
    // From the drive's root down to the folder itself.
    addLine(root, root, 0);
    int level = 1;
    std::string path = root;
    // With root "/mnt/usb" and folder "/mnt/usb/a/b", below is "/a/b", giving "a" at level 1
    // ("/mnt/usb/a") and "b" at level 2. A folder no longer than root gives the root line alone.
    const std::string below = folder.size() > root.size() ? folder.substr(root.size()) : "";
    for (std::size_t start = 0; start < below.size();) {
        std::size_t end = below.find('/', start);
        if (end == std::string::npos) {
            end = below.size();
        }
        // Empty pieces from a leading or doubled slash add no line.
        if (end > start) {
            const std::string name = below.substr(start, end - start);
            path = joinPath(path, name);
            addLine(path, name, level++);
        }
        start = end + 1;
    }
    // The folder itself is highlighted, so Enter right away opens it again.
    setCurrentRow(count() - 1);
}

// Below the path lines, one level deeper than the last of them.
void FolderListBox::showSubfolders() {
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // Called right after showPathLines refilled the list, so count() is the number of path lines.
    const int level = count();
    for (std::size_t index = 0; index < subfolders_.size(); ++index) {
        const std::string name(subfolders_[index]);
        auto* item = new QListWidgetItem(closedIcon, displayText(name));
        // Joined onto folder_, so folder_ must already hold the folder whose sub-folders these
        // are.
        item->setData(pathRole, QByteArray::fromStdString(joinPath(folder_, name)));
        item->setData(ListLineDelegate::levelRole, level);
        addItem(item);
    }
}

void FolderListBox::showWaiting() {
    if (!reader_.opening()) {
        return; // the lines are the folder's own; the file list says what it waits for
    }
    auto* waiting = new QListWidgetItem(QStringLiteral("Waiting for the drive\u2026"));
    waiting->setData(ListLineDelegate::levelRole, count()); // in place of the sub-folders
    // Not selectable and without a path, so opening it does nothing.
    waiting->setFlags(Qt::ItemIsEnabled);
    addItem(waiting);
    auto* home = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                     QStringLiteral("Back to the home folder"));
    // Checked before pathRole in openHighlighted, since this line has no path.
    home->setData(homeRole, true);
    addItem(home);
}

void FolderListBox::openHighlighted() {
    const QListWidgetItem* line = currentItem();
    if (line == nullptr) {
        return;
    }
    if (line->data(homeRole).toBool()) {
        Q_EMIT homeRequested();
        return;
    }
    const QByteArray path = line->data(pathRole).toByteArray();
    if (!path.isEmpty()) {
        // openingRoot_ keeps an opening still under way on the drive it started on.
        openFolder(openingRoot_, path.toStdString());
    }
}

void FolderListBox::keyPressEvent(QKeyEvent* event) {
    // Return and Enter never reach the base class; every other key does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openHighlighted();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class runs first so the click moves the highlight to the line that is then opened.
    QListWidget::mouseDoubleClickEvent(event);
    openHighlighted();
}

} // namespace tondril
