#pragma once

#include "engine/fs/name_list.hpp"

#include <QAbstractListModel>
#include <string_view>

namespace tondril {

// The lines of the file list: the file names' own bytes, in one block; the texts that
// show them are made when a line is painted or asked for.
class FileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FileListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Takes names already sorted as the list shows them (inLocaleOrder).
    void setSortedNames(NameList&& names);

    [[nodiscard]] std::string_view line(int row) const {
        return lines_[static_cast<std::size_t>(row)];
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    NameList lines_;
};

} // namespace tondril
