/*
 * Makes the start-number bar keyboard-friendly: digits typed in a row build one number, which is
 * clamped into lowest..highest and set as the value. typeDigit, takeBackDigit and endTyping share
 * the typed text, the value from before the typing and the time of the last digit. The injected
 * clock measures pauses between digits. keyPressEvent sends digits and Backspace to them and ends
 * the typing on any other key, as focusOutEvent does. paintEvent draws a focus frame over the
 * style's drawing.
 */
#include "app/window/start_number_scroll_bar.hpp"

#include "app/shared/window_palette.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

namespace tondril {

StartNumberScrollBar::StartNumberScrollBar(QWidget* parent, Clock clock)
    : QScrollBar(Qt::Vertical, parent),
      clock_(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now)) {
    setRange(lowest, highest);
    setValue(lowest);
    setSingleStep(1);
    setPageStep(1); // a click on the track steps by one, like the arrows
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Up lowers and Down raises the start number; "
                              "type digits to set it"));
}

void StartNumberScrollBar::typeDigit(QChar digit) {
    const auto now = clock_();
    // A digit arriving typingPause or more after the last one starts a fresh number: typing 1, 2,
    // then 5 three seconds later gives 5, not 125.
    if (lastDigit_ && now - *lastDigit_ >= typingPause) {
        endTyping();
    }
    if (typed_.isEmpty()) {
        // Remembered so that Backspace over every typed digit can give the old value back.
        beforeTyping_ = value();
    } else if (typed_.size() >= QString::number(highest).size()) {
        typed_.clear(); // no number has more digits: this one starts the next
    }
    typed_ += digit;
    lastDigit_ = now;
    // Leading zeros and too-low numbers are clamped: "0" gives lowest.
    setValue(std::clamp(typed_.toInt(), lowest, highest));
}

void StartNumberScrollBar::takeBackDigit() {
    // Backspace with nothing typed, or after the pause, only ends the typing and leaves the value
    // as it is.
    if (typed_.isEmpty() || (lastDigit_ && clock_() - *lastDigit_ >= typingPause)) {
        endTyping();
        return;
    }
    typed_.chop(1);
    lastDigit_ = clock_();
    // Typing 4 over a value of 30, then Backspace, returns to 30.
    setValue(typed_.isEmpty() ? beforeTyping_ : std::clamp(typed_.toInt(), lowest, highest));
}

void StartNumberScrollBar::endTyping() {
    typed_.clear();
    lastDigit_.reset();
}

void StartNumberScrollBar::focusOutEvent(QFocusEvent* event) {
    endTyping(); // Tab or a click elsewhere
    QScrollBar::focusOutEvent(event);
}

void StartNumberScrollBar::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // The keypad modifier is ignored so that keypad digits count; digits with Shift or Ctrl fall
    // through to the other keys.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && text.size() == 1 && text.front() >= u'0' && text.front() <= u'9') {
        typeDigit(text.front());
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Backspace) {
        takeBackDigit();
        event->accept();
        return;
    }
    endTyping(); // any other key, Enter among them, ends the number being typed
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        // On a vertical bar the minimum is at the top, so the keys that point up lower the number.
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_Home:
        setValue(lowest);
        break;
    case Qt::Key_End:
        setValue(highest);
        break;
    // The base class decides whether to accept keys not handled here.
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

void StartNumberScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(lineColour(palette(), QPalette::Button));
    // The frame is inset by one pixel so that it lies wholly inside the widget.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace tondril
