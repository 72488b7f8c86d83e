#include "app/start_number_scroll_bar.hpp"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tondril {

StartNumberScrollBar::StartNumberScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setRange(lowest, highest);
    setValue(lowest);
    setSingleStep(1);
    setPageStep(1); // a click on the track steps by one, like the arrows
    setFocusPolicy(Qt::StrongFocus);
}

void StartNumberScrollBar::keyPressEvent(QKeyEvent* event) {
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
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

} // namespace tondril
