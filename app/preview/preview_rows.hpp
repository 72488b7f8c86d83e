#pragma once

#include <QAbstractProxyModel>
#include <vector>

namespace tondril {

class PreviewModel;

// The rows the preview's table shows: every row of the preview, or only the rows whose
// files keep their names. A row that stands back is drawn in a quieter colour that still
// reads on the table's background.
class PreviewRows : public QAbstractProxyModel {
    Q_OBJECT

public:
    // colours is the widget whose palette the rows are drawn with.
    PreviewRows(PreviewModel& preview, const QWidget& colours, QObject* parent = nullptr);

    void setKeptOnly(bool keptOnly);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The columns' titles, with or without rows to show.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void findKeptRows();

    const PreviewModel& preview_;
    const QWidget& colours_;
    bool keptOnly_ = false;
    // With keptOnly_, the preview's rows shown, in order; every row is foreseen for it.
    std::vector<int> keptRows_;
};

} // namespace tondril
