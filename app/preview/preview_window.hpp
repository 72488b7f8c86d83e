#pragma once

#include "app/preview/preview_model.hpp"
#include "app/preview/preview_rows.hpp"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QAbstractItemView;
class QAbstractSlider;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace tondril {

// Edit > Preview: a window of its own that shows what OK would do to the selected files,
// with a line that counts them under the table and a switch that shows only the files that
// keep their names. It follows the pattern, the start number, the filter and the selection
// while it is shown, and costs nothing while it is closed.
class PreviewWindow : public QWidget {
    Q_OBJECT

public:
    // request reads what a run would read of the window.
    PreviewWindow(FileSystem& fileSystem, std::function<RunRequest()> request, QWidget* parent);

    // The controls whose changes change the preview.
    void follow(const QLineEdit* pattern, const QAbstractSlider* startNumber,
                const QAbstractItemView* fileList);

    [[nodiscard]] const PreviewModel& model() const { return model_; }
    // Names the options in effect above the count; none, and the line goes.
    void showChoices(const QStringList& choices);

public Q_SLOTS:
    // Reads the window again once the events at hand are handled; when shown again if hidden.
    void scheduleRefresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startCount();
    // Counts the next rows that keep their names; a few at a time, so that a large
    // selection never holds up the window.
    void countOn();

    PreviewModel model_;
    QTableView* table_;
    PreviewRows rows_;
    QLabel* choices_;
    QLabel* count_;
    QCheckBox* keptOnly_;
    QTimer refresh_;
    QTimer counting_;
    int counted_ = 0;
    int kept_ = 0;
    bool stale_ = false;
};

} // namespace tondril
