// The start number typed as digits on the start-number bar, beside the keys it had.
#include "app/window/start_number_scroll_bar.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using tondril::StartNumberScrollBar;

// Tests for typing the start number. Each bar reads its time from now_, so a test makes a pause by
// adding to now_ rather than by waiting.
class StartNumberTypingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void digitsInQuickSuccessionSetTheNumber_data();
    void digitsInQuickSuccessionSetTheNumber();
    void keypadDigitsCountAlike();
    void aPauseStartsANewNumber();
    void otherKeysKeepTheirMeaningAndEndTheNumber_data();
    void otherKeysKeepTheirMeaningAndEndTheNumber();
    void theTooltipSaysSo();
    void typingBuildsTheNumberAtAnySpeed_data();
    void typingBuildsTheNumberAtAnySpeed();

private:
    // A bar with the focus, as the window has it, at the given number; its clock stands
    // still until the test moves it.
    std::unique_ptr<StartNumberScrollBar> focusedBar(int value, QWidget* parent = nullptr);

    // The time every bar from focusedBar reads. It starts as a default time_point and changes only
    // when a test adds to it.
    steady_clock::time_point now_;
};

std::unique_ptr<StartNumberScrollBar> StartNumberTypingTest::focusedBar(int value,
                                                                        QWidget* parent) {
    // The bar calls this lambda whenever it asks for the time, so moving now_ moves its clock. The
    // lambda captures this, so the bar must not outlive the test object.
    auto bar = std::make_unique<StartNumberScrollBar>(parent, [this] { return now_; });
    bar->setValue(value);
    // With no parent, the bar is its own top-level window. Otherwise the given parent is shown and
    // made active in its place.
    QWidget* window = parent != nullptr ? parent : bar.get();
    window->show();
    bar->setFocus();
    // setFocus counts only inside the active window. Making the window active makes the bar the
    // application's focus widget, which the Tab steps compare against.
    QApplication::setActiveWindow(window);
    return bar;
}

void StartNumberTypingTest::digitsInQuickSuccessionSetTheNumber_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("number");
    QTest::newRow("one digit") << "7" << 7;
    QTest::newRow("three digits") << "237" << 237;
    // 999999 is the bar's highest value, which End also reaches below.
    QTest::newRow("the highest") << "999999" << 999999;
    QTest::newRow("a leading zero") << "042" << 42;
    // The bar's lowest value is 1, so a typed 0 is raised to it.
    QTest::newRow("zero is cut to the lowest") << "0" << 1;
    // Six digits at most: the seventh digit, 7, begins a new number instead of making 1234567.
    QTest::newRow("a seventh digit starts anew") << "1234567" << 7;
}

