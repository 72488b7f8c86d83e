#pragma once

#include "engine/rule/rule_limits.hpp"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QString>

namespace tondril {

// The start-number arrows: a vertical bar from 1 to 999999 whose upper arrow lowers the
// number. Every key and the track step by one; Home and End go to the limits. Digits
// typed in quick succession, as type-ahead goes in a list, set the number itself.
class StartNumberScrollBar : public QScrollBar {
    Q_OBJECT

public:
    static constexpr int lowest = lowestStartNumber;
    static constexpr int highest = highestStartNumber;

    explicit StartNumberScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The style draws no focus on a scroll bar; a keyboard user must see where it is.
    void paintEvent(QPaintEvent* event) override;

private:
    // Adds a digit to the number being typed, or starts a new one after a pause.
    void typeDigit(QChar digit);

    QString typed_;
    QElapsedTimer sinceDigit_;
};

} // namespace tondril
