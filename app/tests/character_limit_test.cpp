// The pattern and filter boxes count characters as the user sees them, as the command
// line does: an emoji or a letter with its accent is one character, not two.
#include "app/tests/window_fixture.hpp"

#include <QLineEdit>
#include <QTest>

class CharacterLimitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxesTakeTheirLimitInCharactersSeen_data();
    void boxesTakeTheirLimitInCharactersSeen();
};

void CharacterLimitTest::boxesTakeTheirLimitInCharactersSeen_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("full"); // one more character would be refused
    const QString grin = QStringLiteral("\U0001F600");
    QTest::newRow("five emoji and # in the pattern")
        << "Edit1" << grin.repeated(5) + "#" << true << false;
    QTest::newRow("ten emoji in the pattern") << "Edit1" << grin.repeated(10) << true << true;
    QTest::newRow("eleven emoji in the pattern") << "Edit1" << grin.repeated(11) << false << false;
    QTest::newRow("ten letters in the pattern")
        << "Edit1" << QStringLiteral("0123456789") << true << true;
    QTest::newRow("eleven letters in the pattern")
        << "Edit1" << QStringLiteral("0123456789#") << false << false;
    QTest::newRow("a flag and a family are one each")
        << "Edit1"
        << QStringLiteral("\U0001F1E9\U0001F1EA\U0001F468\u200D\U0001F469\u200D\U0001F467#")
               .repeated(3)
        << true << false;
    QTest::newRow("a letter and its accent are one")
        << "Edit1" << QStringLiteral("e\u0301").repeated(10) << true << true;
    QTest::newRow("six emoji in the filter") << "Edit2" << grin.repeated(6) << true << true;
    QTest::newRow("seven emoji in the filter") << "Edit2" << grin.repeated(7) << false << false;
    QTest::newRow("seven letters in the filter")
        << "Edit2" << QStringLiteral("*.jpeg;") << false << false;
}

void CharacterLimitTest::boxesTakeTheirLimitInCharactersSeen() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(bool, full);
    WindowFixture fixture;
    auto* edit = fixture.control<QLineEdit>(box.toLatin1().constData());
    edit->clear();
    edit->insert(text); // as a paste or an input method gives it
    QCOMPARE(edit->text(), taken ? text : QString());
    const QString before = edit->text();
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(edit->text() == before, full);
}

QTEST_MAIN(CharacterLimitTest)
#include "character_limit_test.moc"
