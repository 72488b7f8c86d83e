#pragma once

#include <QScrollBar>

namespace tondril {

// The start-number arrows: a vertical bar from 1 to 999999 whose upper arrow lowers the
// number. Every key and the track step by one; Home and End go to the limits.
class StartNumberScrollBar : public QScrollBar {
    Q_OBJECT

public:
    static constexpr int lowest = 1;
    static constexpr int highest = 999999;

    explicit StartNumberScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The style draws no focus on a scroll bar; a keyboard user must see where it is.
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tondril
