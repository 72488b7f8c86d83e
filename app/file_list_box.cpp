/*
 * Shows the names of one folder's files that match a mask, with several rows selectable at once.
 * Setting the folder always rereads; setting the mask rereads only when it changes. Selection is
 * kept as one flag per row plus a count of set flags, and a model reset clears both.
 */
#include "file_list_box.hpp"

#include "byte_text.hpp"
#include "error_box.hpp"
#include "failure_report.hpp"
#include "file_listing.hpp"

namespace tondril {
namespace {

constexpr int lineHeight = 13;

} // namespace

FileListBox::FileListBox(FileSystem& fileSystem, FailureRecord& record, QWidget* parent)
    : QListView(parent), fileSystem_(fileSystem), record_(record), model_(lineHeight) {
    setModel(&model_);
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

void FileListBox::reread() {
    // The listing below is of ".", so the current folder must be set first; when that fails,
    // nothing is listed and the old lines stay.
    if (const int error = fileSystem_.setCurrentFolder(folder_); error != 0) {
        showErrorBox(this, failureText(error));
        return;
    }
    // A failure recorded earlier is shown in place of the listing.
    if (const auto report = takeFailureReport(record_)) {
        showErrorBox(this, *report);
        return;
    }
    FileListing listing = listFilesByMask(fileSystem_, ".", bytesOf(mask_));
    // The names read are shown even when listing stopped with an error, which is then reported.
    model_.setNames(std::move(listing.names));
    if (listing.error != 0) {
        showErrorBox(this, failureText(listing.error));
    }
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
                // flag - current is +1 only for a row going from 0 to 1 and -1 only for 1 to 0, so
                // marking a row twice leaves the count unchanged.
                selectedCount_ += flag - current;
                current = flag;
            }
        }
    };
    // Deselected rows are marked first, so a row in both sets ends selected.
    mark(deselected, 0);
    mark(selected, 1);
}

} // namespace tondril
