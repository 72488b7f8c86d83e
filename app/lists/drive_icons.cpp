#include "app/lists/drive_icons.hpp"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tondril {
namespace {

const QColor outline(0x40, 0x40, 0x40);
const QColor body(0xd8, 0xd8, 0xd8);
const QColor lamp(0x30, 0xa0, 0x30);

// Draws in a grid of 16 units over the square it is given; lines are whole device pixels
// wide and lie on pixel centres, so no edge is smeared over two pixels.
class DriveIconEngine : public QIconEngine {
public:
    explicit DriveIconEngine(DriveKind kind) : kind_(kind) {}

    QIconEngine* clone() const override { return new DriveIconEngine(kind_); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const int side = std::min(rect.width(), rect.height());
        const qreal unit = side / 16.0;
        const qreal pen = std::max(1.0, std::round(unit));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, kind_ == DriveKind::cd);
        if (mode == QIcon::Disabled) {
            painter->setOpacity(0.5);
        }
        // On a whole pixel, so that the grid's lines stay sharp.
        painter->translate(
            QPoint(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2));
        // A box from grid (x0, y0) to (x1, y1), on whole pixels with its line inside.
        const auto box = [&](qreal x0, qreal y0, qreal x1, qreal y1, const QColor& fill) {
            const QRectF pixels(std::round(x0 * unit) + pen / 2, std::round(y0 * unit) + pen / 2,
                                std::round((x1 - x0) * unit) - pen,
                                std::round((y1 - y0) * unit) - pen);
            painter->setPen(QPen(outline, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter->setBrush(fill);
            painter->drawRect(pixels);
        };
        switch (kind_) {
        case DriveKind::fixed:
            box(1, 5, 15, 12, body);
            box(11, 8, 13, 10, lamp);
            break;
        case DriveKind::removable:
            box(6, 1, 10, 5, body);
            box(4, 4, 12, 15, body);
            break;
        case DriveKind::network:
            box(2, 1, 14, 8, body);
            box(7, 8, 9, 12, outline);
            box(1, 12, 15, 14, outline);
            break;
        case DriveKind::cd: {
            painter->setPen(QPen(outline, pen));
            painter->setBrush(body);
            const qreal middle = side / 2.0;
            painter->drawEllipse(QPointF(middle, middle), middle - pen, middle - pen);
            painter->setBrush(Qt::white);
            painter->drawEllipse(QPointF(middle, middle), 2 * unit, 2 * unit);
            break;
        }
        case DriveKind::ramDisk:
            box(2, 4, 14, 12, body);
            for (const int x : {4, 7, 10}) {
                box(x, 1, x + 2, 4, outline);
                box(x, 12, x + 2, 15, outline);
            }
            break;
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

private:
    DriveKind kind_;
};

} // namespace

QIcon driveIcon(DriveKind kind) {
    return QIcon(new DriveIconEngine(kind));
}

} // namespace tondril
