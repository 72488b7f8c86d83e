#pragma once

#include "app/preview/preview_model.hpp"

#include <QTimer>
#include <QWidget>

class QAbstractItemView;
class QAbstractSlider;
class QLineEdit;
class QTableView;

namespace tondril {

// Edit > Preview: a window of its own that shows what OK would do to the selected files.
// It follows the pattern, the start number, the filter and the selection while it is
// shown, and costs nothing while it is closed.
class PreviewWindow : public QWidget {
    Q_OBJECT

public:
    PreviewWindow(const RunHost& window, QWidget* parent);

    // The controls whose changes change the preview.
    void follow(const QLineEdit* pattern, const QAbstractSlider* startNumber,
                const QAbstractItemView* fileList);

    [[nodiscard]] const PreviewModel& model() const { return model_; }

public Q_SLOTS:
    // Reads the window again once the events at hand are handled; when shown again if hidden.
    void scheduleRefresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PreviewModel model_;
    QTableView* table_;
    QTimer refresh_;
    bool stale_ = false;
};

} // namespace tondril
