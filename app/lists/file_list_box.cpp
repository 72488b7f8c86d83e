#include "app/lists/file_list_box.hpp"

#include "app/lists/list_line_delegate.hpp"
#include "app/shared/byte_text.hpp"
#include "engine/fs/file_listing.hpp"

namespace tondril {
namespace {

constexpr int lineHeight = 13;

} // namespace

FileListBox::FileListBox(FileSystem& fileSystem, QWidget* parent)
    : QListView(parent), fileSystem_(fileSystem) {
    setModel(&model_);
    setItemDelegate(new ListLineDelegate(lineHeight, this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileListBox::trackSelection);
    connect(&model_, &QAbstractItemModel::modelReset, this, &FileListBox::clearSelectionFlags);
}

void FileListBox::setFolder(const std::string& folder) {
    folder_ = folder;
    reread();
}

void FileListBox::setMask(const QString& mask) {
    if (mask == mask_) {
        return;
    }
    mask_ = mask;
    reread();
}

bool FileListBox::reread(FileLines lines) {
    if (const Failure failure = fileSystem_.setCurrentFolder(folder_); failure != Failure::none) {
        // Lines of a folder that cannot be entered would be renamed in another one.
        model_.setNames({});
        linesFolder_.clear();
        Q_EMIT failed(failure);
        return false;
    }
    if (lines == FileLines::keep && linesFolder_ == folder_) {
        return true;
    }
    FileListing listing = listFilesByMask(fileSystem_, ".", bytesOf(mask_));
    model_.setNames(listing.names);
    linesFolder_ = folder_;
    if (listing.failure != Failure::none) {
        Q_EMIT failed(listing.failure);
    }
    return true;
}

void FileListBox::clearSelectionFlags() {
    selected_.assign(static_cast<std::size_t>(model_.rowCount()), 0);
    selectedCount_ = 0;
}

void FileListBox::trackSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    const auto mark = [this](const QItemSelection& ranges, char flag) {
        for (const QItemSelectionRange& range : ranges) {
            for (int row = range.top(); row <= range.bottom(); ++row) {
                char& current = selected_[static_cast<std::size_t>(row)];
                selectedCount_ += flag - current;
                current = flag;
            }
        }
    };
    mark(deselected, 0);
    mark(selected, 1);
}

} // namespace tondril
