// What a keyboard user and a screen reader meet: names and descriptions, focus stops that
// show, folder lines found by typing, tooltips on cut names, the help window's keys, and a
// close request while a run goes on.
#include "app/lists/drive_combo_box.hpp"
#include "app/lists/file_list_box.hpp"
#include "app/lists/folder_list_box.hpp"
#include "app/tests/modal_box_closer.hpp"
#include "app/tests/window_fixture.hpp"
#include "app/window/help_viewer.hpp"
#include "app/window/start_number_scroll_bar.hpp"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolTip>

// Qt Test runs each private slot below as one test case, in the order declared, after
// initTestCase; a failed check ends only the slot it is in.
class KeyboardAndReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // This runs once before every other slot, so each window built later sees this application
    // name.
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Tondril")); }

    void everyControlHasANameAndADescription();
    void everyFocusStopIsAVisibleControlThatShowsItsFocus();
    void folderLinesAreBareNamesFoundByTyping();
    void cutNamesHaveTheirWholeNameAsTooltip();
    void helpOpensByF1BesideTheWindowAndClosesByEscAndCtrlW();
    void aCloseRequestDuringARunWaitsForItsEnd();
};

void KeyboardAndReaderTest::everyControlHasANameAndADescription() {
    WindowFixture fixture;
    // The element type is spelled out because the fixture's getters return different control
    // types, and a braced list in a range-for needs a single one.
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             fixture.driveList(), fixture.folderList(), fixture.fileList(), fixture.patternEdit(),
             fixture.filterEdit(), fixture.okButton(), fixture.statusLine(),
             fixture.startNumberBar(), fixture.startNumberPanel(), fixture.backupOffCheckBox()}) {
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
    }
    QCOMPARE(fixture.folderList()->accessibleName(), QStringLiteral("Folders"));
    QCOMPARE(fixture.fileList()->accessibleName(), QStringLiteral("Files"));
    QCOMPARE(fixture.statusLine()->accessibleName(), QStringLiteral("Status"));
}

void KeyboardAndReaderTest::everyFocusStopIsAVisibleControlThatShowsItsFocus() {
    WindowFixture fixture;
    tondril::MainWindow& form = fixture.form();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList stops;
    fixture.driveList()->setFocus();
    // Twelve is only a bound: the walk ends when Tab brings focus back to the first stop, and nine
    // stops are expected, so a ring that never closes still ends and fails at the comparison
    // below.
    for (int i = 0; i < 12; ++i) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        if (!stops.isEmpty() && focused->objectName() == stops.front()) {
            break;
        }
        // A scroll area that took focus would be a stop that shows nothing of its own.
        QVERIFY2(focused->isVisible() && !qobject_cast<QScrollArea*>(focused),
                 qPrintable(focused->objectName()));
        stops << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(stops, (QStringList{"DriveComboBox1", "DirectoryListBox1", "FileListBox1", "Edit1",
                                 "Edit2", "Button1", "Edit3", "ScrollBar1", "CheckBox1"}));

    // Focus is moved off the bar first, so the first grab shows it unfocused and the two images
    // can differ only by how the bar shows its focus.
    fixture.patternEdit()->setFocus();
    const QImage unfocused = fixture.startNumberBar()->grab().toImage();
    fixture.startNumberBar()->setFocus();
    QVERIFY(fixture.startNumberBar()->hasFocus());
    QVERIFY2(fixture.startNumberBar()->grab().toImage() != unfocused,
             "the scroll bar shows its focus");
}

