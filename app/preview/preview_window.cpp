#include "app/preview/preview_window.hpp"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace tondril {

PreviewWindow::PreviewWindow(const RunHost& window, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(window), table_(new QTableView(this)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Tondril - Preview"));
    table_->setObjectName(QStringLiteral("PreviewTable"));
    table_->setModel(&model_);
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    resize(600, 400);

    refresh_.setSingleShot(true);
    refresh_.setInterval(0);
    connect(&refresh_, &QTimer::timeout, this, [this] { model_.refresh(); });
}

void PreviewWindow::follow(const QLineEdit* pattern, const QAbstractSlider* startNumber,
                           const QAbstractItemView* fileList) {
    connect(pattern, &QLineEdit::textChanged, this, &PreviewWindow::scheduleRefresh);
    connect(startNumber, &QAbstractSlider::valueChanged, this, &PreviewWindow::scheduleRefresh);
    // A new filter or a re-read resets the file list's lines; the rows point into them, so
    // they go at once and come back with the new lines.
    connect(fileList->model(), &QAbstractItemModel::modelAboutToBeReset, &model_,
            &PreviewModel::clear);
    connect(fileList->model(), &QAbstractItemModel::modelReset, this,
            &PreviewWindow::scheduleRefresh);
    connect(fileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreviewWindow::scheduleRefresh);
}

void PreviewWindow::scheduleRefresh() {
    if (isVisible()) {
        refresh_.start();
    } else if (!stale_) {
        stale_ = true;
        model_.clear();
    }
}

void PreviewWindow::showEvent(QShowEvent* event) {
    if (stale_) {
        stale_ = false;
        model_.refresh();
    }
    QWidget::showEvent(event);
}

} // namespace tondril