void StartNumberTypingTest::digitsInQuickSuccessionSetTheNumber() {
    QFETCH(QString, digits);
    QFETCH(int, number);
    // However loaded the machine, these keys come in quick succession.
    QApplication::setKeyboardInputInterval(60'000);
    const auto bar = focusedBar(5);
    QTest::keyClicks(bar.get(), digits);
    QCOMPARE(bar->value(), number);
}

void StartNumberTypingTest::keypadDigitsCountAlike() {
    QApplication::setKeyboardInputInterval(60'000);
    const auto bar = focusedBar(5);
    // KeypadModifier marks keys from the number pad. They count like the row digits, so 1 then 2
    // gives 12.
    QTest::keyClick(bar.get(), Qt::Key_1, Qt::KeypadModifier);
    QTest::keyClick(bar.get(), Qt::Key_2, Qt::KeypadModifier);
    QCOMPARE(bar->value(), 12);
}

void StartNumberTypingTest::aPauseStartsANewNumber() {
    const auto bar = focusedBar(1);
    // Exactly two changes are expected: 1 to 2 on the first key, then 2 to 3 on the second, and
    // never 23.
    QSignalSpy changes(bar.get(), &QScrollBar::valueChanged);
    QTest::keyClick(bar.get(), Qt::Key_2);
    // A gap equal to typingPause already counts as a pause.
    now_ += StartNumberScrollBar::typingPause; // the next key comes after the pause
    QTest::keyClick(bar.get(), Qt::Key_3);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(changes.count(), 2);
}

void StartNumberTypingTest::otherKeysKeepTheirMeaningAndEndTheNumber_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("number"); // what the key makes of a typed 23
    // From 23, Up, Left and Page Up each give 22, and Down, Right and Page Down each give 24. Home
    // gives the lowest value and End the highest.
    QTest::newRow("Up") << int(Qt::Key_Up) << 22;
    QTest::newRow("Down") << int(Qt::Key_Down) << 24;
    QTest::newRow("Left") << int(Qt::Key_Left) << 22;
    QTest::newRow("Right") << int(Qt::Key_Right) << 24;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 22;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 24;
    QTest::newRow("Home") << int(Qt::Key_Home) << 1;
    QTest::newRow("End") << int(Qt::Key_End) << 999999;
}

// The key does what it did, on the number typed so far; a digit after it starts anew.
void StartNumberTypingTest::otherKeysKeepTheirMeaningAndEndTheNumber() {
    QFETCH(int, key);
    QFETCH(int, number);
    QApplication::setKeyboardInputInterval(60'000);
    const auto bar = focusedBar(1);
    QTest::keyClicks(bar.get(), QStringLiteral("23"));
    QTest::keyClick(bar.get(), static_cast<Qt::Key>(key));
    QCOMPARE(bar->value(), number);
    // After the other key, 4 and 5 make a fresh 45 and do not extend the earlier digits.
    QTest::keyClicks(bar.get(), QStringLiteral("45"));
    QCOMPARE(bar->value(), 45);
}

void StartNumberTypingTest::theTooltipSaysSo() {
    StartNumberScrollBar bar;
    QVERIFY(bar.toolTip().contains(QStringLiteral("type digits")));
}

void StartNumberTypingTest::typingBuildsTheNumberAtAnySpeed_data() {
    // Keys from the start number 5: digits, "+N" for N ms without a key, "Back" for
    // Backspace, "Enter", and "Tab" to the next control and back.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("number");
    // Each 800 ms gap is shorter than the pause, so 2, 0 and 3 build 203.
    QTest::newRow("slow digits build one number") << "2 +800 0 +800 3" << 203;
    QTest::newRow("just within the pause") << "2 +1999 0" << 20;
    QTest::newRow("the pause starts a new number") << "2 +2000 3" << 3;
    QTest::newRow("Backspace takes back the last digit") << "1 2 Back" << 1;
    QTest::newRow("and the next digit goes on") << "1 2 Back 7" << 17;
    // Backspacing both typed digits brings back 5, the value before typing began.
    QTest::newRow("every digit back: the number before") << "1 2 Back Back" << 5;
    // The pause already ended the number, so Backspace has nothing to take back and 42 stays.
    QTest::newRow("Backspace after the pause keeps the number") << "4 2 +2000 Back" << 42;
    QTest::newRow("Enter ends the number") << "4 2 Enter 7" << 7;
    QTest::newRow("Tab ends the number") << "4 2 Tab 7" << 7;
}

void StartNumberTypingTest::typingBuildsTheNumberAtAnySpeed() {
    QFETCH(QString, keys);
    QFETCH(int, number);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(next);
    const auto bar = focusedBar(5, &window);
    layout->insertWidget(0, bar.get());
    // Tab from the bar must reach next, and Backtab from next must return to the bar; the "Tab"
    // step checks both moves.
    QWidget::setTabOrder(bar.get(), next);
    for (const QString& key : keys.split(u' ')) {
        if (key.startsWith(u'+')) {
            // "+N" only moves the clock by N ms and sends no key.
            now_ += milliseconds(key.mid(1).toInt());
        } else if (key == u"Back") {
            QTest::keyClick(bar.get(), Qt::Key_Backspace);
        } else if (key == u"Enter") {
            QTest::keyClick(bar.get(), Qt::Key_Return);
        } else if (key == u"Tab") {
            QTest::keyClick(bar.get(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
            QTest::keyClick(next, Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), bar.get());
        } else {
            // Any other word is one digit, sent as its Latin-1 character.
            QTest::keyClick(bar.get(), key.front().toLatin1());
        }
    }
    QCOMPARE(bar->value(), number);
    // The bar is detached from the window, so the unique_ptr alone owns and deletes it.
    bar->setParent(nullptr);
}

// QTEST_MAIN creates the QApplication and runs each private slot in turn, feeding each test the
// rows from its _data slot.
QTEST_MAIN(StartNumberTypingTest)
#include "start_number_typing_test.moc"
