/*
 * Draws each list line through the current style, with its rectangle moved right by its level, and
 * gives every line the height set at construction. A tooltip shows only when the line's text is
 * wider than the text area the style leaves it. Painting and the tooltip test both start from
 * indented, so they measure the same rectangle.
 */
#include "app/lists/list_line_delegate.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>

namespace tondril {
namespace {

constexpr int indentPerLevel = 8;
// Deep paths share this indent, so that their deepest lines keep room for their names.
constexpr int widestIndent = 64;

} // namespace

ListLineDelegate::ListLineDelegate(int lineHeight, QObject* parent)
    : QStyledItemDelegate(parent), lineHeight_(lineHeight) {}

QStyleOptionViewItem ListLineDelegate::indented(const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
    QStyleOptionViewItem line = option;
    // The option's text, font metrics and the rest are filled from the index first; only then is
    // the rectangle narrowed. A line without levelRole data gives toInt() 0, so it has no indent.
    initStyleOption(&line, index);
    const int level = index.data(levelRole).toInt();
    line.rect.setLeft(line.rect.left() + std::min(level * indentPerLevel, widestIndent));
    return line;
}

void ListLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QStyleOptionViewItem line = indented(option, index);
    const QWidget* view = option.widget;
    // Falls back to the application's style when the option names no widget.
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &line, painter, view);
}

QSize ListLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The width comes from the base hint, but the height is fixed, so every line stands alike
    // whatever its font or contents.
    return {QStyledItemDelegate::sizeHint(option, index).width(), lineHeight_};
}

bool ListLineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QStyleOptionViewItem line = indented(option, index);
    const QRect textRect = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &line, view);
    // Measured in the indented text rectangle, so a deeper line is cut, and gets its tooltip, at a
    // shorter text than a shallow one.
    if (line.fontMetrics.horizontalAdvance(line.text) <= textRect.width()) {
        QToolTip::hideText(); // the whole name shows already
    } else {
        QToolTip::showText(event->globalPos(), line.text, view, textRect);
    }
    // The event counts as handled both when the tip is shown and when it is hidden.
    return true;
}

} // namespace tondril
