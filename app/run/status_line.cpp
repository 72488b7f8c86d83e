#include "app/run/status_line.hpp"

#include "app/run/status_line_accessible.hpp"
#include "app/shared/byte_text.hpp"
#include "app/shared/window_palette.hpp"

#include <QAccessible>
#include <QPainter>
#include <QThread>

namespace tondril {
namespace {

constexpr int frameMilliseconds = 16;
const QString doneLine =
    QString::fromLatin1(StatusTexts::done.data(), static_cast<qsizetype>(StatusTexts::done.size()));

} // namespace

void StatusTexts::phaseBegun(RunPhase phase, std::size_t count) {
    phase_ = phase;
    left_ = count;
}

StatusText StatusTexts::step(std::string_view from, std::string_view to) {
    if (phase_ == RunPhase::backup) {
        text_.assign(" SAVE to ").append(to).append(": ").append(from);
    } else {
        text_.assign(" RENAME ").append(from).append("to : ").append(to);
    }
    left_ -= left_ > 0 ? 1 : 0;
    return {text_, left_ == 0 ? StatusPaint::now : StatusPaint::whenDue};
}

StatusLineBox::StatusLineBox(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    StatusLineAccessible::describeStatusLineBoxes();
    // The line box's own construction may have made the toolkit describe it as a line box
    // already: drop that description, so the next question finds this class.
    if (QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(this));
        id != 0) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

void StatusLineBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(lineColour(palette(), QPalette::Base));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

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
    announce(text);
}

void StatusLine::announce(const QString& text) {
    if (plainName_.isEmpty()) {
        plainName_ = box_->accessibleName();
    }
    // Each change of the name is told to assistive technology: set it only when it changes.
    const QString name = text == doneLine ? plainName_ + QLatin1Char(':') + text : plainName_;
    if (name != box_->accessibleName()) {
        box_->setAccessibleName(name);
    }
}

} // namespace tondril
