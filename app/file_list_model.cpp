#include "app/file_list_model.hpp"

#include "app/byte_text.hpp"
#include "app/locale_order.hpp"

namespace tondril {

void FileListModel::setNames(const NameList& names) {
    // The old lines go first, so that a large folder is never held three times at once.
    beginResetModel();
    lines_ = NameList();
    const std::vector<std::uint32_t> order = localeOrder(names);
    lines_.reserve(names.size(), names.byteCount());
    for (const std::uint32_t index : order) {
        lines_.append(names[index]);
    }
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
