/*
 * Lays out the preview rows from a RunRequest read through the given callback and from a pattern
 * prepared from it. What a run would do to each row is forecast lazily in row order. refresh and
 * clear reset the model and drop the marks and the forecast, so the next look forecasts again from
 * the first row. clear also drops the folder facts, which refresh keeps. The note column, the
 * colour and the strike-out all go through foreseen, which extends the forecast to the row asked
 * for plus foreseenAhead.
 */
#include "app/preview/preview_model.hpp"

#include "app/shared/byte_text.hpp"
#include "engine/run/run_report.hpp"

#include <QBrush>
#include <QFont>
#include <QPalette>

namespace tondril {
namespace {

// Rows foreseen at a time beyond the one asked for: about a screen's worth.
constexpr int foreseenAhead = 256;

} // namespace

PreviewModel::PreviewModel(FileSystem& fileSystem, std::function<RunRequest()> request,
                           QObject* parent)
    : QAbstractTableModel(parent), fileSystem_(fileSystem), read_(std::move(request)) {
    refresh();
}

void PreviewModel::refresh() {
    beginResetModel();
    request_ = read_();
    pattern_ = preparePattern(request_.pattern, request_.nameOptions, request_.names.size());
    // When startsRun is false the model shows no rows, while selectedCount still reports how many
    // lines are selected.
    rows_ = request_.startsRun() ? static_cast<int>(request_.names.size()) : 0;
    foreseen_.clear();
    // The forecast carries the names' state through the rows it has passed, so it is useless once
    // the lines or the pattern change; its marks go with it.
    forecast_.reset();
    endResetModel();
}

void PreviewModel::clear() {
    beginResetModel();
    request_ = {};
    rows_ = 0;
    foreseen_.clear();
    forecast_.reset();
    // After this the folder is read again the next time a row is foreseen.
    folder_.reset(); // the folder's names may change with the lines
    endResetModel();
}

std::string_view PreviewModel::oldName(int row) const {
    return request_.names[static_cast<std::size_t>(row)];
}

std::string PreviewModel::newName(int row) const {
    // Computed on each call from the pattern, the start number and the row alone; no forecast is
    // needed.
    return nameOfLine(pattern_, request_.startNumber, static_cast<std::size_t>(row), oldName(row))
        .newName;
}

// Every mark depends on the rows before it, so marks are only ever appended, and foreseen_.size()
// is the next row to forecast. Asking for row 10 with nothing foreseen forecasts rows 0 to 265, or
// up to rowCount when that is smaller.
void PreviewModel::foreseeUpTo(int row) const {
    // The folder facts and the forecast are made on the first look after a reset, not when the
    // rows are read.
    if (!folder_) {
        folder_ = FolderFacts::ofCurrentFolder(fileSystem_);
    }
    if (!forecast_) {
        forecast_.emplace(fileSystem_, *folder_, pattern_, request_.startNumber);
    }
    const int end = std::min(rowCount(), row + foreseenAhead);
    for (auto next = static_cast<int>(foreseen_.size()); next < end; ++next) {
        const ForecastLine line = forecast_->next(oldName(next));
        foreseen_.push_back({line.kept, line.caseTwin});
    }
}

PreviewModel::Mark PreviewModel::foreseen(int row) const {
    // A row that is already foreseen is answered from its mark without touching the forecast.
    if (static_cast<std::size_t>(row) >= foreseen_.size()) {
        foreseeUpTo(row);
    }
    return foreseen_[static_cast<std::size_t>(row)];
}

KeptReason PreviewModel::outcome(int row) const {
    return foreseen(row).kept;
}

bool PreviewModel::caseTwin(int row) const {
    return foreseen(row).caseTwin;
}

int PreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int PreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: // the whole of a name or a note the column cuts short
        switch (index.column()) {
        case oldNameColumn:
            return displayText(oldName(row));
        case newNameColumn:
            return displayText(newName(row));
        default:
            // When a row is a case twin, its note takes the place of the kept reason.
            return QString::fromUtf8(foreseen(row).caseTwin
                                         ? caseTwinText()
                                         : keptText(outcome(row), RunKind::forecast));
        }
    case Qt::ForegroundRole:
        // A line the run leaves as it is stands back; the note says why.
        if (outcome(row) != KeptReason::none) {
            // The disabled text brush of a default palette; PreviewRows replaces any foreground it
            // finds with its own colour.
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case Qt::FontRole:
        // Only the new name is struck out, since that is the name the run would not give.
        if (index.column() == newNameColumn && outcome(row) != KeptReason::none) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    // No row numbers are shown in the vertical header.
    if (orientation == Qt::Vertical) {
        return {};
    }
    switch (section) {
    case oldNameColumn:
        return QStringLiteral("Old name");
    case newNameColumn:
        return QStringLiteral("New name");
    default:
        return QStringLiteral("Left as it is");
    }
}

} // namespace tondril
