#pragma once

#include "engine/rule/rule_limits.hpp"

#include <QScrollBar>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace tondril {

// The start-number arrows: a vertical bar from 1 to 999999 whose upper arrow lowers the
// number. Every key and the track step by one; Home and End go to the limits. Typed
// digits set the number itself, at any speed: they build one number until Enter, Tab, a
// click elsewhere, another key or a pause of two seconds, and Backspace takes back the
// last of them.
class StartNumberScrollBar : public QScrollBar {
    Q_OBJECT

public:
    static constexpr int lowest = lowestStartNumber;
    static constexpr int highest = highestStartNumber;

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The pause after which a digit starts a new number.
    static constexpr std::chrono::seconds typingPause{2};

    // The clock measures the pause between digits; the steady clock unless a test sets one.
    explicit StartNumberScrollBar(QWidget* parent = nullptr, Clock clock = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The style draws no focus on a scroll bar; a keyboard user must see where it is.
    void paintEvent(QPaintEvent* event) override;

private:
    // Adds a digit to the number being typed, or starts a new one after a pause.
    void typeDigit(QChar digit);
    // Takes back the last digit typed; with none left, the number before the typing.
    void takeBackDigit();
    void endTyping();

    Clock clock_;
    QString typed_;
    int beforeTyping_ = lowest;
    std::optional<std::chrono::steady_clock::time_point> lastDigit_;
};

} // namespace tondril
