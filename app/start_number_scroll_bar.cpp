/*
 * A vertical scroll bar held between 1 and 999999. Arrow keys, page keys and track clicks all move
 * it by one, and Home and End jump to the limits. While it has focus, a frame in a readable line
 * colour is drawn over the style's own painting.
 */
#include "app/start_number_scroll_bar.hpp"

#include "app/window_palette.hpp"

#include <QKeyEvent>
#include <QPainter>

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
        // The return skips the accept below, so for other keys the base class alone decides
        // whether the event is taken.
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
