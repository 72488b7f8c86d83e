/*
 * Keeps only the newest status text, guarded by a mutex together with a not-yet-painted flag.
 * show() may be called from any thread. paintNewest() runs on the line's own thread and paints a
 * text at most once, either at once, on each 16 ms tick between startFrames() and stopFrames(), or
 * in stopFrames()' final flush.
 */
#include "app/status_line.hpp"

#include "app/byte_text.hpp"

#include <QLineEdit>
#include <QThread>

namespace tondril {
namespace {

constexpr int frameMilliseconds = 16;

} // namespace

StatusLine::StatusLine(QLineEdit* box) : QObject(box), box_(box) {
    frame_.setInterval(frameMilliseconds);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &StatusLine::paintNewest);
}

void StatusLine::show(std::string_view text, StatusPaint paint) {
    {
        const std::lock_guard lock(mutex_);
        newest_.assign(text);
        unpainted_ = true;
    }
    if (paint == StatusPaint::whenDue) {
        return; // the next frame shows it, unless a newer line has come by then
    }
    if (QThread::currentThread() == thread()) {
        paintNewest();
    } else {
        // Blocking, so the caller goes on only after its line is on screen.
        QMetaObject::invokeMethod(this, &StatusLine::paintNewest, Qt::BlockingQueuedConnection);
    }
}

void StatusLine::startFrames() {
    frame_.start();
}

void StatusLine::stopFrames() {
    frame_.stop();
    paintNewest();
}

void StatusLine::paintNewest() {
    QString text;
    {
        const std::lock_guard lock(mutex_);
        if (!unpainted_) {
            return;
        }
        unpainted_ = false;
        text = displayText(newest_);
    }
    box_->setText(text);
    box_->repaint();
}

} // namespace tondril
