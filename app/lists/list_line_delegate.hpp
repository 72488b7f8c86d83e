#pragma once

#include <QStyledItemDelegate>

namespace tondril {

// Draws the lines of the folder and file lists: a fixed line height, an indent drawn by
// level (so that a line's text is the bare name and type-ahead finds it), and a tooltip
// with the whole text where a line is cut.
class ListLineDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The level of a line's indent, an int; lines without it are not indented.
    static constexpr int levelRole = Qt::UserRole + 1;

    ListLineDelegate(int lineHeight, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    [[nodiscard]] QStyleOptionViewItem indented(const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const;

    int lineHeight_;
};

} // namespace tondril
