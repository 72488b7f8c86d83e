/*
 * Draws an edge around each list with a transparent child widget laid over the whole list. The
 * widget follows the list's size through an event filter and paints four bands in device pixels.
 * The bands take the highlight colour while the list, or a widget inside it, has the focus, and
 * edgeColour's colour otherwise.
 */
#include "app/lists/list_edges.hpp"

#include "app/shared/window_palette.hpp"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace tondril {
namespace {

class ListEdge : public QWidget {
public:
    explicit ListEdge(QWidget& list) : QWidget(&list), list_(list) {
        // Clicks pass through to the list beneath, and the edge never takes the focus away from
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        list.installEventFilter(this);
        setGeometry(list.rect());
        // Stacked above the list's children at this point, so that the edge is painted over them.
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &list_ && event->type() == QEvent::Resize) {
            setGeometry(list_.rect());
        }
        // The filter only watches: the resize still reaches the list as usual.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        // In device pixels: a band of whole pixels wide always covers that many pixel
        // centres, wherever between two pixels the widget starts.
        const qreal scale = devicePixelRatioF();
        painter.scale(1 / scale, 1 / scale);
        const qreal width = this->width() * scale;
        const qreal height = this->height() * scale;
        // At scale 1.5 the band is floor(1.5) = 1 device pixel, and at 2.0 it is 2, so the edge
        // stays about one logical pixel wide without falling between pixels.
        const qreal line = std::max(1.0, std::floor(scale));
        const bool focused = list_.hasFocus() || list_.isAncestorOf(QWidget::focusWidget());
        const QColor colour =
            focused ? palette().color(QPalette::Highlight) : edgeColour(palette());
        painter.fillRect(QRectF(0, 0, width, line), colour);
        painter.fillRect(QRectF(0, height - line, width, line), colour);
        painter.fillRect(QRectF(0, 0, line, height), colour);
        painter.fillRect(QRectF(width - line, 0, line, height), colour);
    }

private:
    QWidget& list_;
};

} // namespace

void drawListEdges(std::initializer_list<QWidget*> lists) {
    for (QWidget* list : lists) {
        new ListEdge(*list); // owned by its list
    }
}

} // namespace tondril
