#include "app/file_list_model.hpp"

#include "app/byte_text.hpp"
#include "app/locale_order.hpp"

namespace tondril {

void FileListModel::setNames(std::vector<std::string> names) {
    std::vector<QString> texts = displayTexts(names);
    const std::vector<std::size_t> order = localeOrder(texts);

    beginResetModel();
    lines_.clear();
    lines_.reserve(names.size());
    for (const std::size_t index : order) {
        lines_.push_back({std::move(names[index]), std::move(texts[index])});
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
        return line(index.row()).text;
    default:
        return {};
    }
}

} // namespace tondril
