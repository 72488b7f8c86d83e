#include "app/lists/file_list_model.hpp"

#include "app/shared/byte_text.hpp"
#include "app/shared/locale_order.hpp"

namespace tondril {

void FileListModel::setNames(const NameList& names) {
    // The old lines go first, so that a large folder is never held three times at once.
    beginResetModel();
    lines_ = NameList();
    lines_ = inLocaleOrder(names);
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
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
