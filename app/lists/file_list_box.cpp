/*
 * Shows the regular files of the folder the reader last read, driven by the reader's signals. When
 * a read finishes, its names replace the lines; while a read is under way, a status line is
 * painted instead of the lines. A change of mask or order asks the reader for a new read. The
 * view's selection is mirrored in one flag per line: a model reset clears the flags, and selection
 * changes update them.
 */
#include "app/lists/file_list_box.hpp"

#include "app/lists/folder_reader.hpp"
#include "app/lists/list_line_delegate.hpp"
#include "app/shared/byte_text.hpp"
#include "app/shared/locale_order.hpp"

#include <QLocale>
#include <QPainter>

namespace tondril {
namespace {

constexpr int lineHeight = 13;

} // namespace

FileListBox::FileListBox(FolderReader& reader, QWidget* parent)
    : QListView(parent), reader_(reader) {
    setModel(&model_);
    setItemDelegate(new ListLineDelegate(lineHeight, this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Connected after setModel, since setting a model gives the view a new selection model and a
    // connection to the old one would go silent.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileListBox::trackSelection);
    // Each new list resizes the flags to its row count, all clear, so isSelected can index any row
    // of it.
    connect(&model_, &QAbstractItemModel::modelReset, this, &FileListBox::clearSelectionFlags);
    connect(&reader_, &FolderReader::finished, this, &FileListBox::takeRead);
    // Fired as a read starts and as it ends, so every read begins with "Reading the folder…" and
    // no earlier count or wait.
    connect(&reader_, &FolderReader::readingChanged, this, [this] {
        listedCount_ = 0;
        waiting_ = false;
        viewport()->update();
    });
    connect(&reader_, &FolderReader::listed, this, [this](std::size_t count) {
        listedCount_ = count;
        viewport()->update();
    });
    connect(&reader_, &FolderReader::waitingForDrive, this, [this] {
        waiting_ = true;
        viewport()->update();
    });
}

void FileListBox::setOrder(NameOrder order) {
    if (order == reader_.order()) {
        return;
    }
    reader_.setOrder(order);
    if (!folder_.empty()) { // before the first folder, its read takes the order
        reader_.readFiles(bytesOf(mask_));
    }
}

void FileListBox::setMask(const QString& mask) {
    if (mask == mask_) {
        return;
    }
    mask_ = mask;
    reader_.readFiles(bytesOf(mask_));
}

void FileListBox::takeRead(const std::shared_ptr<FolderRead>& read) {
    if (read->enterFailure != Failure::none) {
        // A failed opening (withSubfolders, not again) leaves the lines alone and is reported by
        // the folder list. A file-only read or a read again that fails clears them here.
        if (!read->withSubfolders || read->again) {
            // Lines of a folder that cannot be entered would be renamed in another one.
            model_.setSortedNames({});
            Q_EMIT failed(read->enterFailure);
        }
        return; // a folder not opened: the lines stay those of the current folder
    }
    folder_ = read->folder;
    // A read again with FileLines::keep lists no files, so the lines are kept but folder_ still
    // follows the read.
    if (!read->keepFiles) {
        model_.setSortedNames(std::move(read->files));
    }
    // The names listed before the failure are shown all the same.
    if (read->listFailure != Failure::none) {
        Q_EMIT failed(read->listFailure);
    }
}

void FileListBox::paintEvent(QPaintEvent* event) {
    if (!reader_.reading()) {
        QListView::paintEvent(event);
        return;
    }
    // Until the list is full, the lines of the read before stand for nothing.
    QPainter painter(viewport());
    // With 12345 names listed the English locale gives "Reading 12,345 names…"; the wait text wins
    // over any count.
    const QString text =
        waiting_ ? QStringLiteral("Waiting for the drive\u2026")
        : listedCount_ > 0
            ? QStringLiteral("Reading %1 names\u2026")
                  .arg(QLocale(QLocale::English).toString(static_cast<qulonglong>(listedCount_)))
            : QStringLiteral("Reading the folder\u2026");
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, text);
}

void FileListBox::clearSelectionFlags() {
    selected_.assign(static_cast<std::size_t>(model_.rowCount()), 0);
    selectedCount_ = 0;
}

void FileListBox::trackSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    const auto mark = [this](const QItemSelection& ranges, char flag) {
        for (const QItemSelectionRange& range : ranges) {
            for (int row = range.top(); row <= range.bottom(); ++row) {
                char& current = selected_[static_cast<std::size_t>(row)];
                // Adding flag minus the old flag counts each row once: a selected row selected
                // again adds 0, a selected row deselected adds -1. Deselections go first, so a row
                // in both ends up selected.
                selectedCount_ += flag - current;
                current = flag;
            }
        }
    };
    mark(deselected, 0);
    mark(selected, 1);
}

} // namespace tondril
