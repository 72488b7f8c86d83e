#include "app/window/start_number_scroll_bar.hpp"

#include "app/shared/window_palette.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

namespace tondril {

StartNumberScrollBar::StartNumberScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setRange(lowest, highest);
    setValue(lowest);
    setSingleStep(1);
    setPageStep(1); // a click on the track steps by one, like the arrows
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Up lowers and Down raises the start number; "
                              "type digits to set it"));
}

void StartNumberScrollBar::typeDigit(QChar digit) {
    const bool quick =
        sinceDigit_.isValid() && sinceDigit_.elapsed() < QApplication::keyboardInputInterval();
    if (!quick || typed_.size() >= QString::number(highest).size()) {
        typed_.clear();
    }
    typed_ += digit;
    sinceDigit_.start();
    setValue(std::clamp(typed_.toInt(), lowest, highest));
}

void StartNumberScrollBar::focusOutEvent(QFocusEvent* event) {
    typed_.clear();
    QScrollBar::focusOutEvent(event);
}

void StartNumberScrollBar::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && text.size() == 1 && text.front() >= u'0' && text.front() <= u'9') {
        typeDigit(text.front());
        event->accept();
        return;
    }
    typed_.clear(); // any other key ends the number being typed
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_PageUp:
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
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace tondril
