#include "app/lists/folder_list_box.hpp"

#include "app/lists/list_line_delegate.hpp"
#include "app/shared/byte_text.hpp"
#include "app/shared/locale_order.hpp"
#include "engine/fs/file_listing.hpp"

#include <QKeyEvent>
#include <QStyle>

namespace tondril {
namespace {

constexpr int lineHeight = 16;
constexpr int pathRole = Qt::UserRole;

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

} // namespace

FolderListBox::FolderListBox(FileSystem& fileSystem, QWidget* parent)
    : QListWidget(parent), fileSystem_(fileSystem) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new ListLineDelegate(lineHeight, this));
}

void FolderListBox::openFolder(const std::string& root, const std::string& folder) {
    if (const Failure failure = fileSystem_.setCurrentFolder(folder); failure != Failure::none) {
        Q_EMIT failed(failure);
        return;
    }
    root_ = root;
    folder_ = folder;
    reread();
    Q_EMIT folderChanged(folder_);
}

void FolderListBox::reread() {
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto addLine = [&](const std::string& path, const std::string& name, int level,
                             const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, displayText(name));
        item->setData(pathRole, QByteArray::fromStdString(path));
        item->setData(ListLineDelegate::levelRole, level);
        addItem(item);
    };

    // The path lines, from the drive's root down to the folder itself.
    addLine(root_, root_, 0, openIcon);
    int level = 1;
    std::string path = root_;
    const std::string below = folder_.size() > root_.size() ? folder_.substr(root_.size()) : "";
    for (std::size_t start = 0; start < below.size();) {
        std::size_t end = below.find('/', start);
        if (end == std::string::npos) {
            end = below.size();
        }
        if (end > start) {
            const std::string name = below.substr(start, end - start);
            path = joinPath(path, name);
            addLine(path, name, level++, openIcon);
        }
        start = end + 1;
    }
    setCurrentRow(count() - 1);

    const FileListing subfolders = listSubfolders(fileSystem_, folder_);
    for (const std::uint32_t index : localeOrder(subfolders.names)) {
        const std::string name(subfolders.names[index]);
        addLine(joinPath(folder_, name), name, level, closedIcon);
    }
}

void FolderListBox::openHighlighted() {
    if (const QListWidgetItem* item = currentItem()) {
        openFolder(root_, item->data(pathRole).toByteArray().toStdString());
    }
}

void FolderListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openHighlighted();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    openHighlighted();
}

} // namespace tondril
