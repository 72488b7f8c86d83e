// The pattern and filter boxes count characters as the user sees them, as the command
// line does: an emoji or a letter with its accent is one character, not two. What goes
// beyond is cut, never the whole edit dropped.
#include "app/tests/window_fixture.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

class CharacterLimitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxesTakeTheirLimitInCharactersSeen_data();
    void boxesTakeTheirLimitInCharactersSeen();
    void aLongPasteIsCutAtTheLimitAndTheBoxSaysSo_data();
    void aLongPasteIsCutAtTheLimitAndTheBoxSaysSo();
};

void CharacterLimitTest::boxesTakeTheirLimitInCharactersSeen_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("taken"); // what the box keeps of it, cut at its limit
    QTest::addColumn<bool>("full");     // one more character would be refused
    const QString grin = QStringLiteral("\U0001F600");
    QTest::newRow("five emoji and # in the pattern")
        << "Edit1" << grin.repeated(5) + "#" << grin.repeated(5) + "#" << false;
    QTest::newRow("ten emoji in the pattern")
        << "Edit1" << grin.repeated(10) << grin.repeated(10) << true;
    QTest::newRow("eleven emoji in the pattern")
        << "Edit1" << grin.repeated(11) << grin.repeated(10) << true;
    QTest::newRow("ten letters in the pattern")
        << "Edit1" << QStringLiteral("0123456789") << QStringLiteral("0123456789") << true;
    QTest::newRow("eleven letters in the pattern")
        << "Edit1" << QStringLiteral("0123456789#") << QStringLiteral("0123456789") << true;
    const QString family =
        QStringLiteral("\U0001F1E9\U0001F1EA\U0001F468\u200D\U0001F469\u200D\U0001F467#");
    QTest::newRow("a flag and a family are one each")
        << "Edit1" << family.repeated(3) << family.repeated(3) << false;
    QTest::newRow("a cut never splits a family")
        << "Edit1" << family.repeated(4) << family.repeated(3) + family.left(4) << true;
    QTest::newRow("a letter and its accent are one")
        << "Edit1" << QStringLiteral("e\u0301").repeated(10)
        << QStringLiteral("e\u0301").repeated(10) << true;
    QTest::newRow("six emoji in the filter")
        << "Edit2" << grin.repeated(6) << grin.repeated(6) << true;
    QTest::newRow("seven emoji in the filter")
        << "Edit2" << grin.repeated(7) << grin.repeated(6) << true;
    QTest::newRow("seven letters in the filter")
        << "Edit2" << QStringLiteral("*.jpeg;") << QStringLiteral("*.jpeg") << true;
}

void CharacterLimitTest::boxesTakeTheirLimitInCharactersSeen() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, taken);
    QFETCH(bool, full);
    WindowFixture fixture;
    auto* edit = fixture.control<QLineEdit>(box.toLatin1().constData());
    edit->clear();
    edit->insert(text); // as a paste or an input method gives it
    QTRY_COMPARE(edit->text(), taken);
    const QString before = edit->text();
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(edit->text() == before, full);
}

void CharacterLimitTest::aLongPasteIsCutAtTheLimitAndTheBoxSaysSo_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before"); // the box's text, with the cursor after "a"
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("saying");
    QTest::newRow("the pattern, empty") << "Edit1"
                                        << ""
                                        << "0123456789"
                                        << "at most 10 characters";
    QTest::newRow("the pattern, into its text") << "Edit1"
                                                << "ab"
                                                << "a01234567b"
                                                << "at most 10 characters";
    QTest::newRow("the filter, empty") << "Edit2"
                                       << ""
                                       << "012345"
                                       << "at most 6 characters";
    QTest::newRow("the filter, into its text") << "Edit2"
                                               << "ab"
                                               << "a0123b"
                                               << "at most 6 characters";
}

// A text of 5,000 characters through the clipboard, as Ctrl+V pastes it: the box keeps
// what fits, says why the rest is missing, and Ctrl+Z gives back what it had.
void CharacterLimitTest::aLongPasteIsCutAtTheLimitAndTheBoxSaysSo() {
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, saying);
    WindowFixture fixture;
    fixture.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.form()));
    auto* edit = fixture.control<QLineEdit>(box.toLatin1().constData());
    edit->setText(before);
    edit->setFocus();
    edit->setCursorPosition(before.isEmpty() ? 0 : 1);
    QString digits;
    for (int i = 0; digits.size() < 5000; ++i) {
        digits += QString::number(i % 10);
    }
    QGuiApplication::clipboard()->setText(digits);
    QCOMPARE(QGuiApplication::clipboard()->text(), digits);
    QTest::keySequence(edit, QKeySequence::Paste);
    QTRY_COMPARE(edit->text(), after);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), saying);
    QCOMPARE(edit->toolTip(), saying);
    QToolTip::hideText();
    QTest::keySequence(edit, QKeySequence::Undo);
    QCOMPARE(edit->text(), before);
}

QTEST_MAIN(CharacterLimitTest)
#include "character_limit_test.moc"
