#include "app/file_list_model.hpp"

#include "app/byte_text.hpp"
#include "app/locale_order.hpp"

namespace tondril {

void FileListModel::setNames(const NameList& names) {
    NameList sorted;
    sorted.reserve(names.size(), names.byteCount());
    for (const std::uint32_t index : localeOrder(names)) {
        sorted.append(names[index]);
    }
    beginResetModel();
    lines_ = std::move(sorted);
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
