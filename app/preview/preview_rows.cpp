/*
 * A proxy over PreviewModel that shows all its rows or, with keptOnly set, only the rows a run
 * would leave as they are. The source numbers of the kept rows are held in ascending order in
 * keptRows_. They are found again at each source reset and at each switch of the filter, and rows
 * are mapped through them in both directions. It also replaces any foreground the source gives
 * with a quiet colour from the given widget's palette.
 */
#include "app/preview/preview_rows.hpp"

#include "app/preview/preview_model.hpp"
#include "app/shared/window_palette.hpp"

#include <QBrush>
#include <QWidget>
#include <algorithm>

namespace tondril {

PreviewRows::PreviewRows(PreviewModel& preview, const QWidget& colours, QObject* parent)
    : QAbstractProxyModel(parent), preview_(preview), colours_(colours) {
    // The preview's rows only ever change all at once.
    connect(&preview, &QAbstractItemModel::modelAboutToBeReset, this,
            &PreviewRows::beginResetModel);
    connect(&preview, &QAbstractItemModel::modelReset, this, [this] {
        // The kept rows are found before endResetModel, so views that count rows after the reset
        // already see the new ones.
        findKeptRows();
        endResetModel();
    });
    setSourceModel(&preview);
}

void PreviewRows::setKeptOnly(bool keptOnly) {
    if (keptOnly == keptOnly_) {
        return;
    }
    beginResetModel();
    keptOnly_ = keptOnly;
    findKeptRows();
    endResetModel();
}

void PreviewRows::findKeptRows() {
    keptRows_.clear();
    if (!keptOnly_) {
        return;
    }
    // Asking every row's outcome forecasts the whole selection at once; without the filter this is
    // skipped. Rows are pushed in ascending order, which mapFromSource's binary search needs.
    for (int row = 0, count = preview_.rowCount(); row < count; ++row) {
        if (preview_.outcome(row) != KeptReason::none) {
            keptRows_.push_back(row);
        }
    }
}

QModelIndex PreviewRows::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex PreviewRows::parent(const QModelIndex& /*child*/) const {
    return {};
}

int PreviewRows::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return keptOnly_ ? static_cast<int>(keptRows_.size()) : preview_.rowCount();
}

int PreviewRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : preview_.columnCount();
}

QModelIndex PreviewRows::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid()) {
        return {};
    }
    // With the filter on and keptRows_ {4, 9, 17}, proxy row 2 maps to source row 17.
    const int row =
        keptOnly_ ? keptRows_[static_cast<std::size_t>(proxyIndex.row())] : proxyIndex.row();
    return preview_.index(row, proxyIndex.column());
}

QModelIndex PreviewRows::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) {
        return {};
    }
    if (!keptOnly_) {
        return index(sourceIndex.row(), sourceIndex.column());
    }
    // A source row that is not kept has no proxy row, so it maps to an invalid index.
    const auto found = std::lower_bound(keptRows_.begin(), keptRows_.end(), sourceIndex.row());
    if (found == keptRows_.end() || *found != sourceIndex.row()) {
        return {};
    }
    return index(static_cast<int>(found - keptRows_.begin()), sourceIndex.column());
}

QVariant PreviewRows::data(const QModelIndex& index, int role) const {
    QVariant value = QAbstractProxyModel::data(index, role);
    // Only rows the source marks with a foreground (the kept ones) change. Their colour follows
    // the widget's current palette rather than a default palette's disabled text.
    if (role == Qt::ForegroundRole && value.isValid()) {
        return QBrush(quietTextColour(colours_.palette()));
    }
    return value;
}

QVariant PreviewRows::headerData(int section, Qt::Orientation orientation, int role) const {
    // The vertical header stays empty, like the source's.
    return orientation == Qt::Horizontal ? preview_.headerData(section, orientation, role)
                                         : QVariant();
}

} // namespace tondril
