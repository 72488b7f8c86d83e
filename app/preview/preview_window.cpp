/*
 * Shows a table over a PreviewRows proxy of its own PreviewModel, a line naming the options in
 * effect, and a footer with the count and a kept-only switch. follow() ties the main window's
 * pattern, start number, file list resets and selection to scheduleRefresh. While the window is
 * shown, that refreshes the model on a zero-interval single-shot timer; while it is hidden, it
 * clears the model and marks it stale for showEvent. Each model reset restarts the count, which
 * countOn carries forward countedAtOnce rows per timer tick until the footer shows the final
 * numbers.
 */
#include "app/preview/preview_window.hpp"

#include "engine/run/run_report.hpp"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace tondril {
namespace {

// Rows counted between two looks at the window's events.
constexpr int countedAtOnce = 20000;

// Widens both counts to size_t for previewCountLine; an empty kept stands for a count not yet
// finished, which is what countOn passes while rows remain.
QString countLine(int selected, std::optional<int> kept) {
    return QString::fromStdString(
        previewCountLine(static_cast<std::size_t>(selected),
                         kept ? std::optional<std::size_t>(*kept) : std::nullopt));
}

} // namespace

// rows_ is built from model_ and *table_, so both must come before it in the member order, as they
// do in the header.
PreviewWindow::PreviewWindow(FileSystem& fileSystem, std::function<RunRequest()> request,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), model_(fileSystem, std::move(request)),
      table_(new QTableView(this)), rows_(model_, *table_), choices_(new QLabel(this)),
      count_(new QLabel(this)),
      keptOnly_(new QCheckBox(QStringLiteral("Only files that keep their names"), this)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Tondril - Preview"));
    table_->setObjectName(QStringLiteral("PreviewTable"));
    table_->setModel(&rows_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows of one height, so that a million of them are never measured.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(PreviewModel::oldNameColumn, 200);
    table_->setColumnWidth(PreviewModel::newNameColumn, 200);
    count_->setObjectName(QStringLiteral("PreviewCount"));
    count_->setTextFormat(Qt::PlainText);
    keptOnly_->setObjectName(QStringLiteral("KeptOnly"));
    choices_->setObjectName(QStringLiteral("PreviewChoices"));
    choices_->setTextFormat(Qt::PlainText);
    choices_->setWordWrap(true);
    choices_->setContentsMargins(6, 2, 6, 0);
    choices_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    layout->addWidget(choices_);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(6, 2, 6, 4);
    foot->addWidget(count_, 1);
    foot->addWidget(keptOnly_);
    layout->addLayout(foot);
    resize(600, 400);
    // A window the user widens for long names and notes, and Esc puts away.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* close = new QShortcut(QKeySequence::Cancel, this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // Zero interval and single shot: all the change signals of one round of events, such as a
    // reset followed by a selection change, give a single refresh.
    refresh_.setSingleShot(true);
    refresh_.setInterval(0);
    connect(&refresh_, &QTimer::timeout, this, [this] { model_.refresh(); });
    // Repeating, not single shot, so once started it calls countOn again after each round of
    // events until countOn stops it.
    counting_.setInterval(0);
    connect(&counting_, &QTimer::timeout, this, &PreviewWindow::countOn);
    // Each reset of the model begins the count again from row 0.
    connect(&model_, &QAbstractItemModel::modelReset, this, &PreviewWindow::startCount);
    connect(keptOnly_, &QCheckBox::toggled, &rows_, &PreviewRows::setKeptOnly);
    // Counts the still empty model once, so the footer has its text before any refresh.
    startCount();
}

void PreviewWindow::follow(const QLineEdit* pattern, const QAbstractSlider* startNumber,
                           const QAbstractItemView* fileList) {
    connect(pattern, &QLineEdit::textChanged, this, &PreviewWindow::scheduleRefresh);
    connect(startNumber, &QAbstractSlider::valueChanged, this, &PreviewWindow::scheduleRefresh);
    // A new filter or a re-read resets the file list's lines; the rows point into them, so
    // they go at once and come back with the new lines.
    connect(fileList->model(), &QAbstractItemModel::modelAboutToBeReset, &model_,
            &PreviewModel::clear);
    // Once the file list has its new lines, a refresh rebuilds the rows cleared above.
    connect(fileList->model(), &QAbstractItemModel::modelReset, this,
            &PreviewWindow::scheduleRefresh);
    connect(fileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreviewWindow::scheduleRefresh);
}

void PreviewWindow::showChoices(const QStringList& choices) {
    choices_->setText(QStringLiteral("Options in effect: %1.").arg(choices.join(u", ")));
    // The text is set even for an empty list; only its visibility follows whether there are
    // choices.
    choices_->setVisible(!choices.isEmpty());
}

void PreviewWindow::scheduleRefresh() {
    if (isVisible()) {
        refresh_.start();
    } else if (!stale_) {
        stale_ = true;
        model_.clear();
    }
}

void PreviewWindow::startCount() {
    counted_ = 0;
    kept_ = 0;
    // Stopping the timer first means a reset in the middle of a count starts over rather than
    // carrying on with the old row numbers.
    counting_.stop();
    countOn();
}

void PreviewWindow::countOn() {
    const int rows = model_.rowCount();
    // With 50000 rows, the first call counts rows 0 to 19999, the second 20000 to 39999, and the
    // third 40000 to 49999.
    for (const int end = std::min(rows, counted_ + countedAtOnce); counted_ < end; ++counted_) {
        // A row counts as kept when its outcome is any KeptReason other than none.
        kept_ += model_.outcome(counted_) == KeptReason::none ? 0 : 1;
    }
    if (counted_ < rows) {
        count_->setText(countLine(rows, std::nullopt)); // until all are counted
        counting_.start();
        return;
    }
    counting_.stop();
    // Lines selected while the pattern is empty are all kept: no run starts without one.
    const int selected = rows > 0 ? rows : model_.selectedCount();
    // With no rows and three lines selected, both numbers are 3: countLine(3, 3).
    count_->setText(countLine(selected, rows > 0 ? kept_ : selected));
}

void PreviewWindow::showEvent(QShowEvent* event) {
    // Changes made while the window was hidden are caught up here in one refresh, before the base
    // class shows it.
    if (stale_) {
        stale_ = false;
        model_.refresh();
    }
    QWidget::showEvent(event);
}

} // namespace tondril
