/*
 * Holds the file list's sorted names as rows; setSortedNames swaps them in inside a model reset,
 * and data makes a row's display text only when it is asked for.
 */
#include "app/lists/file_list_model.hpp"

#include "app/shared/byte_text.hpp"

namespace tondril {

void FileListModel::setSortedNames(NameList&& names) {
    beginResetModel();
    lines_ = std::move(names);
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // A stale index past the end gives an empty value rather than reading out of range.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return displayText(line(index.row()));
    default:
        return {};
    }
}

} // namespace tondril
