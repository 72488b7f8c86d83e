#include "app/preview/preview_model.hpp"

#include "app/shared/byte_text.hpp"

#include <QBrush>
#include <QFont>
#include <QPalette>

namespace tondril {
namespace {

// Rows foreseen at a time beyond the one asked for: about a screen's worth.
constexpr int foreseenAhead = 256;

} // namespace

PreviewModel::PreviewModel(const RunHost& window, QObject* parent)
    : QAbstractTableModel(parent), window_(window) {
    refresh();
}

void PreviewModel::refresh() {
    beginResetModel();
    lines_.clear();
    lines_.reserve(static_cast<std::size_t>(window_.selectedCount()));
    for (int line = 0, count = window_.lineCount(); line < count; ++line) {
        if (window_.isSelected(line)) {
            lines_.push_back(line);
        }
    }
    const std::string pattern = window_.patternText();
    pattern_ = preparePattern(pattern);
    startNumber_ = window_.startNumber();
    if (pattern.empty()) {
        lines_.clear(); // an empty pattern starts no run
    }
    foreseen_.clear();
    forecast_.reset();
    endResetModel();
}

void PreviewModel::clear() {
    beginResetModel();
    lines_.clear();
    foreseen_.clear();
    forecast_.reset();
    folder_.reset(); // the folder's names may change with the lines
    endResetModel();
}

std::string_view PreviewModel::oldName(int row) const {
    return window_.line(lines_[static_cast<std::size_t>(row)]);
}

std::string PreviewModel::newName(int row) const {
    return nameOfLine(pattern_, startNumber_, static_cast<std::size_t>(row), oldName(row)).newName;
}

void PreviewModel::foreseeUpTo(int row) const {
    if (!folder_) {
        folder_ = FolderFacts::ofCurrentFolder(fileSystem_);
    }
    if (!forecast_) {
        forecast_.emplace(*folder_, pattern_, startNumber_);
    }
    const int end = std::min(rowCount(), row + foreseenAhead);
    for (auto next = static_cast<int>(foreseen_.size()); next < end; ++next) {
        const ForecastLine line = forecast_->next(oldName(next));
        foreseen_.push_back({line.kept, line.caseTwin});
    }
}

PreviewModel::Mark PreviewModel::foreseen(int row) const {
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
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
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
        switch (index.column()) {
        case oldNameColumn:
            return displayText(oldName(row));
        case newNameColumn:
            return displayText(newName(row));
        default:
            return QString::fromUtf8(foreseen(row).caseTwin ? caseTwinText()
                                                            : forecastText(outcome(row)));
        }
    case Qt::ForegroundRole:
        // A line the run leaves as it is stands back; the note says why.
        if (outcome(row) != KeptReason::none) {
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case Qt::FontRole:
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