void KeyboardAndReaderTest::folderLinesAreBareNamesFoundByTyping() {
    WindowFixture fixture;
    QString deep = fixture.path({});
    // Thirty nested folders, level0 to level29, give the folder list thirty-odd path lines above
    // the current folder's.
    for (int level = 0; level < 30; ++level) {
        deep += QStringLiteral("/level%1").arg(level);
    }
    QVERIFY(QDir().mkpath(deep + "/Photos"));
    QVERIFY(QDir().mkpath(deep + "/Papers"));
    tondril::FolderListBox& folders = *fixture.folderList();
    folders.openFolder("/", deep.toStdString());
    fixture.waitForLists();
    for (int row = 0; row < folders.count(); ++row) {
        const QString text = folders.item(row)->text();
        // No line is padded with spaces, so typed letters can meet the first letters of a name.
        QVERIFY2(!text.startsWith(' '), qPrintable(text));
        QCOMPARE(folders.visualItemRect(folders.item(row)).height(), 16);
    }
    // The deepest lines, the current folder's among them, keep room for their names.
    const QRect current = folders.visualItemRect(folders.currentItem());
    QCOMPARE(folders.currentItem()->text(), QStringLiteral("level29"));
    QVERIFY(current.width() > 100);

    folders.setFocus();
    // Typed letters add up to one search: P alone stops at the first line that begins with P, and
    // Ph goes on to Photos.
    QTest::keyClicks(&folders, QStringLiteral("Ph"));
    QCOMPARE(folders.currentItem()->text(), QStringLiteral("Photos"));
}

void KeyboardAndReaderTest::cutNamesHaveTheirWholeNameAsTooltip() {
    const QString longName =
        QStringLiteral("a very long name that no list line can show whole.txt");
    WindowFixture fixture({"a.txt", longName});
    tondril::FileListBox& files = *fixture.fileList();
    // This sends the viewport the event a hover would bring, at the centre of the given line; a
    // QHelpEvent needs the point both in the viewport and on the screen.
    const auto askTooltip = [&](int row) {
        const QRect line = files.visualRect(files.model()->index(row, 0));
        QHelpEvent event(QEvent::ToolTip, line.center(),
                         files.viewport()->mapToGlobal(line.center()));
        QApplication::sendEvent(files.viewport(), &event);
    };
    // With case ignored, a space sorts before a dot, so the long name comes before a.txt.
    QCOMPARE(fixture.fileLines(), (QStringList{longName, "a.txt"}));
    askTooltip(0);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longName);
    askTooltip(1); // a name that shows whole has none
    // QTRY_VERIFY polls, because the earlier tooltip does not go at once.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void KeyboardAndReaderTest::helpOpensByF1BesideTheWindowAndClosesByEscAndCtrlW() {
    WindowFixture fixture;
    tondril::MainWindow& form = fixture.form();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Each pass opens help anew with F1 and closes it with one of the two key sequences.
    for (const QKeySequence& closeKeys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ControlModifier | Qt::Key_W)}) {
        QTest::keyClick(&form, Qt::Key_F1);
        tondril::HelpViewer* help = form.helpViewer();
        QVERIFY(help != nullptr && help->isVisible());
        QVERIFY2(!help->frameGeometry().intersects(form.frameGeometry()), "beside the window");
        // Help must be the active window, or the close keys would go to the main window instead.
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keySequence(help, closeKeys);
        QVERIFY2(!help->isVisible(), qPrintable(closeKeys.toString()));
    }
}

// A close request while the file steps run neither stops them nor is lost: the window
// closes once the run has ended.
void KeyboardAndReaderTest::aCloseRequestDuringARunWaitsForItsEnd() {
    QStringList names;
    for (int i = 0; i < 300; ++i) {
        // The numbers are padded to three digits, f000 to f299, so the names sort in the order
        // they were made.
        names << QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
    }
    WindowFixture fixture(names);
    tondril::MainWindow& form = fixture.form();
    fixture.selectAllFiles();
    // Records whether the window still showed right after close() was asked.
    bool visibleWhenAsked = false;
    // Posted now, so delivered by the run's own wait, before the end of its steps is.
    QMetaObject::invokeMethod(
        &form,
        [&] {
            form.close(); // as a window manager asks, while the run goes on
            visibleWhenAsked = form.isVisible();
        },
        Qt::QueuedConnection);
    // Gathers in texts what each modal box says while it lives; an empty list shows that no box
    // came up.
    ModalBoxCloser boxes;
    fixture.pressOk();
    QVERIFY(visibleWhenAsked);
    QVERIFY(!form.isVisible());
    // The 300th file, f299.txt, gets the prefix 300-; finding it with its old name as content
    // shows the run went to its end after the close request.
    QCOMPARE(readFile(fixture.path("300-f299.txt")), QByteArray("f299.txt"));
    QVERIFY(boxes.texts.isEmpty());
}

QTEST_MAIN(KeyboardAndReaderTest)
#include "keyboard_and_reader_test.moc"
