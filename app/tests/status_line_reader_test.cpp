// What a screen reader meets in the status line: a read-only status bar, not an editable
// field, and one announcement when a run reaches " DONE".
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class StatusLineReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Tondril")); }

    void theStatusLineIsAReadOnlyStatusBar();
    void aRunIsAnnouncedOnceWhenDone();
};

void StatusLineReaderTest::theStatusLineIsAReadOnlyStatusBar() {
    WindowFixture fixture;
    auto* status = fixture.statusLine();
    QVERIFY(status->isReadOnly());
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(status);
    QVERIFY(reader != nullptr);
    QCOMPARE(reader->role(), QAccessible::StatusBar);
    QVERIFY(reader->state().readOnly);
    QVERIFY(!reader->state().editable);
    QVERIFY(reader->state().focusable);
    QVERIFY(reader->textInterface() != nullptr);
    QVERIFY(reader->editableTextInterface() == nullptr);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Status"));
}

// The toolkit tells assistive technology of each change of the accessible name (the events
// themselves reach only a real accessibility bus: wayland_session_test counts them there).
// The name tells of " DONE" from its painting on, and is plain again from the next line on.
void StatusLineReaderTest::aRunIsAnnouncedOnceWhenDone() {
    WindowFixture fixture({"a.txt", "b.txt", "c.txt"});
    auto* status = fixture.statusLine();
    // Without backup folders, which two runs in one second would name alike.
    fixture.backupOffCheckBox()->click();
    ModalBoxCloser boxes;
    QStringList namesWhilePainting;
    connect(status, &QLineEdit::textChanged, this,
            [&] { namesWhilePainting << status->accessibleName(); });
    for (int run = 1; run <= 2; ++run) {
        fixture.selectAllFiles();
        namesWhilePainting.clear();
        fixture.okButton()->click();
        QCOMPARE(status->text(), QStringLiteral(" DONE"));
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
        QVERIFY(namesWhilePainting.size() > 1);
        // The name changes after the text: each line sees the name its predecessor left.
        QCOMPARE(namesWhilePainting.front(),
                 run == 1 ? QStringLiteral("Status") : QStringLiteral("Status: DONE"));
        QVERIFY2(!namesWhilePainting.mid(1).contains(QStringLiteral("Status: DONE")),
                 qPrintable(namesWhilePainting.join('|')));
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(status);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Status: DONE"));
        QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()),
                 QStringLiteral(" DONE"));
    }
}

QTEST_MAIN(StatusLineReaderTest)
#include "status_line_reader_test.moc"
