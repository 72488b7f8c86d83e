#pragma once

#include <QAbstractListModel>
#include <QString>
#include <string>
#include <vector>

namespace tondril {

// The lines of the file list: each file name's own bytes, and the text that shows them.
class FileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Line {
        std::string bytes;
        QString text;
    };

    explicit FileListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Takes names in any order and shows them sorted by the user's locale, case ignored;
    // names that compare equal keep the order they came in.
    void setNames(std::vector<std::string> names);

    [[nodiscard]] const Line& line(int row) const { return lines_[static_cast<std::size_t>(row)]; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Line> lines_;
};

} // namespace tondril
