// The start number typed as digits on the start-number bar, beside the keys it had.
#include "app/window/start_number_scroll_bar.hpp"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using tondril::StartNumberScrollBar;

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

private:
    // A bar with the focus, as the window has it, at the given number.
    static std::unique_ptr<StartNumberScrollBar> focusedBar(int value);
};

std::unique_ptr<StartNumberScrollBar> StartNumberTypingTest::focusedBar(int value) {
    auto bar = std::make_unique<StartNumberScrollBar>();
    bar->setValue(value);
    bar->show();
    bar->setFocus();
    QApplication::setActiveWindow(bar.get());
    return bar;
}

void StartNumberTypingTest::digitsInQuickSuccessionSetTheNumber_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("number");
    QTest::newRow("one digit") << "7" << 7;
    QTest::newRow("three digits") << "237" << 237;
    QTest::newRow("the highest") << "999999" << 999999;
    QTest::newRow("a leading zero") << "042" << 42;
    QTest::newRow("zero is cut to the lowest") << "0" << 1;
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
    QTest::keyClick(bar.get(), Qt::Key_1, Qt::KeypadModifier);
    QTest::keyClick(bar.get(), Qt::Key_2, Qt::KeypadModifier);
    QCOMPARE(bar->value(), 12);
}

void StartNumberTypingTest::aPauseStartsANewNumber() {
    // Every key comes later than the interval allows.
    QApplication::setKeyboardInputInterval(0);
    const auto bar = focusedBar(1);
    QSignalSpy changes(bar.get(), &QScrollBar::valueChanged);
    QTest::keyClicks(bar.get(), QStringLiteral("23"));
    QCOMPARE(bar->value(), 3);
    QCOMPARE(changes.count(), 2);
}

void StartNumberTypingTest::otherKeysKeepTheirMeaningAndEndTheNumber_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("number"); // what the key makes of a typed 23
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
    QTest::keyClicks(bar.get(), QStringLiteral("45"));
    QCOMPARE(bar->value(), 45);
}

void StartNumberTypingTest::theTooltipSaysSo() {
    StartNumberScrollBar bar;
    QVERIFY(bar.toolTip().contains(QStringLiteral("type digits")));
}

QTEST_MAIN(StartNumberTypingTest)
#include "start_number_typing_test.moc"
